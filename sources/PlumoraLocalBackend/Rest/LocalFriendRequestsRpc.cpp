#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "PlumoraLocalBackend/Rest/LocalFriendsRows.h"
#include "PlumoraLocalBackend/Rest/LocalFriendsRpcs.h"
#include "PlumoraLocalBackend/Rest/LocalRestError.h"

#include <QUuid>

namespace plumora {

namespace {

using namespace LocalFriendsRows;

LocalRestError friendsRefusal(const char* wireWord, const QString& detail)
{
    return LocalRestError::raised(QString::fromLatin1(wireWord) + QStringLiteral(": ") + detail);
}

// "<username>#<four digits>", cleaned as the program cleans what a person typed: any letter
// case, white space around it, curly quotes and one leading "@" ignored.
std::optional<std::pair<QString, int>> parseLookupID(const QString& typed)
{
    const QString text = PlumoraV1FriendsContract::normalizeInput(typed);
    const qsizetype separator = text.indexOf(u'#');
    if (separator <= 0)
        return std::nullopt;
    const QString digits = text.mid(separator + 1);
    if (digits.size() != 4)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return std::make_pair(text.left(separator), digits.toInt());
}

// A pending request past its lapse time is stored as expired when it is next looked at.
Json withLapse(LocalRestService& rest, Json request, const QDateTime& now)
{
    const std::optional<QDateTime> expires = time(request, "expires_at");
    if (text(request, "state") == QLatin1String("pending") && expires && *expires <= now) {
        request["state"] = "expired";
        request = rest.putRow(requestsTable, request);
    }
    return request;
}

Json requireRequest(LocalRestService& rest, const QString& id, const QString& userId, const QDateTime& now)
{
    const std::optional<Json> request = rest.row(requestsTable, id);
    if (!request || (text(*request, "sender_id") != userId && text(*request, "recipient_id") != userId))
        throw LocalRestError::raised(QStringLiteral("friend request not found for this user"));
    return withLapse(rest, *request, now);
}

// Refuses an answer to a request that is no longer pending.
void requirePending(const Json& request)
{
    const QString state = text(request, "state");
    if (state == QLatin1String("expired"))
        throw friendsRefusal("requestExpired", QStringLiteral("the friend request lapsed"));
    if (state == QLatin1String("accepted"))
        throw friendsRefusal("alreadyFriends", QStringLiteral("the friend request was accepted"));
    if (state != QLatin1String("pending"))
        throw LocalRestError::raised(QStringLiteral("the friend request is no longer pending"));
}

Json makeFriendship(LocalRestService& rest, const QString& first, const QString& second, const QDateTime& now)
{
    if (const std::optional<Json> existing = friendshipBetween(rest, first, second))
        return *existing;
    Json friendship = Json::object();
    friendship["user_low"] = std::min(first, second);
    friendship["user_high"] = std::max(first, second);
    friendship["created_at"] = timeText(now);
    friendship["gift_streak"] = 0;
    friendship["removed"] = false;
    return rest.putRow(friendshipsTable, friendship);
}

Json acceptRequest(LocalRestService& rest, Json request, const QDateTime& now)
{
    const Json friendship =
        makeFriendship(rest, text(request, "sender_id"), text(request, "recipient_id"), now);
    request["state"] = "accepted";
    request["friendship_id"] = friendship["id"];
    rest.putRow(requestsTable, request);
    return friendship;
}

Json lookupRpc(LocalRestService& rest, const LocalCaller& caller, const Json& arguments)
{
    requireCaller(caller, QStringLiteral("lookup_user_by_plumora_id"));
    const std::optional<std::pair<QString, int>> id = parseLookupID(text(arguments, "target_id"));
    if (!id)
        return Json::array();
    for (const Json& identity :
         rest.rowsWhere(identitiesTable, QStringLiteral("plumora_username"), id->first.toStdString())) {
        if (identity.value("plumora_discriminator", Json()) != Json(id->second))
            continue;
        const QString userId = text(identity, "user_id");
        Json row = Json::object();
        row["user_id"] = userId;
        row["username"] = identity["plumora_username"];
        row["discriminator"] = identity["plumora_discriminator"];
        row["display_name"] = displayName(rest, userId);
        return Json::array({row});
    }
    return Json::array();
}

Json sendRpc(LocalRestService& rest, Clock& clock, const LocalCaller& caller, const Json& arguments)
{
    const QString userId = requireCaller(caller, QStringLiteral("send_friend_request"));
    const QString recipient = requireUuid(arguments, "recipient");
    const QDateTime now = clock.now();
    if (recipient == userId)
        throw friendsRefusal("selfRequestRefused", QStringLiteral("a user cannot befriend themselves"));
    if (!rest.row(identitiesTable, recipient))
        throw friendsRefusal("unknownUser", QStringLiteral("no user has that id"));
    if (friendshipBetween(rest, userId, recipient))
        throw friendsRefusal("alreadyFriends", QStringLiteral("the users are friends"));

    for (const Json& stored :
         rest.rowsWhere(requestsTable, QStringLiteral("sender_id"), recipient.toStdString())) {
        const Json request = withLapse(rest, stored, now);
        if (text(request, "recipient_id") != userId || text(request, "state") != QLatin1String("pending"))
            continue;
        // A request the other way round is answered by this one.
        const Json friendship = acceptRequest(rest, request, now);
        Json row = Json::object();
        row["request_id"] = request["id"];
        row["state"] = "accepted";
        row["friendship_id"] = friendship["id"];
        return Json::array({row});
    }
    const QDateTime hourAgo = now.addSecs(-3600);
    const QDateTime declineHeldSince =
        now.addSecs(-std::chrono::seconds(LocalFriendsRules::declineHold).count());
    int sentThisHour = 0;
    int sentToRecipientThisHour = 0;
    bool declinedLately = false;
    for (const Json& stored :
         rest.rowsWhere(requestsTable, QStringLiteral("sender_id"), userId.toStdString())) {
        const Json request = withLapse(rest, stored, now);
        const bool toRecipient = text(request, "recipient_id") == recipient;
        if (toRecipient && text(request, "state") == QLatin1String("pending"))
            throw friendsRefusal("alreadyPending", QStringLiteral("a request to that user is pending"));
        if (const std::optional<QDateTime> sent = time(request, "created_at"); sent && *sent > hourAgo) {
            ++sentThisHour;
            sentToRecipientThisHour += toRecipient ? 1 : 0;
        }
        if (const std::optional<QDateTime> answered = time(request, "answered_at");
            toRecipient && text(request, "state") == QLatin1String("declined") && answered &&
            *answered > declineHeldSince)
            declinedLately = true;
    }
    if (declinedLately)
        throw friendsRefusal("senderBlocked",
                             QStringLiteral("that user declined a request from this sender"));
    if (sentThisHour >= LocalFriendsRules::requestsPerHour ||
        sentToRecipientThisHour >= LocalFriendsRules::requestsPerHourToOnePerson)
        throw friendsRefusal("rateLimited", QStringLiteral("too many friend requests this hour"));
    Json request = Json::object();
    request["sender_id"] = userId;
    request["recipient_id"] = recipient;
    request["state"] = "pending";
    request["created_at"] = timeText(now);
    request["expires_at"] =
        timeText(now.addSecs(std::chrono::seconds(LocalFriendsRules::requestLifetime).count()));
    request = rest.putRow(requestsTable, request);
    Json row = Json::object();
    row["request_id"] = request["id"];
    row["state"] = "pending";
    row["friendship_id"] = nullptr;
    return Json::array({row});
}

Json acceptRpc(LocalRestService& rest, Clock& clock, const LocalCaller& caller, const Json& arguments)
{
    const QString userId = requireCaller(caller, QStringLiteral("accept_friend_request"));
    const Json request = requireRequest(rest, requireUuid(arguments, "request"), userId, clock.now());
    if (text(request, "recipient_id") != userId)
        throw LocalRestError::raised(QStringLiteral("only the recipient answers a friend request"));
    // A repeated accept (a retry) answers the friendship it made.
    if (text(request, "state") == QLatin1String("accepted"))
        if (const std::optional<Json> friendship = rest.row(friendshipsTable, text(request, "friendship_id")))
            if (!friendship->value("removed", false))
                return (*friendship)["id"];
    requirePending(request);
    return acceptRequest(rest, request, clock.now())["id"];
}

Json answerRpc(LocalRestService& rest, Clock& clock, const LocalCaller& caller, const Json& arguments,
               const char* function, const char* party, const char* endState)
{
    const QString userId = requireCaller(caller, QString::fromLatin1(function));
    Json request = requireRequest(rest, requireUuid(arguments, "request"), userId, clock.now());
    if (text(request, party) != userId)
        throw LocalRestError::raised(QStringLiteral("not this user's friend request to answer"));
    if (text(request, "state") == QLatin1String(endState))
        return nullptr;
    requirePending(request);
    request["state"] = endState;
    request["answered_at"] = timeText(clock.now());
    rest.putRow(requestsTable, request);
    return nullptr;
}

Json listRequestsRpc(LocalRestService& rest, Clock& clock, const LocalCaller& caller, const Json& arguments)
{
    const QString userId = requireCaller(caller, QStringLiteral("list_friend_requests_enriched"));
    const QString direction = text(arguments, "direction");
    if (direction != QLatin1String("inbound") && direction != QLatin1String("outbound") &&
        direction != QLatin1String("all"))
        throw LocalRestError::raised(QStringLiteral("direction must be inbound, outbound or all"));
    std::vector<Json> requests;
    if (direction != QLatin1String("outbound"))
        for (const Json& row :
             rest.rowsWhere(requestsTable, QStringLiteral("recipient_id"), userId.toStdString()))
            requests.push_back(row);
    if (direction != QLatin1String("inbound"))
        for (const Json& row :
             rest.rowsWhere(requestsTable, QStringLiteral("sender_id"), userId.toStdString()))
            requests.push_back(row);
    std::sort(requests.begin(), requests.end(), [](const Json& left, const Json& right) {
        return text(left, "created_at") < text(right, "created_at");
    });
    Json answer = Json::array();
    for (const Json& stored : requests) {
        const Json request = withLapse(rest, stored, clock.now());
        if (text(request, "state") != QLatin1String("pending"))
            continue;
        Json row = Json::object();
        row["request_id"] = request["id"];
        row["sender_id"] = request["sender_id"];
        row["recipient_id"] = request["recipient_id"];
        const QString sender = text(request, "sender_id");
        addOtherUser(rest, row, sender == userId ? text(request, "recipient_id") : sender);
        row["state"] = request["state"];
        row["created_at"] = request["created_at"];
        row["expires_at"] = request["expires_at"];
        answer.push_back(row);
    }
    return answer;
}

// The caller's cooldown end on a friendship, while it runs.
Json runningCooldown(const Json& friendship, const char* key, const QString& userId, const QDateTime& now)
{
    const Json ends = friendship.value(key, Json::object());
    if (!ends.is_object())
        return nullptr;
    const std::optional<QDateTime> end = time(ends, userId.toStdString().c_str());
    return end && *end > now ? Json(timeText(*end).toStdString()) : Json();
}

Json listFriendshipsRpc(LocalRestService& rest, Clock& clock, const LocalCaller& caller)
{
    const QString userId = requireCaller(caller, QStringLiteral("list_friendships"));
    const QDateTime now = clock.now();
    std::vector<Json> friendships =
        rest.rowsWhere(friendshipsTable, QStringLiteral("user_low"), userId.toStdString());
    for (const Json& row :
         rest.rowsWhere(friendshipsTable, QStringLiteral("user_high"), userId.toStdString()))
        friendships.push_back(row);
    std::sort(friendships.begin(), friendships.end(), [](const Json& left, const Json& right) {
        return text(left, "created_at") < text(right, "created_at");
    });
    Json answer = Json::array();
    for (const Json& friendship : friendships) {
        if (friendship.value("removed", false))
            continue;
        Json row = Json::object();
        row["friendship_id"] = friendship["id"];
        addOtherUser(rest, row, otherParty(friendship, userId));
        row["gift_streak"] = friendship.value("gift_streak", 0);
        const Json lastGift = friendship.value("last_gift_day", Json::object());
        row["gift_sent_today"] = lastGift.is_object() && text(lastGift, userId.toStdString().c_str()) ==
                                                             now.toUTC().date().toString(Qt::ISODate);
        row["gift_cooldown_until"] = runningCooldown(friendship, "gift_cooldown_until", userId, now);
        row["emoji_cooldown_until"] = runningCooldown(friendship, "emoji_cooldown_until", userId, now);
        row["created_at"] = friendship["created_at"];
        answer.push_back(row);
    }
    return answer;
}

Json removeFriendshipRpc(LocalRestService& rest, LocalRealtimeHub& realtime, const LocalCaller& caller,
                         const Json& arguments)
{
    const QString userId = requireCaller(caller, QStringLiteral("remove_friendship"));
    const QString id = requireUuid(arguments, "friendship");
    const std::optional<Json> stored = rest.row(friendshipsTable, id);
    // A repeated removal (a retry) finds it removed already.
    if (stored && stored->value("removed", false) &&
        (text(*stored, "user_low") == userId || text(*stored, "user_high") == userId))
        return nullptr;
    Json friendship = requireFriendship(rest, id, userId);
    friendship["removed"] = true;
    rest.putRow(friendshipsTable, friendship);
    // The channel's rule now refuses both; a join made while they were friends ends with it.
    realtime.recheckMembers(friendshipTopic(id));
    return nullptr;
}

} // namespace

void installLocalFriendRequestRpcs(LocalRestService& rest, LocalRealtimeHub& realtime, Clock& clock)
{
    rest.addRpc(
        QStringLiteral("lookup_user_by_plumora_id"),
        [&rest](const LocalCaller& caller, const Json& arguments) {
            return lookupRpc(rest, caller, arguments);
        },
        LocalRpcKind::readsOnly);
    rest.addRpc(QStringLiteral("send_friend_request"),
                [&rest, &clock](const LocalCaller& caller, const Json& arguments) {
                    return sendRpc(rest, clock, caller, arguments);
                });
    rest.addRpc(QStringLiteral("accept_friend_request"),
                [&rest, &clock](const LocalCaller& caller, const Json& arguments) {
                    return acceptRpc(rest, clock, caller, arguments);
                });
    rest.addRpc(QStringLiteral("decline_friend_request"),
                [&rest, &clock](const LocalCaller& caller, const Json& arguments) {
                    return answerRpc(rest, clock, caller, arguments, "decline_friend_request", "recipient_id",
                                     "declined");
                });
    rest.addRpc(QStringLiteral("cancel_friend_request"), [&rest, &clock](const LocalCaller& caller,
                                                                         const Json& arguments) {
        return answerRpc(rest, clock, caller, arguments, "cancel_friend_request", "sender_id", "canceled");
    });
    rest.addRpc(QStringLiteral("list_friend_requests_enriched"),
                [&rest, &clock](const LocalCaller& caller, const Json& arguments) {
                    return listRequestsRpc(rest, clock, caller, arguments);
                });
    rest.addRpc(
        QStringLiteral("list_friendships"),
        [&rest, &clock](const LocalCaller& caller, const Json&) {
            return listFriendshipsRpc(rest, clock, caller);
        },
        LocalRpcKind::readsOnly);
    rest.addRpc(QStringLiteral("remove_friendship"),
                [&rest, &realtime](const LocalCaller& caller, const Json& arguments) {
                    return removeFriendshipRpc(rest, realtime, caller, arguments);
                });
}

} // namespace plumora
