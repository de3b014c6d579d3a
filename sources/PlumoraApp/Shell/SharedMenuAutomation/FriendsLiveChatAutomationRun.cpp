#include "PlumoraApp/Automation/AutomationWaits.h"
#include "PlumoraApp/Automation/FriendsAutomationChecks.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/FriendsAutomationSteps.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationHarness.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationRuns.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendDirectChat.h"

namespace plumora {

namespace {
// Short enough that the friend's reply, 0.24 s after the chat opens, comes in a poll or two.
constexpr Duration kLiveChatPolling = std::chrono::milliseconds(120);
constexpr double kInitialMessageTimeout = 3.0;
constexpr double kLiveUpdateTimeout = 4.0;
constexpr double kCloseTimeout = 2.0;
constexpr Duration kTranscriptPoll = std::chrono::milliseconds(40);
constexpr Duration kClosePoll = std::chrono::milliseconds(80);
} // namespace

QCoro::Task<> runFriendsLiveChatAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const SharedMenuAutomationParts& parts = harness.parts();
    const FriendChatSelection& selection = parts.selection;
    const auto bodies = [&] {
        return FriendsAutomationChecks::transcriptBodies(
            FriendsAutomationSteps::selectedFriendChatMessages(parts));
    };

    harness.appendStatus(QStringLiteral("starting"));
    co_await FriendsAutomationSteps::installProfileAndLoadRoster(harness, task, kLiveChatPolling);
    // Each awaited step is named first: GCC 12 mishandles a coroutine call built inside a
    // co_await in a condition.
    auto step1 = harness.presentMenu(task);
    if (!co_await step1)
        co_return;
    const std::optional<PlumoraMenuFriend> chosen =
        co_await FriendsAutomationSteps::selectFriendsTabWithOneFriend(harness, task);
    if (!chosen)
        co_return;

    parts.directChat.openFriendChat(chosen->id);
    harness.appendEvent(QStringLiteral("friend_chat_open_requested"));
    auto step2 = waitForAutomationCondition(task, kInitialMessageTimeout, kTranscriptPoll, [&] {
        return selection.selectedFriendChatID() == chosen->id &&
               bodies() == QStringList{QStringLiteral("hi")};
    });
    if (!co_await step2) {
        harness.fail(QStringLiteral("friend_chat_initial_message_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friend_chat_initial_message_visible"));

    // The reply comes by the chat's own polling; the run only watches.
    auto step3 = waitForAutomationCondition(task, kLiveUpdateTimeout, kTranscriptPoll, [&] {
        return bodies() == QStringList{QStringLiteral("hi"), QStringLiteral("gm!!")};
    });
    if (!co_await step3) {
        harness.fail(QStringLiteral("friend_chat_live_update_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friend_chat_live_update_visible"));

    parts.directChat.closeFriendChat();
    auto step4 = waitForAutomationCondition(task, kCloseTimeout, kClosePoll, [&] {
        return !selection.selectedFriendChatID() &&
               FriendsAutomationSteps::selectedFriendChatMessages(parts).isEmpty();
    });
    if (!co_await step4) {
        harness.fail(QStringLiteral("friend_chat_close_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friend_chat_closed"));

    auto step5 = harness.returnToCompanionTab(task);
    if (!co_await step5)
        co_return;
    co_await harness.closeMenuAndComplete(task);
}

} // namespace plumora
