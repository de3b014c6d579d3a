#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"

#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace plumora {

namespace {

bool friendIDTrimmable(QChar c)
{
    const ushort code = c.unicode();
    if ((code >= 0x0009 && code <= 0x000D) || code == 0x0085)
        return true;
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

qsizetype graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool isAsciiLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

} // namespace

QString PlumoraFriendsIDPolicy::canonicalUserID(const QString& username, qint64 discriminator) const
{
    // Built in one buffer: a roster snapshot makes one of these per friend.
    const QString digits = QString::number(discriminator < 0 ? -discriminator : discriminator);
    const qsizetype width = qsizetype(discriminatorDigitCount) - (discriminator < 0 ? 1 : 0);
    const QString name = username.toLower();
    QString canonical;
    canonical.reserve(name.size() + canonicalSeparator.size() + std::max(width, digits.size()) + 1);
    canonical.append(name).append(canonicalSeparator);
    if (discriminator < 0)
        canonical.append(u'-');
    for (qsizetype pad = digits.size(); pad < width; ++pad)
        canonical.append(u'0');
    return canonical.append(digits);
}

QString userFacingMessage(PlumoraFriendRequestError error)
{
    using E = PlumoraFriendRequestError;
    switch (error) {
    case E::unknownUser:
        return QStringLiteral("No one with that Fablewisp ID");
    case E::selfRequestRefused:
        return QStringLiteral("You can't send yourself a friend request");
    case E::alreadyPending:
        return QStringLiteral("That friend request is already pending");
    case E::alreadyFriends:
        return QStringLiteral("You're already friends");
    case E::senderBlocked:
        return QStringLiteral("That user isn't accepting friend requests");
    case E::rateLimited:
        return QStringLiteral("Too many requests. Try again later");
    case E::networkUnavailable:
        return QStringLiteral("Request not sent. Check your connection");
    case E::malformedID:
        return QStringLiteral("That doesn't look like a Fablewisp ID");
    case E::requestExpired:
        return QStringLiteral("That request expired");
    case E::notAuthenticated:
        return QStringLiteral("Create an account to manage your Fablewisp friends.");
    }
    return {};
}

std::optional<PlumoraFriendRequestError> friendRequestErrorNamedIn(const QString& text)
{
    for (PlumoraFriendRequestError error : allCases<PlumoraFriendRequestError>)
        if (text.contains(rawValue(error), Qt::CaseSensitive))
            return error;
    return std::nullopt;
}

namespace PlumoraV1FriendsContract {

const PlumoraFriendsIDPolicy& idPolicy()
{
    static const PlumoraFriendsIDPolicy policy;
    return policy;
}

qsizetype messageLength(QStringView body)
{
    qsizetype length = body.size();
    for (qsizetype i = 1; i < body.size(); ++i)
        if (body[i].isLowSurrogate() && body[i - 1].isHighSurrogate())
            --length;
    return length;
}

QString messageTooLongMessage()
{
    return QStringLiteral("A message can be at most %1 characters")
        .arg(QLocale(QLocale::English).toString(messageMaximumLength));
}

QString normalizeInput(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && friendIDTrimmable(text[begin]))
        ++begin;
    while (end > begin && friendIDTrimmable(text[end - 1]))
        --end;
    QString cleaned = text.mid(begin, end - begin);
    for (const char16_t quote : {u'\u201C', u'\u201D', u'\u2018', u'\u2019'})
        cleaned.remove(QChar(quote));
    if (cleaned.startsWith(u'@'))
        cleaned.remove(0, 1);
    return cleaned.toLower();
}

bool isValidUsername(const QString& username)
{
    const PlumoraFriendsIDPolicy& policy = idPolicy();
    const qsizetype length = graphemeCount(username);
    if (length < policy.usernameMinimumLength || length > policy.usernameMaximumLength)
        return false;
    const QList<uint> scalars = username.toUcs4();
    if (policy.usernameMustStartWithLetter && !isAsciiLetter(char32_t(scalars.front())))
        return false;
    const QList<uint> allowed = policy.allowedUsernameCharacters.toUcs4();
    for (const uint scalar : scalars)
        if (!allowed.contains(scalar))
            return false;
    return true;
}

std::optional<PlumoraParsedFriendID> parseUserID(const QString& text)
{
    const PlumoraFriendsIDPolicy& policy = idPolicy();
    const QString normalized = normalizeInput(text);
    const qsizetype separator = normalized.indexOf(policy.canonicalSeparator);
    if (separator < 0)
        return std::nullopt;
    const QString username = normalized.left(separator);
    const QString digits = normalized.mid(separator + policy.canonicalSeparator.size());
    if (!isValidUsername(username))
        return std::nullopt;
    if (graphemeCount(digits) != policy.discriminatorDigitCount ||
        digits.size() != policy.discriminatorDigitCount)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 number = digits.toLongLong();
    if (number < policy.discriminatorMinimum || number > policy.discriminatorMaximum)
        return std::nullopt;
    return PlumoraParsedFriendID{username, number};
}

} // namespace PlumoraV1FriendsContract

} // namespace plumora
