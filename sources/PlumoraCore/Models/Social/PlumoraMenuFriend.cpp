#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraAppSupport/TextValues.h"

#include <QStringList>

namespace plumora {

namespace {

// Only these three separate words; tabs, line breaks and non-breaking spaces do not.
QStringList words(const QString& name)
{
    QStringList result;
    QString word;
    for (QChar character : name) {
        if (character == u' ' || character == u'_' || character == u'-') {
            if (!word.isEmpty())
                result.append(word);
            word.clear();
        } else {
            word.append(character);
        }
    }
    if (!word.isEmpty())
        result.append(word);
    return result;
}

} // namespace

QString PlumoraMenuFriend::initials() const
{
    const QStringList pieces = words(displayName);
    QString result;
    for (qsizetype index = 0; index < pieces.size() && index < 2; ++index)
        result += firstGrapheme(pieces[index]);
    if (result.isEmpty())
        result = firstGrapheme(displayName);
    // QString's case mapping ignores the locale and keeps multi-character results ("ß" to "SS").
    return result.toUpper();
}

bool PlumoraMenuFriend::isInboundPending() const
{
    return availability == PlumoraMenuFriendAvailability::pending &&
           direction == PlumoraMenuFriendDirection::inbound;
}

bool PlumoraMenuFriend::isOutboundPending() const
{
    return availability == PlumoraMenuFriendAvailability::pending &&
           direction == PlumoraMenuFriendDirection::outbound;
}

std::size_t qHash(const PlumoraMenuFriend& row, std::size_t seed)
{
    record::Hasher hasher(seed);
    hasher.add(row.id);
    hasher.add(row.displayName);
    hasher.add(row.userID);
    hasher.add(row.availability);
    hasher.add(row.giftStreak);
    hasher.add(row.giftSentToday);
    hasher.add(row.giftCooldownUntil);
    hasher.add(row.direction);
    hasher.add(row.hostedRequestID);
    hasher.add(row.hostedFriendshipID);
    hasher.add(row.hostedUserUUID);
    return hasher.value();
}

std::size_t qHash(const PlumoraFriendHelpRequestPresentation& request, std::size_t seed)
{
    record::Hasher hasher(seed);
    hasher.add(request.id);
    hasher.add(request.friendID);
    hasher.add(request.requesterDisplayName);
    hasher.add(request.accessoryName);
    return hasher.value();
}

} // namespace plumora
