#include "FriendsTestSupport.h"

#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"
#include "TestSupport/QtPrinters.h"

namespace plumora::testing {
namespace {

using RequestError = PlumoraFriendRequestError;

QString rpcPath(const char* function)
{
    return QStringLiteral("/rest/v1/rpc/") + QString::fromLatin1(function);
}

Json parsed(const char* text)
{
    return parseJson(std::string_view(text));
}

// Each call's function, argument keys and reply decoding, against the local backend's functions
// or a scripted reply where the point is a reply the backend would not give.
class FriendsCalls : public FriendsTest
{
protected:
    void answerNext(const char* function, const Json& reply)
    {
        backend.answerNextWith("POST", rpcPath(function), ScriptedReply::json(reply));
    }

    template <typename T>
    std::optional<JsonDecodeError>
    decodingFailure(std::function<QCoro::Task<T>(SupabaseFriendsService&, TaskContext)> body)
    {
        return ada().call<T>(std::move(body)).template failure<JsonDecodeError>();
    }
};

TEST_F(FriendsCalls, ALookupSendsTheTextAsTypedAndFallsBackToTheUsername)
{
    ada();
    answerNext(
        "lookup_user_by_plumora_id",
        parsed(R"([{"user_id":"6F1C0D52-0A3B-4C1E-9D2A-0F7E5B8C9A10","username":"comet","discriminator":42},
                          {"user_id":"00000000-0000-0000-0000-000000000001","username":"other","discriminator":1}])"));
    const auto found =
        ada().run<std::optional<PlumoraFriendsLookupResult>>([](auto& service, TaskContext context) {
            return service.lookupUserByPlumoraID(context, QStringLiteral(" Comet#0042"));
        });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->userID, QUuid(QStringLiteral("6f1c0d52-0a3b-4c1e-9d2a-0f7e5b8c9a10")));
    EXPECT_EQ(found->displayName, QStringLiteral("comet")) << "no display name: the username";
    EXPECT_EQ(found->discriminator, 42);
    EXPECT_EQ(lastArguments(QStringLiteral("lookup_user_by_plumora_id")),
              parsed(R"({"target_id":" Comet#0042"})"));

    answerNext(
        "lookup_user_by_plumora_id",
        parsed(
            R"([{"user_id":"6f1c0d52-0a3b-4c1e-9d2a-0f7e5b8c9a10","username":"comet","discriminator":42,"display_name":""}])"));
    EXPECT_EQ(ada()
                  .run<std::optional<PlumoraFriendsLookupResult>>([](auto& service, TaskContext context) {
                      return service.lookupUserByPlumoraID(context, QStringLiteral("comet#0042"));
                  })
                  ->displayName,
              QString())
        << "an empty display name stays empty";
}

TEST_F(FriendsCalls, ASendReadsAnUnknownStateAsPendingAndAnEmptyReplyAsNetworkUnavailable)
{
    const QUuid recipient = QUuid::createUuid();
    const struct
    {
        const char* state;
        PlumoraFriendRequestState read;
    } rows[] = {{"accepted", PlumoraFriendRequestState::accepted},
                {"cancelled", PlumoraFriendRequestState::pending},
                {"Accepted", PlumoraFriendRequestState::pending},
                {"", PlumoraFriendRequestState::pending}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        Json reply = parsed(R"([{"request_id":"6f1c0d52-0a3b-4c1e-9d2a-0f7e5b8c9a10",
                                 "friendship_id":"00000000-0000-0000-0000-0000000000aa"}])");
        reply[0]["state"] = row.state;
        answerNext("send_friend_request", reply);
        const PlumoraFriendsSendResult sent =
            ada().run<PlumoraFriendsSendResult>([recipient](auto& service, TaskContext context) {
                return service.sendFriendRequest(context, recipient);
            });
        EXPECT_EQ(sent.state, row.read);
        EXPECT_EQ(sent.friendshipID, QUuid(QStringLiteral("00000000-0000-0000-0000-0000000000aa")));
    }
    const Json body = lastArguments(QStringLiteral("send_friend_request"));
    Json expected = Json::object();
    expected["recipient"] = recipient.toString(QUuid::WithoutBraces).toUpper().toStdString();
    EXPECT_EQ(body, expected) << "a UUID goes out in upper case";

