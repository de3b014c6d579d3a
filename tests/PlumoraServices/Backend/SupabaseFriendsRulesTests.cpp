#include "FriendsTestSupport.h"

#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"
#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"
#include "TestSupport/QtPrinters.h"

namespace plumora::testing {
namespace {

using RequestError = PlumoraFriendRequestError;
using Direction = PlumoraFriendRequestListDirection;

// The local backend's friends functions through the real client: who may do what, and the
// rules they keep.
class FriendsRules : public FriendsTest
{
protected:
    std::vector<PlumoraPendingFriendRequest> requestsOf(FriendsPerson& person, Direction direction)
    {
        return person.run<std::vector<PlumoraPendingFriendRequest>>(
            [direction](auto& service, TaskContext context) {
                return service.listFriendRequests(context, direction);
            });
    }

    std::vector<PlumoraHostedFriendship> friendshipsOf(FriendsPerson& person)
    {
        return person.run<std::vector<PlumoraHostedFriendship>>(
            [](auto& service, TaskContext context) { return service.listFriendships(context); });
    }

    ServiceCall<PlumoraFriendsSendResult> sending(FriendsPerson& from, const QUuid& to)
    {
        return from.call<PlumoraFriendsSendResult>(
            [to](auto& service, TaskContext context) { return service.sendFriendRequest(context, to); });
    }

    ServiceCall<PlumoraFriendEmojiDeliveryResult> sendingEmoji(FriendsPerson& from, const QUuid& friendship,
                                                               qint64 cooldown = 120)
    {
        return from.call<PlumoraFriendEmojiDeliveryResult>(
            [friendship, cooldown](auto& service, TaskContext context) {
                return service.sendFriendEmojiDelivery(
                    context, friendship, PlumoraFriendEmojiCatalog::all().front(), QStringLiteral("tibbo"),
                    QStringLiteral("Tibbo"), cooldown);
            });
    }
};

TEST_F(FriendsRules, ARequestIsListedForBothSidesAndItsAcceptMakesTheFriendship)
{
    const QString beaID = bea().friendID();
    ada().friendID();
    const auto found =
        ada().run<std::optional<PlumoraFriendsLookupResult>>([beaID](auto& service, TaskContext context) {
            return service.lookupUserByPlumoraID(context, beaID.toUpper());
        });
    ASSERT_TRUE(found) << "looked up without regard to letter case";
    EXPECT_EQ(found->userID, bea().userId);

    const PlumoraFriendsSendResult sent = sending(ada(), bea().userId).result();
    EXPECT_EQ(sent.state, PlumoraFriendRequestState::pending);
    const auto inbound = requestsOf(bea(), Direction::inbound);
    ASSERT_EQ(inbound.size(), 1u);
    EXPECT_EQ(inbound[0].requestID, sent.requestID);
    EXPECT_EQ(inbound[0].otherUserID, ada().userId);
    EXPECT_EQ(inbound[0].expiresAt, inbound[0].createdAt.addDays(30));
    EXPECT_TRUE(requestsOf(bea(), Direction::outbound).empty());
    EXPECT_EQ(requestsOf(ada(), Direction::all).size(), 1u);

    const QUuid friendship = bea().run<QUuid>([&](auto& service, TaskContext context) {
        return service.acceptFriendRequest(context, sent.requestID);
    });
    const auto adasFriends = friendshipsOf(ada());
    ASSERT_EQ(adasFriends.size(), 1u);
    EXPECT_EQ(adasFriends[0].friendshipID, friendship);
    EXPECT_EQ(adasFriends[0].otherUserID, bea().userId);
    EXPECT_EQ(adasFriends[0].otherUsername, beaID.section(u'#', 0, 0));
    EXPECT_EQ(friendshipsOf(bea()).at(0).otherUserID, ada().userId);
    EXPECT_TRUE(requestsOf(bea(), Direction::all).empty()) << "an answered request is no longer listed";
    EXPECT_TRUE(backend.violations().empty());
}

TEST_F(FriendsRules, RefusalsReachTheirRequestErrors)
{
    const QUuid friendship = befriendAdaAndBea();
    const auto again = sending(ada(), bea().userId).failure<FriendsError>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->requestError(), RequestError::alreadyFriends);

