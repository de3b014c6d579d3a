#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"
#include "PlumoraLocalBackend/Rest/LocalFriendsRows.h"
#include "PlumoraLocalBackend/Rest/LocalFriendsRpcs.h"
#include "PlumoraLocalBackend/Rest/LocalRestError.h"

#include <algorithm>
#include <memory>

namespace plumora {

namespace {

using namespace LocalFriendsRows;

// Held where it enters: the receiver's program lays every stored body out, a text or an emoji
// delivery's symbol alike.
void requireMessageLength(const QString& body, const char* argument)
{
    if (PlumoraV1FriendsContract::messageLength(body) > PlumoraV1FriendsContract::messageMaximumLength)
        throw LocalRestError::raised(QStringLiteral("message too long: %1 holds at most %2 characters")
                                         .arg(QLatin1String(argument))
                                         .arg(PlumoraV1FriendsContract::messageMaximumLength));
}

// The times messages are stored under, each later than the one before: two messages stored in
// one millisecond would tie, and a transcript orders equal times by message id, not by arrival.
class MessageStamps
{
public:
    explicit MessageStamps(Clock& clock) : m_clock(clock) {}
    QDateTime next()
    {
        QDateTime now = m_clock.now();
        if (m_last.isValid() && now <= m_last)
            now = m_last.addMSecs(1);
        m_last = now;
        return now;
    }

private:
    Clock& m_clock;
    QDateTime m_last;
};

Json storeMessage(LocalRestService& rest, const QString& friendship, const QString& sender,
                  const QString& body, const char* kind, Json metadata, const QDateTime& now)
{
    Json message = Json::object();
    message["friendship_id"] = friendship;
    message["sender_id"] = sender;
    message["body"] = body;
    message["message_kind"] = kind;
    message["message_metadata"] = std::move(metadata);
    message["created_at"] = timeText(now);
    return rest.putRow(messagesTable, message);
}

Json sendMessageRpc(LocalRestService& rest, MessageStamps& stamps, const LocalCaller& caller,
                    const Json& arguments)
{
    const QString userId = requireCaller(caller, QStringLiteral("send_friend_message"));
    const Json friendship = requireFriendship(rest, requireUuid(arguments, "friendship"), userId);
    if (!arguments.value("body", Json()).is_string())
        throw LocalRestError::raised(QStringLiteral("body must be text"));
    const QString body = text(arguments, "body");
    requireMessageLength(body, "body");
    const Json message =
        storeMessage(rest, text(friendship, "id"), userId, body, "text", nullptr, stamps.next());
    return message["id"];
}

Json listMessagesRpc(LocalRestService& rest, const LocalCaller& caller, const Json& arguments)
{
    const QString userId = requireCaller(caller, QStringLiteral("list_friend_messages"));
    const Json friendship = requireFriendship(rest, requireUuid(arguments, "friendship"), userId);
    std::optional<QDateTime> since;
    if (!arguments.value("since", Json()).is_null()) {
        since = time(arguments, "since");
        if (!since)
            throw LocalRestError::raised(QStringLiteral("since must be a timestamp"));
    }
    // Each stored time is read once: a long transcript's sort would otherwise read them
    // thousands of times over.
    struct Dated
    {
        std::optional<QDateTime> at;
        Json message;
    };
    std::vector<Dated> dated;
    for (Json& message : rest.rowsWhere(messagesTable, QStringLiteral("friendship_id"),
                                        text(friendship, "id").toStdString())) {
        std::optional<QDateTime> at = time(message, "created_at");
        if (!since || !(at < since))
            dated.push_back({std::move(at), std::move(message)});
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [](const Dated& left, const Dated& right) { return left.at < right.at; });
    Json answer = Json::array();
    for (Dated& entry : dated) {
        Json& message = entry.message;
        Json row = Json::object();
        row["message_id"] = std::move(message["id"]);
        row["friendship_id"] = std::move(message["friendship_id"]);
        row["sender_id"] = std::move(message["sender_id"]);
        row["body"] = std::move(message["body"]);
        row["message_kind"] = message.value("message_kind", Json("text"));
        row["message_metadata"] = message.value("message_metadata", Json());
        row["created_at"] = std::move(message["created_at"]);
        answer.push_back(std::move(row));
    }
    return answer;
}

Json sendEmojiRpc(LocalRestService& rest, Clock& clock, MessageStamps& stamps,
                  std::chrono::seconds minimumCooldown, const LocalCaller& caller, const Json& arguments)
{
    const QString userId = requireCaller(caller, QStringLiteral("send_friend_emoji_delivery"));
    Json friendship = requireFriendship(rest, requireUuid(arguments, "friendship"), userId);
    const Json cooldown = arguments.value("cooldown_seconds", Json());
    if (!cooldown.is_number_integer() ||
        cooldown.get<qint64>() < LocalFriendsRules::minimumEmojiCooldownSeconds ||
        cooldown.get<qint64>() > LocalFriendsRules::maximumEmojiCooldownSeconds)
        throw LocalRestError::raised(
            QStringLiteral("cooldown_seconds must be a whole number from 1 to 3600"));
    const QString emojiID = text(arguments, "emoji_id");
    const QString symbol = text(arguments, "emoji_symbol");
    if (emojiID.isEmpty() || symbol.isEmpty())
        throw LocalRestError::raised(QStringLiteral("emoji_id and emoji_symbol are required"));
    requireMessageLength(symbol, "emoji_symbol");

    const QDateTime now = clock.now();
    const std::string sender = userId.toStdString();
    Json ends = friendship.value("emoji_cooldown_until", Json::object());
    if (!ends.is_object())
        ends = Json::object();
    Json row = Json::object();
    if (const std::optional<QDateTime> end = time(ends, sender.c_str()); end && *end > now) {
        row["message_id"] = nullptr;
        row["created_at"] = nullptr;
        row["emoji_cooldown_until"] = timeText(*end);
        row["emoji_recorded"] = false;
        return Json::array({row});
    }
    Json metadata = Json::object();
    metadata["emoji_id"] = emojiID;
    metadata["sender_companion_id"] = text(arguments, "sender_companion_id");
    metadata["sender_companion_name"] = text(arguments, "sender_companion_name");
    const Json message =
        storeMessage(rest, text(friendship, "id"), userId, symbol, "emoji_delivery", metadata, stamps.next());
    const QString end =
        timeText(now.addSecs(std::max<qint64>(cooldown.get<qint64>(), minimumCooldown.count())));
    ends[sender] = end;
    friendship["emoji_cooldown_until"] = ends;
    rest.putRow(friendshipsTable, friendship);
    row["message_id"] = message["id"];
    row["created_at"] = message["created_at"];
    row["emoji_cooldown_until"] = end;
    row["emoji_recorded"] = true;
    return Json::array({row});
}

} // namespace

void installLocalFriendMessageRpcs(LocalRestService& rest, Clock& clock,
                                   std::chrono::seconds minimumEmojiCooldown)
{
    const auto stamps = std::make_shared<MessageStamps>(clock);
    rest.addRpc(QStringLiteral("send_friend_message"),
                [&rest, stamps](const LocalCaller& caller, const Json& arguments) {
                    return sendMessageRpc(rest, *stamps, caller, arguments);
                });
    rest.addRpc(
        QStringLiteral("list_friend_messages"),
        [&rest](const LocalCaller& caller, const Json& arguments) {
            return listMessagesRpc(rest, caller, arguments);
        },
        LocalRpcKind::readsOnly);
    rest.addRpc(
        QStringLiteral("send_friend_emoji_delivery"),
        [&rest, &clock, stamps, minimumEmojiCooldown](const LocalCaller& caller, const Json& arguments) {
            return sendEmojiRpc(rest, clock, *stamps, minimumEmojiCooldown, caller, arguments);
        });
}

} // namespace plumora
