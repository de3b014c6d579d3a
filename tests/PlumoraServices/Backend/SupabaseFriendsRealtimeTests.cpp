#include "FriendsRealtimeTestSupport.h"

#include <QWebSocket>

namespace plumora::testing {
namespace {

using FriendsPresence = FriendsRealtimeTest;

TEST_F(FriendsPresence, TwoFriendsSeeEachOtherFromTheFirstJoinUntilOneLeaves)
{
    LiveReader adaLive = start(ada());
    ASSERT_EQ(adaLive.updates().size(), 1u);
    EXPECT_EQ(adaLive.updates()[0], PlumoraFriendLiveUpdate(Presence{friendship, bea().userId, false}))
        << "every friend starts off line";

    LiveReader beaLive = start(bea());
    ASSERT_TRUE(beaLive.waitForPresence(friendship, true)) << "Ada was already there when Bea joined";
    EXPECT_EQ(beaLive.updates()[0], PlumoraFriendLiveUpdate(Presence{friendship, ada().userId, false}));
    ASSERT_TRUE(adaLive.waitForPresence(friendship, true));
    EXPECT_EQ(adaLive.updates().back(), PlumoraFriendLiveUpdate(Presence{friendship, bea().userId, true}));

    // Both joined the one private channel named after the friendship, in lower case.
    ASSERT_EQ(hub().joins().size(), 2u);
    for (const LocalRealtimeHub::Join& join : hub().joins()) {
        EXPECT_EQ(join.topic, QStringLiteral("realtime:plumora-friendship:") +
                                  friendship.toString(QUuid::WithoutBraces).toLower());
        EXPECT_TRUE(join.isPrivate);
    }

    bea().service.stopFriendRuntime();
    ASSERT_TRUE(adaLive.waitForPresence(friendship, false));
    EXPECT_TRUE(beaLive.feed->isFinished());
    EXPECT_EQ(hub().activeJoins(topic), 1);
    EXPECT_TRUE(backend.violations().empty());
}

TEST_F(FriendsPresence, AFriendOnTwoDevicesIsOfflineOnlyWhenBothHaveLeft)
{
    LiveReader adaLive = start(ada());
    LiveReader first = start(bea());
    ASSERT_TRUE(adaLive.waitForPresence(friendship, true));

    LiveReader second = start(beaSecondDevice());
    ASSERT_TRUE(waitUntil([&] { return hub().trackedPresences(topic) == 3; }));
    const QUuid afterSecondJoined = serverMarker();
    ASSERT_TRUE(adaLive.waitForClaim(afterSecondJoined));

    first.feed->close(); // the first device's reader stops reading: that runtime ends
    ASSERT_TRUE(waitUntil([&] { return hub().trackedPresences(topic) == 2; }));
    const QUuid afterFirstLeft = serverMarker();
    ASSERT_TRUE(adaLive.waitForClaim(afterFirstLeft));
    EXPECT_EQ(adaLive.all<Presence>().size(), 2u)
        << "neither the second join nor the first leave changed anything";

    beaSecondDevice().service.stopFriendRuntime();
    ASSERT_TRUE(adaLive.waitForPresence(friendship, false));
    EXPECT_EQ(adaLive.all<Presence>().size(), 3u);
}

TEST_F(FriendsPresence, TheUsersOwnOtherDeviceNeverCountsAsTheFriend)
{
    LiveReader beaLive = start(bea());
    LiveReader beaOther = start(beaSecondDevice());
    ASSERT_TRUE(waitUntil([&] { return hub().trackedPresences(topic) == 2; }));
    const QUuid marker = serverMarker();
    ASSERT_TRUE(beaLive.waitForClaim(marker));
    ASSERT_TRUE(beaOther.waitForClaim(marker));
    EXPECT_EQ(beaLive.all<Presence>(), (std::vector<Presence>{{friendship, ada().userId, false}}));
    EXPECT_EQ(beaOther.all<Presence>(), (std::vector<Presence>{{friendship, ada().userId, false}}));
}

// Presence states that do not name the friend: a third user's, and one whose user is no UUID.
// Bea's devices track them by hand, as a laxer hosted policy could let them appear.
TEST_F(FriendsPresence, AThirdUsersOrAMalformedPresenceChangesNothing)
{
    LiveReader adaLive = start(ada());
    const QString name = FriendsLiveWire::channelName(friendship);
    const auto trackBy = [&](RealtimeClient& realtime, Json state) {
        auto channel = realtime.channel(name, RealtimeChannelOptions{.isPrivate = true});
        ServiceCall<void>(clock, [&](TaskContext context) {
            return realtime.subscribe(context, channel);
        }).result();
        realtime.track(channel, std::move(state));
    };
    trackBy(*bea().realtime, FriendsLiveWire::presenceState(QUuid::createUuid()));
    trackBy(*beaSecondDevice().realtime, Json{{"user_id", "not a uuid"}});
    ASSERT_TRUE(waitUntil([&] { return hub().trackedPresences(topic) == 3; }));
    const QUuid marker = serverMarker();
    ASSERT_TRUE(adaLive.waitForClaim(marker));
    EXPECT_EQ(adaLive.all<Presence>(), (std::vector<Presence>{{friendship, bea().userId, false}}));
}

TEST_F(FriendsPresence, AThirdUserCannotJoinTheFriendsChannel)
{
    LiveReader adaLive = start(ada());
    PlumoraHostedFriendship theirs;
    theirs.friendshipID = friendship;
    theirs.otherUserID = ada().userId;
    const auto refused = starting(cy(), {theirs}).failure<RealtimeError>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), RealtimeError::Kind::joinRefused);
    EXPECT_FALSE(cy().service.isRuntimeRunning());
    EXPECT_EQ(hub().activeJoins(topic), 1);
    EXPECT_EQ(hub().trackedPresences(topic), 1);