    cy().friendID();
    ASSERT_TRUE(sending(ada(), cy().userId).result().requestID.isNull() == false);
    const auto pending = sending(ada(), cy().userId).failure<FriendsError>();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->requestError(), RequestError::alreadyPending);
    EXPECT_EQ(pending->description(), QStringLiteral("That friend request is already pending"));

    const auto self = sending(ada(), ada().userId).failure<FriendsError>();
    ASSERT_TRUE(self);
    EXPECT_EQ(self->requestError(), RequestError::selfRequestRefused);
    const auto nobody = sending(ada(), QUuid::createUuid()).failure<FriendsError>();
    ASSERT_TRUE(nobody);
    EXPECT_EQ(nobody->requestError(), RequestError::unknownUser);
    EXPECT_TRUE(friendship.isNull() == false);
}

TEST_F(FriendsRules, AThirdUserCanNeitherAnswerNorReadAnotherPairsRequestsAndChats)
{
    cy();
    bea().friendID();
    const PlumoraFriendsSendResult sent = sending(ada(), bea().userId).result();
    auto accept = cy().call<QUuid>([&](auto& service, TaskContext context) {
        return service.acceptFriendRequest(context, sent.requestID);
    });
    EXPECT_TRUE(accept.failure<BackendError>()) << "refused, and no wire word names it";

    const QUuid friendship = bea().run<QUuid>([&](auto& service, TaskContext context) {
        return service.acceptFriendRequest(context, sent.requestID);
    });
    auto read = cy().call<std::vector<PlumoraFriendMessage>>([&](auto& service, TaskContext context) {
        return service.listFriendMessages(context, friendship, std::nullopt);
    });
    const auto readRefusal = read.failure<BackendError>();
    ASSERT_TRUE(readRefusal);
    EXPECT_EQ(readRefusal->status(), 400);
    EXPECT_EQ(readRefusal->code(), QStringLiteral("P0001"));
    auto write = cy().call<QUuid>([&](auto& service, TaskContext context) {
        return service.sendFriendMessage(context, friendship, QStringLiteral("let me in"));
    });
    EXPECT_TRUE(write.failure<BackendError>());
    EXPECT_TRUE(friendshipsOf(cy()).empty());
}

TEST_F(FriendsRules, MessagesComeBackInOrderAndSinceWithoutAZoneIsUtc)
{
    const QUuid friendship = befriendAdaAndBea();
    const QString body = QStringLiteral("  hello, Bea\n");
    const QUuid first = ada().run<QUuid>([&](auto& service, TaskContext context) {
        return service.sendFriendMessage(context, friendship, body);
    });
    advance(std::chrono::seconds(60));
    const QDateTime between = clock.now();
    advance(std::chrono::seconds(60));
    bea().run<QUuid>([&](auto& service, TaskContext context) {
        return service.sendFriendMessage(context, friendship, QStringLiteral("hi Ada"));
    });

    const auto all = bea().run<std::vector<PlumoraFriendMessage>>([&](auto& service, TaskContext context) {
        return service.listFriendMessages(context, friendship, std::nullopt);
    });
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].messageID, first);
    EXPECT_EQ(all[0].body, body) << "sent unchanged";
    EXPECT_EQ(all[0].directChatMessage(ada().userId).sender,
              PlumoraMenuDirectChatMessage::Sender::friendUser);
    const auto later = ada().run<std::vector<PlumoraFriendMessage>>([&](auto& service, TaskContext context) {
        return service.listFriendMessages(context, friendship, between);
    });
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].body, QStringLiteral("hi Ada"));
}

