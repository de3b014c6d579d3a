#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

#include <array>
#include <optional>

namespace plumora {

// What makes a public friend ID: "<username>#<discriminator>", the username lower case from a
// small ASCII set with a letter first, the discriminator four digits.
struct PlumoraFriendsIDPolicy
{
    qint64 usernameMinimumLength = 3;
    qint64 usernameMaximumLength = 20;
    qint64 discriminatorDigitCount = 4;
    qint64 discriminatorMinimum = 0;
    qint64 discriminatorMaximum = 9999;
    QString allowedUsernameCharacters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789_-.");
    bool usernameMustStartWithLetter = true;
    bool usernameIsImmutable = true;
    bool lookupIsCaseInsensitive = true;
    QString canonicalSeparator = QStringLiteral("#");

    // The display and comparison form: the username lower-cased, the separator, the number
    // zero-padded to the digit count (a longer number written in full). Validates nothing.
    QString canonicalUserID(const QString& username, qint64 discriminator) const;

    bool operator==(const PlumoraFriendsIDPolicy&) const = default;
};

// A typed ID that parsed.
struct PlumoraParsedFriendID
{
    QString username;
    qint64 discriminator = 0;

    bool operator==(const PlumoraParsedFriendID&) const = default;
};

enum class PlumoraFriendRequestState { pending, accepted, declined, canceled, expired };
PLUMORA_JSON_TEXT_ENUM(PlumoraFriendRequestState, {PlumoraFriendRequestState::pending, "pending"},
                       {PlumoraFriendRequestState::accepted, "accepted"},
                       {PlumoraFriendRequestState::declined, "declined"},
                       {PlumoraFriendRequestState::canceled, "canceled"},
                       {PlumoraFriendRequestState::expired, "expired"})

// Why a friend action failed. The backend names the case by its wire word inside its error
// message; the order is the order in which a message is searched for them.
enum class PlumoraFriendRequestError {
    unknownUser,
    selfRequestRefused,
    alreadyPending,
    alreadyFriends,
    senderBlocked,
    rateLimited,
    networkUnavailable,
    malformedID,
    requestExpired,
    notAuthenticated,
};
PLUMORA_JSON_TEXT_ENUM(PlumoraFriendRequestError, {PlumoraFriendRequestError::unknownUser, "unknownUser"},
                       {PlumoraFriendRequestError::selfRequestRefused, "selfRequestRefused"},
                       {PlumoraFriendRequestError::alreadyPending, "alreadyPending"},
                       {PlumoraFriendRequestError::alreadyFriends, "alreadyFriends"},
                       {PlumoraFriendRequestError::senderBlocked, "senderBlocked"},
                       {PlumoraFriendRequestError::rateLimited, "rateLimited"},
                       {PlumoraFriendRequestError::networkUnavailable, "networkUnavailable"},
                       {PlumoraFriendRequestError::malformedID, "malformedID"},
                       {PlumoraFriendRequestError::requestExpired, "requestExpired"},
                       {PlumoraFriendRequestError::notAuthenticated, "notAuthenticated"})

// The one-line sentence a person is shown for the failure.
QString userFacingMessage(PlumoraFriendRequestError error);

// The first case whose wire word occurs in `text` (letter case significant), in case order.
std::optional<PlumoraFriendRequestError> friendRequestErrorNamedIn(const QString& text);

// Version 1 of what the client and the backend agree on about friend IDs and messages. Pure
// functions.
namespace PlumoraV1FriendsContract {

const PlumoraFriendsIDPolicy& idPolicy();

// The longest message body one friend may send another, in characters as messageLength counts
// them: the backend refuses a longer one, the composer does not send it, and a longer one that
// arrives anyway is shown cut to it.
inline constexpr qsizetype messageMaximumLength = 4000;
// A body's length in Unicode scalar values (a pair of surrogates is one), as a database's
// char_length counts it.
qsizetype messageLength(QStringView body);
// "A message can be at most 4,000 characters": the sentence a person is shown when a message
// is too long to send.
QString messageTooLongMessage();

// The cleaned form of a typed ID: white space trimmed at both ends, curly quotation marks
// removed anywhere, one leading "@" dropped, then lower-cased independently of the locale.
QString normalizeInput(const QString& text);
// Whether an already lower-case username obeys the policy; its length counts user-perceived
// characters.
bool isValidUsername(const QString& username);
// The ID a typed text names, or none when it is not a valid ID.
std::optional<PlumoraParsedFriendID> parseUserID(const QString& text);

} // namespace PlumoraV1FriendsContract

} // namespace plumora
