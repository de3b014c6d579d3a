#include "FakeFriendsService.h"
#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace friend_parts {

using Sender = PlumoraMenuDirectChatMessage::Sender;
using Availability = PlumoraMenuFriendAvailability;

const QDateTime kNow = QDateTime(QDate(2026, 5, 3), QTime(10, 0), Qt::UTC);

PlumoraUserProfile signedIn(const QString& id)
{
    return {.id = id, .displayName = QStringLiteral("Ada"), .isAuthenticated = true};
}

PlumoraHostedFriendship friendship(int n, const QString& name, std::optional<QDateTime> emojiCooldown = {})
{
    return {
        .friendshipID = QUuid(QStringLiteral("f0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))),
        .otherUserID = QUuid(QStringLiteral("a0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))),
        .otherUsername = name,
        .otherDiscriminator = n,
        .otherDisplayName = name,
        .emojiCooldownUntil = emojiCooldown};
}

PlumoraMenuDirectChatMessage fromFriend(const QString& body, int secondsAfterNow)
{
    return {.id = QUuid::createUuid(),
            .payload = PlumoraMenuDirectChatPayload::fromBody(body),
            .sentAt = kNow.addSecs(secondsAfterNow),
            .sender = Sender::friendUser};
}

// The roster and the transcripts over a scripted friends service, for one signed-in user.
class FriendParts : public VirtualClockTest
{
protected:
    FriendParts()
        : access(signedIn(QStringLiteral("USER-A")), false, kNow),
          transcripts({.access = access, .defaults = *defaults, .selection = selection}),
          roster({.clock = clock,
                  .access = access,
                  .service = service,
                  .transcripts = transcripts,
                  .selection = selection,
                  .generation = generation})
    {
        clock.setWallTime(kNow);
    }

    // Runs the roster's reload through its answer.
    void reloadRoster()
    {
        roster.refreshFriendships();
        advance(service.latency);
    }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    FakeFriendsService service;
    FriendsUserGeneration generation;
    AccessModel access;
    FriendChatSelection selection;
    FriendTranscripts transcripts;
    FriendRoster roster;
};

TEST_F(FriendParts, SnapshotKeepsPendingRowsFirstThenTheBackendsOrderThenUnlistedLocalAccepts)
{
    const PlumoraMenuFriend pending{.id = QStringLiteral("pend#0001"), .availability = Availability::pending};
    const PlumoraMenuFriend acceptedLocally{.id = QStringLiteral("zed#0009"),
                                            .availability = Availability::online,
                                            .hostedRequestID = QUuid::createUuid(),
                                            .hostedUserUUID = QUuid::createUuid()};
    const PlumoraMenuFriend acceptedAndListed{.id = QStringLiteral("bo#0002"),
                                              .availability = Availability::online,
                                              .hostedRequestID = QUuid::createUuid()};
    roster.setMenuFriends({acceptedLocally, pending, acceptedAndListed});
    service.friendships = [] {
        return std::vector{friendship(3, QStringLiteral("Cy")), friendship(2, QStringLiteral("Bo"))};
    };
    reloadRoster();

    QStringList order;
    for (const auto& row : roster.menuFriends())
        order.append(row.id);
    EXPECT_EQ(order, (QStringList{"pend#0001", "cy#0003", "bo#0002", "zed#0009"}));
    EXPECT_TRUE(roster.hasLoadedRoster());
    EXPECT_EQ(roster.acceptedFriendCount(), 3);
}

TEST_F(FriendParts, FriendshipWithoutNameGetsTheUnknownForm)
{
    PlumoraHostedFriendship nameless = friendship(4, QStringLiteral("x"));
    nameless.otherUsername.reset();
    nameless.otherDisplayName.reset();
    const PlumoraMenuFriend row = roster.friendRow(nameless);
    EXPECT_EQ(row.id, QStringLiteral("unknown:A0000000-0000-4000-8000-000000000004"));
    EXPECT_EQ(row.userID, QStringLiteral("unknown"));
    EXPECT_EQ(row.displayName, QStringLiteral("Unknown friend"));
    EXPECT_EQ(row.availability, Availability::offline);
}

TEST_F(FriendParts, ASupersededReloadNeverApplies)
{
    service.friendships = [] { return std::vector{friendship(1, QStringLiteral("Old"))}; };
    roster.refreshFriendships();
    advance(service.latency / 2);
    service.friendships = [] { return std::vector{friendship(2, QStringLiteral("New"))}; };
    roster.refreshFriendships();
    advance(service.latency * 2);
    ASSERT_EQ(roster.menuFriends().size(), 1);
    EXPECT_EQ(roster.menuFriends().first().id, QStringLiteral("new#0002"));
}

TEST_F(FriendParts, AnAnswerForThePreviousUserIsDropped)
{
    service.friendships = [] { return std::vector{friendship(1, QStringLiteral("Old"))}; };
    roster.refreshFriendships();
    generation.counter.advance();
    advance(service.latency);
    EXPECT_TRUE(roster.menuFriends().isEmpty());
    EXPECT_FALSE(roster.hasLoadedRoster());
}

TEST_F(FriendParts, AGuestNeverLoadsARoster)
{
    access.setUserProfile({});
    roster.refreshFriendships();
    advance(service.latency);
    EXPECT_EQ(service.listFriendshipsCalls, 0);
}

TEST_F(FriendParts, EmojiCooldownKeepsTheLaterEndAndDropsEndedOnes)
{
    service.friendships = [] {
        return std::vector{friendship(1, QStringLiteral("A"), kNow.addSecs(5 * 60)),
                           friendship(2, QStringLiteral("B"), kNow.addSecs(7 * 60)),
                           friendship(3, QStringLiteral("C"), kNow)};
    };
    reloadRoster();
    service.friendships = [] {
        return std::vector{friendship(1, QStringLiteral("A"), kNow.addSecs(6 * 60)),
                           friendship(2, QStringLiteral("B"), kNow.addSecs(5 * 60)),
                           friendship(3, QStringLiteral("C"), kNow)};
    };
    reloadRoster();
    const auto& cooldowns = roster.friendEmojiCooldowns();
    EXPECT_EQ(cooldowns.value(QStringLiteral("a#0001")), kNow.addSecs(6 * 60)) << "a later remote end wins";
    EXPECT_EQ(cooldowns.value(QStringLiteral("b#0002")), kNow.addSecs(7 * 60)) << "a later local end is kept";
    EXPECT_FALSE(cooldowns.contains(QStringLiteral("c#0003"))) << "an end at or before now is dropped";
}

TEST_F(FriendParts, ADepartedFriendLosesTranscriptCursorAndOpenChat)
{
    service.friendships = [] {
        return std::vector{friendship(1, QStringLiteral("A")), friendship(2, QStringLiteral("B"))};
    };
    reloadRoster();
    selection.setSelectedFriendChatID(QStringLiteral("b#0002"));
    selection.setFriendChatDraft(QStringLiteral("half a thought"));
    selection.setPanelShowsFriendsTab(true);
    transcripts.appendFriendMessage(fromFriend(QStringLiteral("hi"), 1), QStringLiteral("b#0002"));
    transcripts.appendFriendMessage(fromFriend(QStringLiteral("hey"), 1), QStringLiteral("a#0001"));
    ASSERT_TRUE(transcripts.friendMessageReadCursorByFriendID().contains(QStringLiteral("b#0002")));
    ASSERT_TRUE(defaults->json(UserStateKeys::friendMessageReadCursors));

    service.friendships = [] { return std::vector{friendship(1, QStringLiteral("A"))}; };
    reloadRoster();
    EXPECT_FALSE(transcripts.friendMessageHistoryByUserID().contains(QStringLiteral("b#0002")));
    EXPECT_TRUE(transcripts.friendMessageReadCursorByFriendID().empty());
    EXPECT_FALSE(defaults->json(UserStateKeys::friendMessageReadCursors))
        << "the last cursor's removal is stored";
    EXPECT_EQ(selection.selectedFriendChatID(), std::nullopt);
    EXPECT_TRUE(selection.friendChatDraft().isEmpty());
    EXPECT_EQ(transcripts.friendUnreadMessageCountByUserID().value(QStringLiteral("a#0001")), 1);
}

// A start, a change of user or a request list arriving first reconciles a roster that has not
// loaded: the read marks stored for friends it does not list yet stay, stored as they were.
TEST_F(FriendParts, StoredReadMarksOutliveARosterThatHasNotLoaded)
{
    service.friendships = [] { return std::vector{friendship(1, QStringLiteral("A"))}; };
    reloadRoster();
    selection.setSelectedFriendChatID(QStringLiteral("a#0001"));
    selection.setPanelShowsFriendsTab(true);
    transcripts.appendFriendMessage(fromFriend(QStringLiteral("hi"), 1), QStringLiteral("a#0001"));
    const auto stored = defaults->json(UserStateKeys::friendMessageReadCursors);
    ASSERT_TRUE(stored);
    selection.clear();

    // As at the next start: the user's stored marks, and no roster yet.
    roster.reset({});
    transcripts.reset({},
                      FriendTranscripts::loadFriendMessageReadCursors(*defaults, QStringLiteral("USER-A")));
    roster.reconcileFriendsTransientStateAfterRosterUpdate();
    roster.setMenuFriends({{.id = QStringLiteral("p#0009"), .availability = Availability::pending}});
    roster.reconcileFriendsTransientStateAfterRosterUpdate();
    EXPECT_TRUE(transcripts.friendMessageReadCursorByFriendID().contains(QStringLiteral("a#0001")));
    EXPECT_EQ(defaults->json(UserStateKeys::friendMessageReadCursors), stored) << "the stored marks changed";

    reloadRoster();
    EXPECT_TRUE(transcripts.friendMessageReadCursorByFriendID().contains(QStringLiteral("a#0001")))
        << "the loaded roster still lists the friend";
    service.friendships = [] { return std::vector<PlumoraHostedFriendship>{}; };
    reloadRoster();
    EXPECT_TRUE(transcripts.friendMessageReadCursorByFriendID().empty()) << "a departed friend's mark stays";
}

TEST_F(FriendParts, PresenceNeverChangesAPendingRow)
{
    const QUuid user = QUuid::createUuid();
    roster.setMenuFriends(
        {{.id = QStringLiteral("p"), .availability = Availability::pending, .hostedUserUUID = user},
         {.id = QStringLiteral("f"), .availability = Availability::offline, .hostedUserUUID = user}});
    roster.applyPresence(user, true);
    EXPECT_EQ(roster.menuFriends()[0].availability, Availability::pending);
    EXPECT_EQ(roster.menuFriends()[1].availability, Availability::online);
    EXPECT_TRUE(roster.hostedFriendPresenceByUserUUID().value(user));
}

TEST_F(FriendParts, CursorsMoveOnlyWhileTheChatIsActivelyVisible)
{
    const QString maren = QStringLiteral("maren#0001");
    roster.setMenuFriends({{.id = maren, .availability = Availability::online}});
    selection.setSelectedFriendChatID(maren);
    transcripts.appendFriendMessage(fromFriend(QStringLiteral("one"), 1), maren);
    EXPECT_EQ(transcripts.friendUnreadMessageCountByUserID().value(maren), 1) << "selected but not on screen";
    EXPECT_TRUE(transcripts.friendMessageReadCursorByFriendID().empty());

    selection.setExpandedDesktopChatFriendID(maren);
    transcripts.reconcileFriendTranscriptState(maren);
    EXPECT_FALSE(transcripts.friendUnreadMessageCountByUserID().contains(maren)) << "no zero entries";
    transcripts.appendFriendMessage(fromFriend(QStringLiteral("two"), 2), maren);
    EXPECT_FALSE(transcripts.friendUnreadMessageCountByUserID().contains(maren));
    EXPECT_EQ(transcripts.totalFriendUnreadMessageCount(), 0);

    // A second reader of the same stores finds the cursor of the newest message.
    const auto stored = FriendTranscripts::loadFriendMessageReadCursors(*defaults, QStringLiteral("USER-A"));
    ASSERT_TRUE(stored.contains(maren));
    EXPECT_EQ(stored.at(maren).sentAt, ReferenceDate(kNow.addSecs(2)));
    EXPECT_TRUE(FriendTranscripts::loadFriendMessageReadCursors(*defaults, std::nullopt).empty());
}

TEST_F(FriendParts, AGuestNeverStoresCursors)
{
    access.setUserProfile({});
    const QString maren = QStringLiteral("maren#0001");
    selection.setSelectedFriendChatID(maren);
    selection.setPanelShowsFriendsTab(true);
    transcripts.appendFriendMessage(fromFriend(QStringLiteral("one"), 1), maren);
    EXPECT_FALSE(defaults->json(UserStateKeys::friendMessageReadCursors));
}

TEST_F(FriendParts, EditsFindTheirMessageWhenTheyRun)
{
    const QString friendID = QStringLiteral("f");
    const PlumoraMenuDirectChatMessage twice = fromFriend(QStringLiteral("x"), 1);
    transcripts.appendFriendMessage(twice, friendID);
    transcripts.appendFriendMessage(twice, friendID);
    EXPECT_EQ(transcripts.friendMessageHistory(friendID).size(), 2) << "append does not look for the ID";
    transcripts.removeFriendMessage(twice.id, friendID);
    EXPECT_TRUE(transcripts.friendMessageHistory(friendID).isEmpty()) << "every copy goes";

    transcripts.replaceFriendMessageID(twice.id, QUuid::createUuid(), friendID);
    EXPECT_TRUE(transcripts.friendMessageHistory(friendID).isEmpty())
        << "a re-key of a gone message does nothing";
}

struct LabelCase
{
    double remaining;
    const char* gift;
    const char* emoji;
};

TEST(FriendCooldownLabels, RoundUpAndNeverShowLessThanZero)
{
    const LabelCase cases[] = {
        {-3, "0s", "0s"},
        {0, "0s", "0s"},
        {44.2, "45s", "45s"},
        {59, "59s", "59s"},
        {60, "1m 0s", "1m 0s"},
        {119.5, "2m 0s", "2m 0s"},
        {3599, "59m 59s", "59m 59s"},
        {3600, "1h 0m", "60m 0s"},
        {7325, "2h 2m", "122m 5s"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.remaining);
        EXPECT_EQ(FriendRoster::friendGiftCooldownLabel(c.remaining), QString::fromUtf8(c.gift));
        EXPECT_EQ(FriendRoster::friendEmojiCooldownLabel(c.remaining), QString::fromUtf8(c.emoji));
    }
}

} // namespace friend_parts
} // namespace plumora::testing
