#include "FakeFriendsService.h"
#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendLiveUpdates.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace friend_live {

using Availability = PlumoraMenuFriendAvailability;
using Sender = PlumoraMenuDirectChatMessage::Sender;

const QDateTime kNow = QDateTime(QDate(2026, 5, 3), QTime(10, 0), Qt::UTC);

PlumoraHostedFriendship friendship(int n, const QString& name)
{
    return {
        .friendshipID = QUuid(QStringLiteral("f0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))),
        .otherUserID = QUuid(QStringLiteral("a0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))),
        .otherUsername = name,
        .otherDiscriminator = n,
        .otherDisplayName = name};
}

PlumoraFriendLiveEmojiDelivery emojiFrom(const PlumoraHostedFriendship& from, int secondsAfterNow,
                                         const QString& companion = QStringLiteral("Pip"))
{
    return {.friendshipID = from.friendshipID,
            .friendUserID = from.otherUserID,
            .messageID = QUuid::createUuid(),
            .createdAt = kNow.addSecs(secondsAfterNow),
            .senderCompanionID = QStringLiteral("pip"),
            .senderCompanionName = companion,
            .emoji = PlumoraFriendEmojiCatalog::all().front()};
}

class EventsHeard final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>&) override
    {
        messages.append(category + QLatin1Char('/') + message);
    }
    QStringList messages;
};

// The roster, the transcripts and the live runtime over a scripted friends service, for one
// signed-in user; every roster snapshot keeps the runtime on its friendships.
class FriendLive : public VirtualClockTest
{
protected:
    FriendLive()
        : access(
              {.id = QStringLiteral("USER-A"), .displayName = QStringLiteral("Ada"), .isAuthenticated = true},
              false, kNow)
    {
        clock.setWallTime(kNow);
        QObject::connect(&roster, &FriendRoster::friendshipsSnapshotApplied, &live,
                         [this](const auto& friendships) { live.ensureHostedFriendRuntime(friendships); });
        service.messages = [this](const FakeFriendsService::MessageFetch& fetch) {
            std::vector<PlumoraFriendMessage> answer;
            for (const PlumoraFriendMessage& message : stored)
                if (message.friendshipID == fetch.friendship &&
                    (!fetch.since || message.createdAt >= *fetch.since))
                    answer.push_back(message);
            return answer;
        };
    }

    void list(std::vector<PlumoraHostedFriendship> friendships)
    {
        service.friendships = [friendships] { return friendships; };
        roster.refreshFriendships();
        advance(service.latency);
        // The runtime's start answers after as long again.
        advance(service.latency);
    }
    void push(PlumoraFriendLiveUpdate update)
    {
        const auto feed = service.liveFeed.lock();
        ASSERT_TRUE(feed) << "no runtime is read";
        feed->push(std::move(update));
        advance(seconds(0.001));
    }
    // What the backend keeps of a delivery its sender recorded.
    static PlumoraFriendMessage storedMessage(const PlumoraFriendLiveEmojiDelivery& delivery)
    {
        return {.messageID = delivery.messageID,
                .friendshipID = delivery.friendshipID,
                .senderID = delivery.friendUserID,
                .body = delivery.emoji.symbol,
                .kind = PlumoraFriendMessageKind::emojiDelivery,
                .metadata = {.emojiID = delivery.emoji.id,
                             .senderCompanionID = delivery.senderCompanionID,
                             .senderCompanionName = delivery.senderCompanionName},
                .createdAt = delivery.createdAt};
    }
    void store(const PlumoraFriendMessage& message)
    {
        std::erase_if(stored,
                      [&](const PlumoraFriendMessage& kept) { return kept.messageID == message.messageID; });
        stored.push_back(message);
    }
    // A delivery the backend recorded, broadcast and then looked up by the receiver.
    void deliver(const PlumoraFriendLiveEmojiDelivery& delivery)
    {
        store(storedMessage(delivery));
        push(delivery);
        advance(service.latency);
    }
    PlumoraFriendLiveUpdate online(const PlumoraHostedFriendship& of, bool isOnline)
    {
        return PlumoraFriendLiveUpdate::Presence{of.friendshipID, of.otherUserID, isOnline};
    }
    Availability availability(const QString& id) const { return roster.row(id)->availability; }

    const PlumoraHostedFriendship maren = friendship(1, QStringLiteral("Maren"));
    const PlumoraHostedFriendship tove = friendship(2, QStringLiteral("Tove"));
    std::vector<PlumoraFriendMessage> stored;
    QTemporaryDir home;
    EventsHeard heard;
    PlumoraDiagnosticsStore diagnostics{AppPaths::underRoot(home.path()), &heard};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    FakeFriendsService service;
    FriendsUserGeneration generation;
    AccessModel access;
    FriendChatSelection selection;
    FriendTranscripts transcripts{{.access = access, .defaults = *defaults, .selection = selection}};
    FriendRoster roster{{.clock = clock,
                         .access = access,
                         .service = service,
                         .transcripts = transcripts,
                         .selection = selection,
                         .generation = generation}};
    FriendLiveUpdates live{{.clock = clock,
                            .access = access,
                            .service = service,
                            .roster = roster,
                            .transcripts = transcripts,
                            .generation = generation,
                            .diagnostics = &diagnostics}};
};

TEST_F(FriendLive, TheRuntimeFollowsTheFriendshipsOfEachSnapshot)
{
    list({maren, tove});
    ASSERT_EQ(service.runtimeStarts.size(), 1u);
    EXPECT_EQ(service.runtimeStarts[0].size(), 2u);
    push(online(maren, true));
    const std::weak_ptr<FriendLiveFeed> first = service.liveFeed;

    list({tove, maren});
    EXPECT_EQ(service.runtimeStarts.size(), 1u) << "the same friendships keep the running runtime";
    EXPECT_EQ(availability(QStringLiteral("maren#0001")), Availability::online) << "and their presence";

    list({maren});
    ASSERT_EQ(service.runtimeStarts.size(), 2u) << "one friendship fewer starts it again";
    EXPECT_TRUE(first.expired()) << "the old stream was let go";
    EXPECT_EQ(live.hostedFriendLiveRuntimeFriendshipIDs(), QSet<QUuid>{maren.friendshipID});
    EXPECT_EQ(availability(QStringLiteral("maren#0001")), Availability::online)
        << "a restart keeps the presence known";

    const int stopsBefore = service.runtimeStops;
    list({});
    EXPECT_EQ(service.runtimeStops, stopsBefore + 1) << "an empty listing stops the backend's runtime";
    EXPECT_TRUE(roster.hostedFriendPresenceByUserUUID().isEmpty());
    EXPECT_TRUE(live.hostedFriendLiveRuntimeFriendshipIDs().isEmpty());
    EXPECT_TRUE(service.liveFeed.expired());
    list({});
    EXPECT_EQ(service.runtimeStops, stopsBefore + 2) << "each empty listing stops it again";

    list({maren});
    EXPECT_EQ(service.runtimeStarts.size(), 3u);
}

TEST_F(FriendLive, AFailedOrEndedRuntimeStartsAgainAtTheNextSnapshot)
{
    service.failRuntimeStart = true;
    list({maren});
    EXPECT_EQ(heard.messages.count(QStringLiteral("friends/friend_runtime_stream_failed")), 1);
    EXPECT_FALSE(live.runtimeRunning());

    service.failRuntimeStart = false;
    list({maren});
    ASSERT_EQ(service.runtimeStarts.size(), 2u) << "a failed start is retried for the same friendships";
    ASSERT_TRUE(live.runtimeRunning());

    service.liveFeed.lock()->finish();
    advance(seconds(0.001));
    EXPECT_FALSE(live.runtimeRunning());
    list({maren});
    EXPECT_EQ(service.runtimeStarts.size(), 3u) << "so is one whose stream ended";
    EXPECT_EQ(heard.messages.count(QStringLiteral("friends/friend_runtime_stream_failed")), 1);
}

TEST_F(FriendLive, PresenceReachesTheFriendsRowsAndIsKeptForFriendsListedLater)
{
    const QUuid pendingUser = QUuid::createUuid();
    roster.setMenuFriends({{.id = QStringLiteral("ren#0003"),
                            .availability = Availability::pending,
                            .hostedUserUUID = pendingUser}});
    list({maren});
    push(online(maren, true));
    EXPECT_EQ(availability(QStringLiteral("maren#0001")), Availability::online);
    push(PlumoraFriendLiveUpdate::Presence{QUuid(), pendingUser, true});
    EXPECT_EQ(availability(QStringLiteral("ren#0003")), Availability::pending)
        << "a pending row stays pending";
    EXPECT_TRUE(roster.hostedFriendPresenceByUserUUID().value(pendingUser)) << "the map still learns it";

    // Tove is on line before her friendship is listed.
    push(online(tove, true));
    EXPECT_FALSE(roster.row(QStringLiteral("tove#0002")));
    list({maren, tove});
    EXPECT_EQ(availability(QStringLiteral("tove#0002")), Availability::online);

    push(online(maren, false));
    EXPECT_EQ(availability(QStringLiteral("maren#0001")), Availability::offline);
}

TEST_F(FriendLive, AnEmojiIsMergedIntoItsFriendsTranscriptOnce)
{
    list({maren, tove});
    const QString marenID = QStringLiteral("maren#0001");
    const QString toveID = QStringLiteral("tove#0002");

    // Matched by the friend's user when the friendship is not the row's.
    PlumoraFriendLiveEmojiDelivery byUser = emojiFrom(tove, 3);
    byUser.friendshipID = QUuid::createUuid();
    deliver(byUser);
    ASSERT_EQ(transcripts.friendMessageHistory(toveID).size(), 1);
    const PlumoraMenuDirectChatMessage merged = transcripts.friendMessageHistory(toveID).first();
    EXPECT_EQ(merged.id, byUser.messageID);
    EXPECT_EQ(merged.sentAt, byUser.createdAt);
    EXPECT_EQ(merged.sender, Sender::friendUser);
    EXPECT_EQ(merged.payload,
              (PlumoraMenuDirectChatPayload::EmojiDelivery{QStringLiteral("Pip"), byUser.emoji}));
    EXPECT_EQ(transcripts.friendUnreadMessageCountByUserID().value(toveID), 1) << "the chat is closed";

    // The same delivery again, as a fetch would bring it too: one line, the later copy's.
    PlumoraFriendLiveEmojiDelivery again = byUser;
    again.senderCompanionName = QStringLiteral("Pip the Second");
    deliver(again);
    ASSERT_EQ(transcripts.friendMessageHistory(toveID).size(), 1);
    EXPECT_EQ(std::get<PlumoraMenuDirectChatPayload::EmojiDelivery>(
                  transcripts.friendMessageHistory(toveID).first().payload.value)
                  .companionName,
              QStringLiteral("Pip the Second"));
    EXPECT_EQ(transcripts.friendUnreadMessageCountByUserID().value(toveID), 1);

    // An earlier one sorts before it.
    deliver(emojiFrom(tove, 1));
    EXPECT_EQ(transcripts.friendMessageHistory(toveID).last().id, byUser.messageID);

    // Maren's chat on screen: her emoji is read as it lands.
    selection.setSelectedFriendChatID(marenID);
    selection.setPanelShowsFriendsTab(true);
    deliver(emojiFrom(maren, 4));
    EXPECT_EQ(transcripts.friendMessageHistory(marenID).size(), 1);
    EXPECT_FALSE(transcripts.friendUnreadMessageCountByUserID().contains(marenID));

    // Somebody the roster does not hold: nothing anywhere.
    deliver(emojiFrom(friendship(9, QStringLiteral("Stranger")), 5));
    EXPECT_EQ(transcripts.friendMessageHistoryByUserID().size(), 2);
}

TEST_F(FriendLive, OnlyAnEmojiTheBackendStoredFromThatFriendIsShown)
{
    list({maren});
    const QString marenID = QStringLiteral("maren#0001");
    const PlumoraFriendEmoji other = PlumoraFriendEmojiCatalog::all().back();

    struct Case
    {
        const char* what;
        std::function<void(PlumoraFriendMessage&)> storedAs; // nullptr: nothing stored
    };
    const std::vector<Case> refused = {
        {"a broadcast with nothing stored", nullptr},
        {"a stored text message", [](PlumoraFriendMessage& m) { m.kind = PlumoraFriendMessageKind::text; }},
        {"an emoji stored from somebody else",
         [](PlumoraFriendMessage& m) { m.senderID = QUuid::createUuid(); }},
        {"an emoji of another friendship",
         [](PlumoraFriendMessage& m) { m.friendshipID = QUuid::createUuid(); }},
        {"an emoji the catalogue does not hold",
         [](PlumoraFriendMessage& m) {
             m.metadata.emojiID = QStringLiteral("no-such-emoji");
             m.body = QStringLiteral("~");
         }},
    };
    for (const Case& c : refused) {
        const PlumoraFriendLiveEmojiDelivery delivery = emojiFrom(maren, 2);
        if (c.storedAs) {
            PlumoraFriendMessage message = storedMessage(delivery);
            c.storedAs(message);
            store(message);
        }
        push(delivery);
        advance(service.latency);
        EXPECT_TRUE(transcripts.friendMessageHistory(marenID).isEmpty()) << c.what;
    }
    EXPECT_EQ(heard.messages.count(QStringLiteral("friends/friend_emoji_not_recorded")), int(refused.size()));

    // The broadcast names another emoji and companion than the stored message: the stored ones show.
    PlumoraFriendLiveEmojiDelivery forged = emojiFrom(maren, 3);
    store(storedMessage(forged));
    forged.emoji = other;
    forged.senderCompanionName = QStringLiteral("Impostor");
    push(forged);
    advance(service.latency);
    ASSERT_EQ(transcripts.friendMessageHistory(marenID).size(), 1);
    EXPECT_EQ(transcripts.friendMessageHistory(marenID).first().payload,
              (PlumoraMenuDirectChatPayload::EmojiDelivery{QStringLiteral("Pip"),
                                                           PlumoraFriendEmojiCatalog::all().front()}));

    // A lookup that fails shows nothing and says why.
    service.messages = [](const FakeFriendsService::MessageFetch&) -> std::vector<PlumoraFriendMessage> {
        throw std::runtime_error("connection reset");
    };
    push(emojiFrom(maren, 4));
    advance(service.latency);
    EXPECT_EQ(transcripts.friendMessageHistory(marenID).size(), 1);
    EXPECT_EQ(heard.messages.count(QStringLiteral("friends/friend_emoji_unverified")), 1);
    EXPECT_TRUE(live.runtimeRunning()) << "the stream goes on";
}

TEST_F(FriendLive, AClaimHeardAfterADeliveryIsHandledAfterIt)
{
    list({maren});
    QStringList order;
    QObject::connect(
        &live, &FriendLiveUpdates::friendEmojiDeliveryMerged,
        [&](const auto&, const QString&, const QString&) { order << QStringLiteral("delivery"); });
    QObject::connect(&live, &FriendLiveUpdates::friendEmojiClaimHeard,
                     [&](const auto&) { order << QStringLiteral("claim"); });
    const PlumoraFriendLiveEmojiDelivery delivery = emojiFrom(maren, 2);
    store(storedMessage(delivery));
    const auto feed = service.liveFeed.lock();
    ASSERT_TRUE(feed);
    // Another instance's claim arrives while this one is still looking the delivery up.
    feed->push(delivery);
    feed->push(PlumoraFriendLiveEmojiClaim{.friendshipID = maren.friendshipID,
                                           .messageID = delivery.messageID,
                                           .claimantSessionID = QUuid::createUuid(),
                                           .priority = 1});
    advance(service.latency + seconds(0.001));
    EXPECT_EQ(order, (QStringList{QStringLiteral("delivery"), QStringLiteral("claim")}));
}

TEST_F(FriendLive, AResetLetsGoOfTheStreamAndAGuestRunsNone)
{
    list({maren});
    ASSERT_FALSE(service.liveFeed.expired());
    live.reset();
    generation.counter.advance();
    EXPECT_TRUE(service.liveFeed.expired()) << "nothing reads the old stream any more";
    EXPECT_TRUE(live.hostedFriendLiveRuntimeFriendshipIDs().isEmpty());

    // A reset while the backend is still joining: the stream it then hands over is never read.
    service.friendships = [this] { return std::vector{maren}; };
    roster.refreshFriendships();
    advance(service.latency);
    ASSERT_EQ(service.runtimeStarts.size(), 2u);
    live.reset();
    generation.counter.advance();
    advance(service.latency);
    EXPECT_TRUE(service.liveFeed.expired());
    EXPECT_FALSE(live.runtimeRunning());

    access.setUserProfile({});
    live.ensureHostedFriendRuntime({maren});
    EXPECT_EQ(service.runtimeStarts.size(), 2u);
}

} // namespace friend_live
} // namespace plumora::testing
