#include "PlumoraApp/Automation/AutomationWaits.h"
#include "PlumoraApp/Automation/FriendsAutomationChecks.h"
#include "PlumoraApp/Automation/SharedMenuAutomationSnapshot.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/FriendsAutomationSteps.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationHarness.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationRuns.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotion.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSending.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendDirectChat.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendsController.h"

namespace plumora {

namespace {
// The chat's polling stays out of the way: the friend's reply must not join the transcript
// between the checks of the first message and of the delivery.
constexpr Duration kEmojiChatPolling = std::chrono::seconds(10);
constexpr Duration kFastPoll = std::chrono::milliseconds(40);
constexpr Duration kSlowPoll = std::chrono::milliseconds(80);
constexpr Duration kCompletionPoll = std::chrono::milliseconds(60);
// The heart, U+2764 U+FE0F.
const QString kHeartSymbol = QStringLiteral("\u2764\uFE0F");
} // namespace

// One straight run: set-up and send, the companion's send motion, then the way back to the chat
// and the refused repeat. Its helpers are plain functions over the live parts, so the only
// suspensions are the waits and the two awaited tasks.
QCoro::Task<> runFriendsEmojiSendAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const SharedMenuAutomationParts& parts = harness.parts();
    const FriendRoster& roster = parts.roster;
    const FriendChatSelection& selection = parts.selection;
    const FriendEmojiSendMotion& motion = parts.emojiSend;
    FriendEmojiSending& sending = parts.emojiSending;
    MenuRoutingModel& menu = parts.menu;
    const Clock& clock = parts.clock;

    // What the set-up keeps for the motion and the repeat.
    PlumoraMenuFriend chosen;
    QString companionName;
    PlumoraFriendEmoji emoji;
    qsizetype transcriptCountBeforeSend = 0;

    const auto transcriptHoldsTheDelivery = [&] {
        const QList<PlumoraMenuDirectChatMessage> messages =
            FriendsAutomationSteps::friendTranscript(parts, chosen.id);
        return messages.size() > transcriptCountBeforeSend &&
               FriendsAutomationChecks::transcriptHasExpectedEmojiDelivery(messages, companionName, emoji);
    };
    const auto coolingDown = [&] { return sending.isFriendEmojiCoolingDown(chosen.id, clock.now()); };
    const auto remainingSeconds = [&] {
        return QString::number(FriendsAutomationChecks::remainingSecondsCeiling(
            sending.friendEmojiCooldownRemaining(chosen.id, clock.now())));
    };
    const auto chatShowsOnlyHi = [&] {
        return selection.selectedFriendChatID() == chosen.id &&
               FriendsAutomationChecks::transcriptBodies(FriendsAutomationSteps::selectedFriendChatMessages(
                   parts)) == QStringList{QStringLiteral("hi")};
    };
    const auto chatClosed = [&] {
        return !selection.selectedFriendChatID() &&
               FriendsAutomationSteps::selectedFriendChatMessages(parts).isEmpty();
    };

    harness.appendStatus(QStringLiteral("starting"));