    answerNext("send_friend_request", Json::array());
    const auto empty = ada()
                           .call<PlumoraFriendsSendResult>([recipient](auto& service, TaskContext context) {
                               return service.sendFriendRequest(context, recipient);
                           })
                           .failure<FriendsError>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->requestError(), RequestError::networkUnavailable);
}

TEST_F(FriendsCalls, OneBadRowFailsAWholeListing)
{
    ada();
    answerNext(
        "list_friend_requests_enriched",
        parsed(
            R"([{"request_id":"6f1c0d52-0a3b-4c1e-9d2a-0f7e5b8c9a10","sender_id":"00000000-0000-0000-0000-000000000001",
                           "recipient_id":"00000000-0000-0000-0000-000000000002","other_user_id":"00000000-0000-0000-0000-000000000001",
                           "other_username":null,"other_discriminator":null,"other_display_name":null,"state":"pending",
                           "created_at":"2025-01-31T09:05:07.25+00:00","expires_at":"2025-03-02T09:05:07Z"},
                          {"request_id":"6f1c0d52-0a3b-4c1e-9d2a-0f7e5b8c9a11","sender_id":"00000000-0000-0000-0000-000000000001",
                           "recipient_id":"00000000-0000-0000-0000-000000000002","other_user_id":"00000000-0000-0000-0000-000000000001",
                           "state":"pending","created_at":"2025-01-31T09:05:07Z"}])"));
    const auto missingExpiry =
        decodingFailure<std::vector<PlumoraPendingFriendRequest>>([](auto& service, TaskContext context) {
            return service.listFriendRequests(context, PlumoraFriendRequestListDirection::all);
        });
    ASSERT_TRUE(missingExpiry);
    EXPECT_EQ(missingExpiry->path(), "[1].expires_at");
    EXPECT_EQ(lastArguments(QStringLiteral("list_friend_requests_enriched")),
              parsed(R"({"direction":"all"})"));

    answerNext(
        "list_friendships",
        parsed(
            R"([{"friendship_id":"6f1c0d52-0a3b-4c1e-9d2a-0f7e5b8c9a10","other_user_id":"00000000-0000-0000-0000-000000000001",
                           "gift_sent_today":false,"created_at":"2025-01-31T09:05:07Z"}])"));
    const auto missingStreak = decodingFailure<std::vector<PlumoraHostedFriendship>>(
        [](auto& service, TaskContext context) { return service.listFriendships(context); });
    ASSERT_TRUE(missingStreak);
    EXPECT_EQ(missingStreak->path(), "[0].gift_streak");
    EXPECT_EQ(lastArguments(QStringLiteral("list_friendships")), Json::object());
}

