#include "PlumoraApp/Shell/SharedMenuAutomation/FriendsAutomationSteps.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Automation/AutomationWaits.h"
#include "PlumoraApp/Automation/SharedMenuAutomationProfile.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendThreadHydration.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsController.h"

namespace plumora::FriendsAutomationSteps {

namespace {
constexpr double kFriendsTabTimeout = 4.0;
constexpr Duration kFriendsTabPoll = std::chrono::milliseconds(80);
} // namespace

QCoro::Task<> installProfileAndLoadRoster(const SharedMenuAutomationHarness& harness, TaskContext task,
                                          std::optional<Duration> friendMessagePollingInterval)
{
    const SharedMenuAutomationParts& parts = harness.parts();
    harness.installSharedMenuAutomationProfile(/*resetFriendsRuntime=*/true);
    if (friendMessagePollingInterval)
        parts.hydration.setFriendMessagePollingInterval(*friendMessagePollingInterval);
    parts.friends.refreshFriendships();
    // The scenario's task is never cancelled while the program runs; the wait has no bound.
    if (const TaskHandle& refresh = parts.roster.friendshipRefreshTask(); refresh.isRunning())
        co_await task.join(refresh);
    harness.installSharedMenuAutomationProfile(/*resetFriendsRuntime=*/false);
}

QCoro::Task<std::optional<PlumoraMenuFriend>>
selectFriendsTabWithOneFriend(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const SharedMenuAutomationParts& parts = harness.parts();
    MenuRoutingModel& menu = parts.menu;
    const FriendRoster& roster = parts.roster;
    menu.setActiveMenuTab(PlumoraMenuTab::friends);
    harness.appendEvent(QStringLiteral("friends_tab_requested"));
    // Each awaited step is named first: GCC 12 mishandles a coroutine call built inside a
    // co_await in a condition.
    auto step1 = waitForAutomationCondition(task, kFriendsTabTimeout, kFriendsTabPoll, [&] {
        return menu.activeMenuTab() == PlumoraMenuTab::friends && roster.menuFriends().size() == 1;
    });
    if (!co_await step1) {
        harness.fail(QStringLiteral("friends_tab_or_roster_timeout"));
        co_return std::nullopt;
    }
    if (roster.menuFriends().isEmpty()) {
        harness.fail(QStringLiteral("friends_roster_missing"));
        co_return std::nullopt;
    }
    co_return roster.menuFriends().first();
}

QList<PlumoraMenuDirectChatMessage> friendTranscript(const SharedMenuAutomationParts& parts,
                                                     const QString& friendID)
{
    return parts.transcripts.friendMessageHistory(friendID);
}

QList<PlumoraMenuDirectChatMessage> selectedFriendChatMessages(const SharedMenuAutomationParts& parts)
{
    const std::optional<QString>& selected = parts.selection.selectedFriendChatID();
    return selected ? friendTranscript(parts, *selected) : QList<PlumoraMenuDirectChatMessage>();
}

bool keepsFixturePlumoraID(const SharedMenuAutomationParts& parts)
{
    return canonicalPlumoraID(parts.access.userProfile()) ==
           QLatin1String(SharedMenuAutomationProfile::plumoraID);
}

} // namespace plumora::FriendsAutomationSteps
