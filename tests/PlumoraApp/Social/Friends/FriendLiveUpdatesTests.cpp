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
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QTemporaryDir>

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
    PlumoraFriendLiveUpdate online(const PlumoraHostedFriendship& of, bool isOnline)
    {
        return PlumoraFriendLiveUpdate::Presence{of.friendshipID, of.otherUserID, isOnline};
    }
    Availability availability(const QString& id) const { return roster.row(id)->availability; }

    const PlumoraHostedFriendship maren = friendship(1, QStringLiteral("Maren"));
    const PlumoraHostedFriendship tove = friendship(2, QStringLiteral("Tove"));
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
    push(byUser);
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
    push(again);
    ASSERT_EQ(transcripts.friendMessageHistory(toveID).size(), 1);
    EXPECT_EQ(std::get<PlumoraMenuDirectChatPayload::EmojiDelivery>(
                  transcripts.friendMessageHistory(toveID).first().payload.value)
                  .companionName,
              QStringLiteral("Pip the Second"));
    EXPECT_EQ(transcripts.friendUnreadMessageCountByUserID().value(toveID), 1);

    // An earlier one sorts before it.
    push(emojiFrom(tove, 1));
    EXPECT_EQ(transcripts.friendMessageHistory(toveID).last().id, byUser.messageID);

    // Maren's chat on screen: her emoji is read as it lands.
    selection.setSelectedFriendChatID(marenID);
    selection.setPanelShowsFriendsTab(true);
    push(emojiFrom(maren, 4));
    EXPECT_EQ(transcripts.friendMessageHistory(marenID).size(), 1);
    EXPECT_FALSE(transcripts.friendUnreadMessageCountByUserID().contains(marenID));

    // Somebody the roster does not hold: nothing anywhere.
    push(emojiFrom(friendship(9, QStringLiteral("Stranger")), 5));
    EXPECT_EQ(transcripts.friendMessageHistoryByUserID().size(), 2);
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
