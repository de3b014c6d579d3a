#include "PlumoraApp/Automation/AutomationWaits.h"
#include "PlumoraApp/Automation/FriendsAutomationChecks.h"
#include "PlumoraApp/Automation/SharedMenuAutomationSnapshot.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/FriendsAutomationSteps.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationHarness.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationRuns.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Gifts/FriendGiftSending.h"

namespace plumora {

namespace {
constexpr double kSendTimeout = 4.0;
constexpr double kRepeatTimeout = 2.0;
constexpr Duration kCooldownPoll = std::chrono::milliseconds(40);
} // namespace

QString friendGiftCooldownValue(double remainingSeconds)
{
    return cleanedSnapshotText(FriendRoster::friendGiftCooldownLabel(remainingSeconds));
}

QStringList giftMarkerBodies(const SharedMenuAutomationParts& parts, const QString& friendID,
                             const QString& displayName)
{
    const QString marker =
        PlumoraMenuDirectChatPayload(PlumoraMenuDirectChatPayload::GiftSent{displayName}).body();
    return FriendsAutomationChecks::ownMessageBodiesMatching(
        FriendsAutomationSteps::friendTranscript(parts, friendID), marker);
}

QCoro::Task<> runFriendsGiftCooldownAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const SharedMenuAutomationParts& parts = harness.parts();
    const FriendRoster& roster = parts.roster;
    FriendGiftSending& gifts = parts.giftSending;
    const AppStatusModel& status = parts.status;
    const Clock& clock = parts.clock;

    harness.appendStatus(QStringLiteral("starting"));
    co_await FriendsAutomationSteps::installProfileAndLoadRoster(harness, task, std::nullopt);
    // Each awaited step is named first: GCC 12 mishandles a coroutine call built inside a
    // co_await in a condition.
    auto step1 = harness.presentMenu(task);
    if (!co_await step1)
        co_return;
    const std::optional<PlumoraMenuFriend> chosen =
        co_await FriendsAutomationSteps::selectFriendsTabWithOneFriend(harness, task);
    if (!chosen)
        co_return;
    const QString friendID = chosen->id;
    const QString displayName = chosen->displayName;
    const QString marker =
        PlumoraMenuDirectChatPayload(PlumoraMenuDirectChatPayload::GiftSent{displayName}).body();
    const QString sentStatus = FriendGiftSending::giftSentStatusMessage(displayName);
    const QString blockedPrefix = FriendGiftSending::giftCooldownStatusPrefix(displayName);
    const auto remaining = [&] { return gifts.friendGiftCooldownRemaining(friendID, clock.now()); };
    const auto oneMarker = [&] {
        return giftMarkerBodies(parts, friendID, displayName) == QStringList{marker};
    };
    const auto streakIsOne = [&] {
        const auto row = roster.row(friendID);
        return row && row->giftStreak == 1;
    };

    if (remaining() > 0) {
        harness.fail(QStringLiteral("friend_gift_preexisting_cooldown"));
        co_return;
    }
    if (gifts.friendGiftInFlightIDs().contains(friendID)) {
        harness.fail(QStringLiteral("friend_gift_preexisting_inflight"));
        co_return;
    }

    gifts.sendGiftToFriend(friendID);
    harness.appendEvent(QStringLiteral("friend_gift_send_requested"));
    auto step2 = waitForAutomationCondition(task, kSendTimeout, kCooldownPoll, [&] {
        if (remaining() <= 0)
            return false;
        const auto row = roster.row(friendID);
        if (!row || !row->giftCooldownUntil)
            return false;
        return status.statusMessage() == sentStatus && streakIsOne() && oneMarker();
    });
    if (!co_await step2) {
        harness.fail(QStringLiteral("friend_gift_send_timeout"));
        co_return;
    }
    const double sentRemaining = remaining();
    if (sentRemaining <= 0) {
        harness.fail(QStringLiteral("friend_gift_cooldown_label_missing"));
        co_return;
    }
    if (!FriendsAutomationSteps::keepsFixturePlumoraID(parts)) {
        harness.fail(QStringLiteral("plumora_id_lost_after_gift_send"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friend_gift_sent cooldown=") +
                        friendGiftCooldownValue(sentRemaining));

    gifts.sendGiftToFriend(friendID);
    harness.appendEvent(QStringLiteral("friend_gift_repeat_send_requested"));
    auto step3 = waitForAutomationCondition(task, kRepeatTimeout, kCooldownPoll, [&] {
        return !gifts.friendGiftInFlightIDs().contains(friendID) && remaining() > 0 &&
               status.statusMessage().startsWith(blockedPrefix);
    });
    if (!co_await step3) {
        harness.fail(QStringLiteral("friend_gift_repeat_block_timeout"));
        co_return;
    }
    const double repeatRemaining = remaining();
    if (repeatRemaining <= 0) {
        harness.fail(QStringLiteral("friend_gift_repeat_label_missing"));
        co_return;
    }
    const auto row = roster.row(friendID);
    if (!row) {
        harness.fail(QStringLiteral("friend_gift_row_missing_after_repeat"));
        co_return;
    }
    // One gift gives the fixture friend a streak of exactly 1; anything else is a second credit.
    if (row->giftStreak != 1) {
        harness.fail(QStringLiteral("friend_gift_duplicate_streak_credit"));
        co_return;
    }
    if (!row->giftSentToday) {
        harness.fail(QStringLiteral("friend_gift_sent_today_missing"));
        co_return;
    }
    if (!oneMarker()) {
        harness.fail(QStringLiteral("friend_gift_duplicate_history_credit"));
        co_return;
    }
    if (!FriendsAutomationSteps::keepsFixturePlumoraID(parts)) {
        harness.fail(QStringLiteral("plumora_id_lost_during_gift_cooldown"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friend_gift_cooldown_visible cooldown=") +
                        friendGiftCooldownValue(repeatRemaining));

    auto step4 = harness.returnToCompanionTab(task);
    if (!co_await step4)
        co_return;
    co_await harness.closeMenuAndComplete(task);
}

} // namespace plumora