    // Nor can a public join of the same name listen in.
    auto open = cy().realtime->channel(FriendsLiveWire::channelName(friendship));
    const auto publicJoin = ServiceCall<void>(clock, [&](TaskContext context) {
                                return cy().realtime->subscribe(context, open);
                            }).failure<RealtimeError>();
    ASSERT_TRUE(publicJoin);
    EXPECT_EQ(publicJoin->kind(), RealtimeError::Kind::joinRefused);
    EXPECT_EQ(adaLive.all<Presence>().size(), 1u);
}

using FriendsLiveEmoji = FriendsRealtimeTest;

TEST_F(FriendsLiveEmoji, ARecordedEmojiComesOutOfTheFriendsStreamAndNotTheSendersOwn)
{
    LiveReader adaLive = start(ada());
    LiveReader beaLive = start(bea());
    ASSERT_TRUE(adaLive.waitForPresence(friendship, true));

    const PlumoraFriendEmoji emoji = wave();
    const auto sent = ada().run<PlumoraFriendEmojiDeliveryResult>([&](auto& service, TaskContext context) {
        return service.sendFriendEmojiDelivery(context, friendship, emoji, QStringLiteral("tibbo"),
                                               QStringLiteral("Tib"), 120);
    });
    ASSERT_TRUE(sent.emojiRecorded);
    ASSERT_TRUE(beaLive.waitFor([](const PlumoraFriendLiveUpdate& update) {
        return std::holds_alternative<PlumoraFriendLiveEmojiDelivery>(update.value);
    }));
    const auto deliveries = beaLive.all<PlumoraFriendLiveEmojiDelivery>();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], (PlumoraFriendLiveEmojiDelivery{.friendshipID = friendship,
                                                             .friendUserID = ada().userId,
                                                             .messageID = *sent.messageID,
                                                             .createdAt = *sent.createdAt,
                                                             .senderCompanionID = QStringLiteral("tibbo"),
                                                             .senderCompanionName = QStringLiteral("Tib"),
                                                             .emoji = emoji}));

    // A second send inside the cooldown is not recorded, so nothing is announced.
    const auto cooling = ada().run<PlumoraFriendEmojiDeliveryResult>([&](auto& service, TaskContext context) {
        return service.sendFriendEmojiDelivery(context, friendship, emoji, QStringLiteral("tibbo"),
                                               QStringLiteral("Tib"), 120);
    });
    EXPECT_FALSE(cooling.emojiRecorded);
    const QUuid marker = serverMarker();
    ASSERT_TRUE(beaLive.waitForClaim(marker));
    ASSERT_TRUE(adaLive.waitForClaim(marker));
    EXPECT_EQ(beaLive.all<PlumoraFriendLiveEmojiDelivery>().size(), 1u);
    EXPECT_TRUE(adaLive.all<PlumoraFriendLiveEmojiDelivery>().empty()) << "one's own sends do not come back";
}