TEST_F(FriendsCalls, MessagesKeepTheReplysOrderAndReadTheirKindWithAFallback)
{
    ada();
    answerNext("list_friend_messages", parsed(R"([
        {"message_id":"00000000-0000-0000-0000-000000000003","friendship_id":"00000000-0000-0000-0000-0000000000aa",
         "sender_id":"00000000-0000-0000-0000-000000000001","body":"b","message_kind":"gift_sent",
         "message_metadata":{"gift_id":"00000000-0000-0000-0000-0000000000bb"},"created_at":"2025-01-31T10:00:00Z"},
        {"message_id":"00000000-0000-0000-0000-000000000002","friendship_id":"00000000-0000-0000-0000-0000000000aa",
         "sender_id":"00000000-0000-0000-0000-000000000001","body":"a","message_kind":"Emoji_Delivery",
         "message_metadata":{},"created_at":"2025-01-31T09:00:00Z"},
        {"message_id":"00000000-0000-0000-0000-000000000004","friendship_id":"00000000-0000-0000-0000-0000000000aa",
         "sender_id":"00000000-0000-0000-0000-000000000001","body":"c","message_kind":null,
         "created_at":"2025-01-31T11:00:00Z"}])"));
    const QUuid friendship(QStringLiteral("00000000-0000-0000-0000-0000000000aa"));
    const auto messages =
        ada().run<std::vector<PlumoraFriendMessage>>([friendship](auto& service, TaskContext context) {
            return service.listFriendMessages(context, friendship, std::nullopt);
        });
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].body, QStringLiteral("b")) << "the reply's order, not the times'";
    EXPECT_EQ(messages[0].kind, PlumoraFriendMessageKind::giftSent);
    EXPECT_EQ(messages[0].metadata.giftID, QUuid(QStringLiteral("00000000-0000-0000-0000-0000000000bb")));
    EXPECT_EQ(messages[1].kind, PlumoraFriendMessageKind::text);
    EXPECT_EQ(messages[1].metadata, PlumoraFriendMessageMetadata{});
    EXPECT_EQ(messages[2].kind, PlumoraFriendMessageKind::text);
    EXPECT_EQ(lastArguments(QStringLiteral("list_friend_messages")).size(), 1u)
        << "no since: the key is left out";

    const QDateTime since(QDate(2025, 1, 31), QTime(9, 5, 7, 250), Qt::UTC);
    answerNext("list_friend_messages", Json::array());
    ada().run<std::vector<PlumoraFriendMessage>>([friendship, since](auto& service, TaskContext context) {
        return service.listFriendMessages(context, friendship, since.toOffsetFromUtc(-5 * 3600));
    });
    EXPECT_EQ(lastArguments(QStringLiteral("list_friend_messages"))["since"], "2025-01-31T09:05:07.250");

    answerNext("list_friend_messages", parsed(R"([
        {"message_id":"00000000-0000-0000-0000-000000000003","friendship_id":"00000000-0000-0000-0000-0000000000aa",
         "sender_id":"00000000-0000-0000-0000-000000000001","body":"b",
         "message_metadata":{"gift_id":"not-a-uuid"},"created_at":"2025-01-31T10:00:00Z"}])"));
    const auto badGift =
        decodingFailure<std::vector<PlumoraFriendMessage>>([friendship](auto& service, TaskContext context) {
            return service.listFriendMessages(context, friendship, std::nullopt);
        });
    ASSERT_TRUE(badGift);
    EXPECT_EQ(badGift->path(), "[0].message_metadata.gift_id");
}

TEST_F(FriendsCalls, AnEmojiSendCarriesEveryArgumentUnchanged)
{
    ada();
    const PlumoraFriendEmoji emoji = PlumoraFriendEmojiCatalog::all().front();
    answerNext(
        "send_friend_emoji_delivery",
        parsed(
            R"([{"message_id":null,"created_at":null,"emoji_cooldown_until":"2025-01-31T09:07:07Z","emoji_recorded":false},
                          {"emoji_cooldown_until":"2025-01-31T09:09:09Z","emoji_recorded":true}])"));
    const QUuid friendship = QUuid::createUuid();
    const auto result = ada().run<PlumoraFriendEmojiDeliveryResult>([&](auto& service, TaskContext context) {
        return service.sendFriendEmojiDelivery(context, friendship, emoji, QStringLiteral(" tibbo "),
                                               QStringLiteral("Tibbo"), 120);
    });
    EXPECT_FALSE(result.emojiRecorded) << "the first row";
    EXPECT_EQ(result.emojiCooldownUntil, QDateTime(QDate(2025, 1, 31), QTime(9, 7, 7), Qt::UTC));
    EXPECT_FALSE(result.messageID);
    Json expected = Json::object();
    expected["friendship"] = friendship.toString(QUuid::WithoutBraces).toUpper().toStdString();
    expected["emoji_id"] = emoji.id.toStdString();
    expected["emoji_symbol"] = emoji.symbol.toStdString();
    expected["sender_companion_id"] = " tibbo ";
    expected["sender_companion_name"] = "Tibbo";
    expected["cooldown_seconds"] = 120;
    EXPECT_EQ(lastArguments(QStringLiteral("send_friend_emoji_delivery")), expected);
}

TEST_F(FriendsCalls, AnAcceptReplyMustBeOneUuidText)
{
    ada();
    answerNext("accept_friend_request", parsed(R"(["6f1c0d52-0a3b-4c1e-9d2a-0f7e5b8c9a10"])"));
    const QUuid request = QUuid::createUuid();
    const auto failure = ada()
                             .call<QUuid>([request](auto& service, TaskContext context) {
                                 return service.acceptFriendRequest(context, request);
                             })
                             .failure<JsonDecodeError>();
    EXPECT_TRUE(failure);
    Json expected = Json::object();
    expected["request"] = request.toString(QUuid::WithoutBraces).toUpper().toStdString();
    EXPECT_EQ(lastArguments(QStringLiteral("accept_friend_request")), expected);
}

} // namespace
} // namespace plumora::testing