TEST_F(FriendsRules, AnEmojiInsideTheCooldownIsNotRecordedAndABadCooldownIsRefused)
{
    const QUuid friendship = befriendAdaAndBea();
    const PlumoraFriendEmojiDeliveryResult recorded = sendingEmoji(ada(), friendship).result();
    ASSERT_TRUE(recorded.emojiRecorded);
    ASSERT_TRUE(recorded.messageID && recorded.createdAt);
    EXPECT_EQ(recorded.emojiCooldownUntil, recorded.createdAt->addSecs(120));

    advance(std::chrono::seconds(60));
    const PlumoraFriendEmojiDeliveryResult cooling = sendingEmoji(ada(), friendship).result();
    EXPECT_FALSE(cooling.emojiRecorded);
    EXPECT_FALSE(cooling.messageID);
    EXPECT_EQ(cooling.emojiCooldownUntil, recorded.emojiCooldownUntil) << "the running cooldown's end";
    EXPECT_TRUE(sendingEmoji(bea(), friendship).result().emojiRecorded)
        << "each sender has a cooldown of their own";

    for (const qint64 cooldown : {qint64(0), qint64(3601)}) {
        const auto refused = sendingEmoji(ada(), friendship, cooldown).failure<BackendError>();
        ASSERT_TRUE(refused) << cooldown;
        EXPECT_EQ(refused->status(), 400);
    }
    advance(std::chrono::seconds(61));
    EXPECT_TRUE(sendingEmoji(ada(), friendship).result().emojiRecorded);

    const auto messages =
        bea().run<std::vector<PlumoraFriendMessage>>([&](auto& service, TaskContext context) {
            return service.listFriendMessages(context, friendship, std::nullopt);
        });
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].kind, PlumoraFriendMessageKind::emojiDelivery);
    EXPECT_EQ(messages[0].metadata.emojiID, PlumoraFriendEmojiCatalog::all().front().id);
    EXPECT_EQ(messages[0].metadata.senderCompanionName, QStringLiteral("Tibbo"));
}

TEST_F(FriendsRules, AnUnansweredRequestLapsesAfterThirtyDays)
{
    bea().friendID();
    const PlumoraFriendsSendResult sent = sending(ada(), bea().userId).result();
    advance(std::chrono::hours(24 * 30));
    EXPECT_TRUE(requestsOf(bea(), Direction::inbound).empty());
    auto late = bea().call<QUuid>([&](auto& service, TaskContext context) {
        return service.acceptFriendRequest(context, sent.requestID);
    });
    const auto refusal = late.failure<FriendsError>();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->requestError(), RequestError::requestExpired);
    EXPECT_EQ(sending(ada(), bea().userId).result().state, PlumoraFriendRequestState::pending)
        << "a lapsed request does not block a new one";
}

TEST_F(FriendsRules, ARemovedFriendshipIsGoneForBoth)
{
    const QUuid friendship = befriendAdaAndBea();
    bea().run<bool>([&](auto& service, TaskContext context) -> QCoro::Task<bool> {
        co_await service.removeFriendship(context, friendship);
        co_return true;
    });
    EXPECT_TRUE(friendshipsOf(ada()).empty());
    EXPECT_TRUE(friendshipsOf(bea()).empty());
}

TEST_F(FriendsRules, TheFriendsTablesAreNotExposed)
{
    befriendAdaAndBea();
    for (const char* table : {"friend_requests", "friendships", "friend_messages"}) {
        const auto refused = backendFailureOf(ada().client->select(QString::fromLatin1(table), {}));
        ASSERT_TRUE(refused) << table;
        EXPECT_EQ(refused->status(), 404) << table;
    }
}

TEST_F(FriendsRules, AnAccentedDisplayNameGetsAnIdThatParses)
{
    backend.addUser(QStringLiteral("zoe@example.com"), QStringLiteral("zoe password"),
                    Json{{"display_name", "Zo\u00EB Ng"}});
    FriendsPerson zoe(backend, network, clock, &diagnostics, QStringLiteral("zoe@example.com"),
                      QStringLiteral("zoe password"));
    const QString id = zoe.friendID();
    const auto parsed = PlumoraV1FriendsContract::parseUserID(id);
    ASSERT_TRUE(parsed) << id.toStdString();
    EXPECT_EQ(parsed->username, QStringLiteral("zoeng"));
    EXPECT_EQ(zoe.friendID(), id) << "an assigned ID is kept";
}

} // namespace
} // namespace plumora::testing