TEST_F(FriendsLiveEmoji, WithoutAChannelForTheFriendshipTheDeliveryIsRecordedButNotAnnounced)
{
    LiveReader beaLive = start(bea());
    const auto sent = ada().run<PlumoraFriendEmojiDeliveryResult>([&](auto& service, TaskContext context) {
        return service.sendFriendEmojiDelivery(context, friendship, wave(), QStringLiteral("tibbo"),
                                               QStringLiteral("Tib"), 120);
    });
    EXPECT_TRUE(sent.emojiRecorded);
    ASSERT_TRUE(sent.messageID);
    const QUuid marker = serverMarker();
    ASSERT_TRUE(beaLive.waitForClaim(marker));
    EXPECT_TRUE(beaLive.all<PlumoraFriendLiveEmojiDelivery>().empty());
}

// What another member may broadcast on the channel, and what the runtime makes of it.
struct EnvelopeCase
{
    const char* name;
    // The envelope as sent, changed; `reader` is the user whose runtime reads it.
    std::function<Json(Json envelope, const QUuid& reader)> change;
    bool delivered;
    bool recorded; // "emoji_broadcast_decode_failed"
};

class FriendsLiveEnvelopes : public FriendsRealtimeTest, public ::testing::WithParamInterface<EnvelopeCase>
{
};