    // Set-up and send.
    co_await FriendsAutomationSteps::installProfileAndLoadRoster(harness, task, kEmojiChatPolling);
    // Each awaited step is named first: GCC 12 mishandles a coroutine call built inside a
    // co_await in a condition.
    auto step1 = harness.presentMenu(task);
    if (!co_await step1)
        co_return;
    const std::optional<PlumoraMenuFriend> row =
        co_await FriendsAutomationSteps::selectFriendsTabWithOneFriend(harness, task);
    if (!row)
        co_return;
    chosen = *row;
    // Only the first row counts, read afresh each time.
    auto step2 = waitForAutomationCondition(task, 3.0, kFastPoll, [&] {
        return !roster.menuFriends().isEmpty() &&
               roster.menuFriends().first().availability == PlumoraMenuFriendAvailability::online;
    });
    if (!co_await step2) {
        harness.fail(QStringLiteral("friend_presence_timeout"));
        co_return;
    }
    companionName = parts.desktopChat.companionName();
    const std::optional<PlumoraFriendEmoji> heart = PlumoraFriendEmojiCatalog::emojiWithSymbol(kHeartSymbol);
    if (!heart) {
        harness.fail(QStringLiteral("emoji_catalog_missing_heart"));
        co_return;
    }
    emoji = *heart;
    // A cooldown that ends exactly now is over.
    const QDateTime cooldownEnd = roster.friendEmojiCooldowns().value(chosen.id);
    if (cooldownEnd.isValid() && clock.now().msecsTo(cooldownEnd) > 0) {
        harness.fail(QStringLiteral("friend_emoji_preexisting_cooldown"));
        co_return;
    }
    parts.directChat.openFriendChat(chosen.id);
    harness.appendEvent(QStringLiteral("friend_chat_open_requested"));
    auto step3 = waitForAutomationCondition(task, 3.0, kFastPoll, chatShowsOnlyHi);
    if (!co_await step3) {
        harness.fail(QStringLiteral("friend_chat_initial_message_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friend_chat_initial_message_visible"));

    transcriptCountBeforeSend = FriendsAutomationSteps::selectedFriendChatMessages(parts).size();
    sending.sendFriendEmoji(emoji);
    harness.appendEvent(QStringLiteral("friend_emoji_send_requested"));
    const QString deliveredStatus =
        FriendEmojiSending::emojiDeliveredStatusMessage(companionName, emoji, chosen.displayName);
    auto step4 = waitForAutomationCondition(task, 4.0, kFastPoll, [&] {
        return coolingDown() && sending.friendEmojiCooldownRemaining(chosen.id, clock.now()) > 0 &&
               parts.status.statusMessage() == deliveredStatus && transcriptHoldsTheDelivery();
    });
    if (!co_await step4) {
        harness.fail(QStringLiteral("friend_emoji_send_timeout"));
        co_return;
    }
    // The delivered state shows before the backend answers; after its record and a fresh
    // roster, the delivery and the cooldown must still be there.
    if (const TaskHandle& record = sending.friendMutationTask(); record.isRunning())
        co_await task.join(record);
    parts.friends.refreshFriendships();
    if (const TaskHandle& refresh = roster.friendshipRefreshTask(); refresh.isRunning())
        co_await task.join(refresh);
    auto step5 = waitForAutomationCondition(task, 3.0, kFastPoll, transcriptHoldsTheDelivery);
    if (!co_await step5) {
        harness.fail(QStringLiteral("friend_emoji_transcript_lost_after_refresh"));
        co_return;
    }
    if (!coolingDown()) {
        harness.fail(QStringLiteral("friend_emoji_cooldown_lost_after_refresh"));
        co_return;
    }
    if (!FriendsAutomationSteps::keepsFixturePlumoraID(parts)) {
        harness.fail(QStringLiteral("plumora_id_lost_after_emoji_send"));
        co_return;
    }

    // The companion's send motion: it starts, is seen departing, and ends with nothing queued.
    auto step6 = waitForAutomationCondition(task, 2.0, kFastPoll,
                                            [&] { return motion.activeFriendEmojiSendMotion().has_value(); });
    if (!co_await step6) {
        harness.fail(QStringLiteral("friend_emoji_motion_start_timeout"));
        co_return;
    }
    const auto& started = motion.activeFriendEmojiSendMotion();
    harness.appendEvent(QStringLiteral("friend_emoji_motion_started phase=") +
                        cleanedSnapshotText(started ? rawValue(started->phase) : QStringLiteral("nil")));
    auto step7 = waitForAutomationCondition(task, 2.0, kFastPoll, [&] {
        const auto& active = motion.activeFriendEmojiSendMotion();
        return active && active->phase == PlumoraFriendEmojiSendPhase::departing;
    });
    if (!co_await step7) {
        harness.fail(QStringLiteral("friend_emoji_motion_depart_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friend_emoji_motion_departing"));
    auto step8 = waitForAutomationCondition(task, 12.0, kCompletionPoll, [&] {
        return !motion.activeFriendEmojiSendMotion() && motion.pendingFriendEmojiSendMotions().empty();
    });
    if (!co_await step8) {
        harness.fail(QStringLiteral("friend_emoji_motion_complete_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friend_emoji_motion_completed"));
    harness.appendEvent(QStringLiteral("friend_emoji_sent remaining=") + remainingSeconds());

    // Back to the chat: only what the motion's time closed is opened again, each with its line.
    if (!menu.menuPresented()) {
        harness.openMenuPanel();
        auto step9 = harness.waitForSharedMenuPresentation(task, true,
                                                           SharedMenuAutomationHarness::presentationTimeout);
        if (!co_await step9) {
            harness.fail(QStringLiteral("menu_reopen_timeout"));
            co_return;
        }
        harness.appendEvent(QStringLiteral("menu_reopened"));
    }
    if (menu.activeMenuTab() != PlumoraMenuTab::friends) {
        menu.setActiveMenuTab(PlumoraMenuTab::friends);
        auto step10 = waitForAutomationCondition(
            task, 2.0, kSlowPoll, [&] { return menu.activeMenuTab() == PlumoraMenuTab::friends; });
        if (!co_await step10) {
            harness.fail(QStringLiteral("friends_tab_reopen_timeout"));
            co_return;
        }
        harness.appendEvent(QStringLiteral("friends_tab_reopened"));
    }
    if (selection.selectedFriendChatID() != chosen.id) {
        parts.directChat.openFriendChat(chosen.id);
        auto step11 = waitForAutomationCondition(task, 3.0, kFastPoll, [&] {
            return selection.selectedFriendChatID() == chosen.id && transcriptHoldsTheDelivery();
        });
        if (!co_await step11) {
            harness.fail(QStringLiteral("friend_chat_reopen_timeout"));
            co_return;
        }
        harness.appendEvent(QStringLiteral("friend_chat_reopened"));
    }

    // The repeat: a heart that went out would show the delivery copy instead of the refusal.
    sending.sendFriendEmoji(emoji);
    harness.appendEvent(QStringLiteral("friend_emoji_repeat_send_requested"));
    const QString coolingDownCopy = FriendEmojiSending::emojiCoolingDownStatusMessage(chosen.displayName);
    auto step12 = waitForAutomationCondition(task, 2.0, kFastPoll, [&] {
        return coolingDown() && parts.status.statusMessage() == coolingDownCopy &&
               transcriptHoldsTheDelivery();
    });
    if (!co_await step12) {
        harness.fail(QStringLiteral("friend_emoji_repeat_block_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friend_emoji_cooldown_visible remaining=") + remainingSeconds());

    parts.directChat.closeFriendChat();
    auto step13 = waitForAutomationCondition(task, 2.0, kSlowPoll, chatClosed);
    if (!co_await step13) {
        harness.fail(QStringLiteral("friend_chat_close_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friend_chat_closed"));
    auto step14 = harness.returnToCompanionTab(task);
    if (!co_await step14)
        co_return;
    co_await harness.closeMenuAndComplete(task);
}

} // namespace plumora
