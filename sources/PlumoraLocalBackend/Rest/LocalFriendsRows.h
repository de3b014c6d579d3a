#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/LocalCaller.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora {

// What the friends functions share: their tables, the checks every one of them makes, and the
// rows they answer with. Refusals are raised exceptions (400, P0001) whose message holds the
// request error's wire word, as the hosted functions word them.
namespace LocalFriendsRows {

inline const QString requestsTable = QStringLiteral("friend_requests");
inline const QString friendshipsTable = QStringLiteral("friendships");
inline const QString messagesTable = QStringLiteral("friend_messages");
inline const QString giftsTable = QStringLiteral("friend_gifts");
// The accessories each user won from gifts, by user.
inline const QString accessoriesTable = QStringLiteral("friend_gift_accessories");
inline const QString identitiesTable = QStringLiteral("plumora_identities");
// A friendship's realtime channel is named this followed by the friendship's id.
inline const QString friendshipChannelPrefix = QStringLiteral("plumora-friendship:");
// The topic of that channel, as its members join it.
inline QString friendshipTopic(const QString& id)
{
    return QStringLiteral("realtime:") + friendshipChannelPrefix + id;
}

// The friends tables, which only the functions read and write.
void addTables(LocalRestService& rest);

// The signed-in caller's user id (lower case), or the refusal "notAuthenticated".
QString requireCaller(const LocalCaller& caller, const QString& function);
// The UUID named by `key`, lower case; a missing or malformed one is refused.
QString requireUuid(const Json& arguments, const char* key);
QString text(const Json& row, const char* key);
std::optional<QDateTime> time(const Json& row, const char* key);
QString timeText(const QDateTime& time);

// The caller's friendship `id` (not removed), or the refusal; a third user is refused too.
Json requireFriendship(LocalRestService& rest, const QString& id, const QString& userId);
// Whether `userId` is one of the two users of the friendship named by `id`, the friendship's
// UUID in lower-case hyphenated text exactly (as its realtime channel is named), and it is not
// removed.
bool isFriendshipParty(LocalRestService& rest, const QString& id, const QString& userId);
// The other party of a friendship row.
QString otherParty(const Json& friendship, const QString& userId);
// The active friendship of two users, if any.
std::optional<Json> friendshipBetween(LocalRestService& rest, const QString& first, const QString& second);

// The username, discriminator and display name of a user, as the lists answer them ("other_").
void addOtherUser(LocalRestService& rest, Json& row, const QString& userId);
// The name a user's friends see: the shared profile's, else the username, else "Friend".
QString displayName(LocalRestService& rest, const QString& userId);

} // namespace LocalFriendsRows

} // namespace plumora