TEST_P(FriendsLiveEnvelopes, AreDeliveredDroppedOrRecordedAsTheirContentSays)
{
    const EnvelopeCase& row = GetParam();
    LiveReader beaLive = start(bea());
    FriendsLiveWire::EmojiEnvelope envelope{.friendshipID = friendship,
                                            .senderID = ada().userId,
                                            .messageID = QUuid::createUuid(),
                                            .createdAt = clock.now(),
                                            .emojiID = wave().id,
                                            .emojiSymbol = wave().symbol,
                                            .senderCompanionID = QStringLiteral("tibbo"),
                                            .senderCompanionName = QStringLiteral("Tib")};
    hub().broadcast(topic, QString::fromLatin1(FriendsLiveWire::emojiDeliveryEvent),
                    row.change(envelope.toJson(), bea().userId));
    const QUuid marker = serverMarker();
    ASSERT_TRUE(beaLive.waitForClaim(marker));
    EXPECT_EQ(beaLive.all<PlumoraFriendLiveEmojiDelivery>().size(), row.delivered ? 1u : 0u);
    EXPECT_EQ(realtimeEvents().size(), row.recorded ? 1u : 0u);
    if (row.recorded) {
        EXPECT_EQ(realtimeEvents()[0].message, QStringLiteral("emoji_broadcast_decode_failed"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Friends, FriendsLiveEnvelopes,
    ::testing::Values(
        EnvelopeCase{"AsSent", [](Json envelope, const QUuid&) { return envelope; }, true, false},
        EnvelopeCase{
            "LowerCaseUuidsAreReadToo",
            [](Json envelope, const QUuid&) {
                envelope["sender_id"] =
                    QString::fromStdString(envelope["sender_id"].get<std::string>()).toLower().toStdString();
                return envelope;
            },
            true, false},
        EnvelopeCase{"AnUnknownIdIsFoundBySymbol",
                     [](Json envelope, const QUuid&) {
                         envelope["emoji_id"] = "retired-id";
                         return envelope;
                     },
                     true, false},
        EnvelopeCase{"AnEmojiTheCatalogueLacksIsDroppedSilently",
                     [](Json envelope, const QUuid&) {
                         envelope["emoji_id"] = "retired-id";
                         envelope["emoji_symbol"] = "not an emoji";
                         return envelope;
                     },
                     false, false},
        EnvelopeCase{"FromTheReaderThemselvesIsDroppedSilently",
                     [](Json envelope, const QUuid& reader) {
                         envelope["sender_id"] = FriendsWire::uuidText(reader).toStdString();
                         return envelope;
                     },
                     false, false},
        EnvelopeCase{"OfAnotherFriendshipIsDroppedSilently",
                     [](Json envelope, const QUuid&) {
                         envelope["friendship_id"] =
                             QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
                         return envelope;
                     },
                     false, false},
        EnvelopeCase{"AMissingKeyIsRecorded",
                     [](Json envelope, const QUuid&) {
                         envelope.erase("sender_companion_name");
                         return envelope;
                     },
                     false, true},
        EnvelopeCase{"ATimeWithoutAZoneIsRecorded",
                     [](Json envelope, const QUuid&) {
                         envelope["created_at"] = "2025-01-31T09:05:07.250";
                         return envelope;
                     },
                     false, true},
        EnvelopeCase{"ANonObjectIsRecorded", [](Json, const QUuid&) { return Json("junk"); }, false, true}),
    [](const ::testing::TestParamInfo<EnvelopeCase>& info) { return std::string(info.param.name); });

using FriendsLiveClaims = FriendsRealtimeTest;

TEST_F(FriendsLiveClaims, AClaimReachesTheFriendAndTheUsersOtherDevicesUnchanged)
{
    LiveReader adaLive = start(ada());
    LiveReader beaLive = start(bea());
    LiveReader beaOther = start(beaSecondDevice());
    ASSERT_TRUE(waitUntil([&] { return hub().trackedPresences(topic) == 3; }));

    const QUuid message = QUuid::createUuid();
    const QUuid claimant = QUuid::createUuid();
    publishClaim(bea(), message, 0, claimant);
    const PlumoraFriendLiveEmojiClaim expected{friendship, message, claimant, 0};
    ASSERT_TRUE(adaLive.waitForClaim(message));
    ASSERT_TRUE(beaOther.waitForClaim(message));
    EXPECT_EQ(adaLive.all<PlumoraFriendLiveEmojiClaim>(),
              (std::vector<PlumoraFriendLiveEmojiClaim>{expected}));
    EXPECT_EQ(beaOther.all<PlumoraFriendLiveEmojiClaim>(),
              (std::vector<PlumoraFriendLiveEmojiClaim>{expected}));

    const QUuid marker = serverMarker();
    ASSERT_TRUE(beaLive.waitForClaim(marker));
    EXPECT_EQ(beaLive.all<PlumoraFriendLiveEmojiClaim>().size(), 1u) << "only the marker: no echo of its own";
}

TEST_F(FriendsLiveClaims, AClaimWithoutARunningChannelSendsNothingAndABrokenOneIsRecorded)
{
    LiveReader adaLive = start(ada());
    publishClaim(bea(), QUuid::createUuid()); // Bea runs nothing: a no-op, not a failure

    hub().broadcast(
        topic, QString::fromLatin1(FriendsLiveWire::emojiClaimEvent),
        Json{{"friendship_id", FriendsWire::uuidText(friendship).toStdString()}, {"priority", "high"}});
    const QUuid marker = serverMarker();
    ASSERT_TRUE(adaLive.waitForClaim(marker));
    EXPECT_EQ(adaLive.all<PlumoraFriendLiveEmojiClaim>().size(), 1u);
    ASSERT_EQ(realtimeEvents().size(), 1u);
    EXPECT_EQ(realtimeEvents()[0].message, QStringLiteral("emoji_claim_broadcast_decode_failed"));
}

using FriendsLiveConnection = FriendsRealtimeTest;

TEST_F(FriendsLiveConnection, ADroppedConnectionIsReportedThenRejoinedAndTrackedAgain)
{
    LiveReader adaLive = start(ada());
    LiveReader beaLive = start(bea());
    ASSERT_TRUE(adaLive.waitForPresence(friendship, true));

    backend.stopRealtime();
    ASSERT_TRUE(waitUntil([&] { return !ada().realtime->isConnected() && !bea().realtime->isConnected(); }));
    backend.restartRealtime();
    advance(RealtimeClient::reconnectBackoff().front());
    ASSERT_TRUE(waitUntil([&] {
        return hub().activeJoins(topic) == 2 && hub().trackedPresences(topic) == 2;
    })) << "both rejoined and tracked their presence again";
    EXPECT_TRUE(ada().service.isRuntimeRunning());

    // The channels carry on: a delivery after the rejoin arrives, and a leave is still seen.
    const auto sent = ada().run<PlumoraFriendEmojiDeliveryResult>([&](auto& service, TaskContext context) {
        return service.sendFriendEmojiDelivery(context, friendship, wave(), QStringLiteral("tibbo"),
                                               QStringLiteral("Tib"), 120);
    });
    ASSERT_TRUE(beaLive.waitFor([&](const PlumoraFriendLiveUpdate& update) {
        const auto* delivery = std::get_if<PlumoraFriendLiveEmojiDelivery>(&update.value);
        return delivery && delivery->messageID == sent.messageID;
    }));
    bea().service.stopFriendRuntime();
    ASSERT_TRUE(adaLive.waitForPresence(friendship, false));
    EXPECT_TRUE(backend.violations().empty());
}

TEST_F(FriendsLiveConnection, MalformedFramesAreRefusedAndTheChannelsCarryOn)
{
    LiveReader adaLive = start(ada());
    LiveReader beaLive = start(bea());
    ASSERT_TRUE(adaLive.waitForPresence(friendship, true));

    QWebSocket raw;
    std::vector<Json> answers;
    QObject::connect(&raw, &QWebSocket::textMessageReceived,
                     [&](const QString& text) { answers.push_back(parseJson(text.toUtf8())); });
    raw.open(ada().realtime->socketUrl());
    ASSERT_TRUE(waitUntil([&] { return raw.state() == QAbstractSocket::ConnectedState; }));
    const QString& channelTopic = topic;
    for (const QString& frame :
         {QStringLiteral("not json at all"), QStringLiteral("[1, 2, 3]"), QStringLiteral("{\"event\": 5}"),
          QStringLiteral("{\"topic\": \"%1\", \"event\": \"broadcast\", \"ref\": \"1\", \"payload\": "
                         "{\"type\": \"broadcast\", \"event\": \"friend-emoji-delivery\"}}")
              .arg(channelTopic),
          QStringLiteral("{\"topic\": \"%1\", \"event\": \"presence\", \"ref\": \"2\", \"payload\": "
                         "{\"event\": \"track\", \"payload\": {\"user_id\": \"x\"}}}")
              .arg(channelTopic)})
        raw.sendTextMessage(frame);
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 5; }));
    for (const Json& answer : answers) {
        EXPECT_EQ(answer.value("event", ""), "phx_reply");
        EXPECT_EQ(answer["payload"].value("status", ""), "error") << answer.dump();
    }
    EXPECT_EQ(hub().trackedPresences(topic), 2) << "the stranger's track went nowhere";

    const QUuid message = QUuid::createUuid();
    publishClaim(bea(), message);
    ASSERT_TRUE(adaLive.waitForClaim(message));
    EXPECT_EQ(adaLive.all<Presence>().size(), 2u);
}

} // namespace
} // namespace plumora::testing
