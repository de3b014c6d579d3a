#include "PlumoraLocalBackend/Rest/LocalFriendHelpAcceptances.h"

#include "PlumoraLocalBackend/Rest/LocalFriendsRows.h"

#include <QSet>

namespace plumora {

namespace {

using namespace LocalFriendsRows;

// The help markers the program sends, spaces included: U+1F9E9 JIGSAW PUZZLE PIECE, U+1F49B
// YELLOW HEART and U+2014 EM DASH.
const QString kHelpRequestPrefix = QStringLiteral("\U0001F9E9 Needs your help to unlock ");
const QString kHelpAcceptedPrefix = QStringLiteral("\U0001F49B On it \u2014 helping unlock ");

// The accessory id a message names after `prefix`, empty when it is no such message.
QString accessoryIDAfter(const QString& body, const QString& prefix)
{
    const QString trimmed = body.trimmed();
    if (!trimmed.startsWith(prefix))
        return {};
    return helpAccessoryIDOfName(trimmed.mid(prefix.size()));
}

bool acceptedInFriendship(LocalRestService& rest, const Json& friendship, const QString& userId,
                          const QString& accessoryID)
{
    const QString friendID = otherParty(friendship, userId);
    bool asked = false;
    // Oldest first: an acceptance counts only after the user's own request.
    for (const Json& message : rest.rowsWhere(messagesTable, QStringLiteral("friendship_id"),
                                              text(friendship, "id").toStdString())) {
        const QString sender = text(message, "sender_id").toLower();
        const QString body = text(message, "body");
        if (sender == userId && accessoryIDAfter(body, kHelpRequestPrefix) == accessoryID)
            asked = true;
        else if (asked && sender == friendID && accessoryIDAfter(body, kHelpAcceptedPrefix) == accessoryID)
            return true;
    }
    return false;
}

} // namespace

QString helpAccessoryIDOfName(const QString& accessoryName)
{
    QString id;
    bool separatorPending = false;
    for (const QChar character : accessoryName.trimmed().toLower()) {
        if (character.isLetterOrNumber()) {
            if (separatorPending && !id.isEmpty())
                id.append(QLatin1Char('_'));
            separatorPending = false;
            id.append(character);
        } else {
            separatorPending = true;
        }
    }
    return id;
}

bool friendAcceptedOwnHelpRequest(LocalRestService& rest, const QString& userId, const QString& accessoryID)
{
    const QString user = userId.toLower();
    const QString wanted = helpAccessoryIDOfName(accessoryID);
    if (user.isEmpty() || wanted.isEmpty())
        return false;
    for (const char* side : {"user_low", "user_high"})
        for (const Json& friendship :
             rest.rowsWhere(friendshipsTable, QString::fromLatin1(side), user.toStdString()))
            if (acceptedInFriendship(rest, friendship, user, wanted))
                return true;
    return false;
}

} // namespace plumora
