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
    if (!co_await harness.presentMenu(task))
        co_return;
    const std::optional<PlumoraMenuFriend> chosen =
        co_await FriendsAutomationSteps::selectFriendsTabWithOneFriend(harness, task);
    if (!chosen)
        co_return;

    parts.directChat.openFriendChat(chosen->id);
    harness.appendEvent(QStringLiteral("friend_chat_open_requested"));
    if (!co_await waitForAutomationCondition(task, kInitialMessageTimeout, kTranscriptPoll, [&] {
            return selection.selectedFriendChatID() == chosen->id &&
                   bodies() == QStringList{QStringLiteral("hi")};
        })) {
        harness.fail(QStringLiteral("friend_chat_initial_message_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friend_chat_initial_message_visible"));

    // The reply comes by the chat's own polling; the run only watches.
    if (!co_await waitForAutomationCondition(task, kLiveUpdateTimeout, kTranscriptPoll, [&] {
            return bodies() == QStringList{QStringLiteral("hi"), QStringLiteral("gm!!")};
        })) {
        harness.fail(QStringLiteral("friend_chat_live_update_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friend_chat_live_update_visible"));

    parts.directChat.closeFriendChat();
    if (!co_await waitForAutomationCondition(task, kCloseTimeout, kClosePoll, [&] {
            return !selection.selectedFriendChatID() &&
                   FriendsAutomationSteps::selectedFriendChatMessages(parts).isEmpty();
        })) {
        harness.fail(QStringLiteral("friend_chat_close_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friend_chat_closed"));

    if (!co_await harness.returnToCompanionTab(task))
        co_return;
    co_await harness.closeMenuAndComplete(task);
}

} // namespace plumora
