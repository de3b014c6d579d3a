#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Automation/AutomationWaits.h"
#include "PlumoraApp/Automation/SharedMenuAutomationProfile.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationHarness.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationRuns.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"

namespace plumora {

namespace {
constexpr double kFriendsTabTimeout = 4.0;
constexpr double kAddPanelTimeout = 2.0;
constexpr Duration kFriendsPoll = std::chrono::milliseconds(80);

} // namespace

std::optional<QString> friendsTabBaselineFault(const SharedMenuAutomationParts& parts)
{
    if (!parts.roster.menuFriends().isEmpty())
        return QStringLiteral("authenticated_baseline_leaked_roster");
    if (!parts.transcripts.friendMessageHistoryByUserID().isEmpty())
        return QStringLiteral("authenticated_baseline_leaked_transcript");
    if (parts.selection.selectedFriendChatID())
        return QStringLiteral("authenticated_baseline_selected_chat");
    if (canonicalPlumoraID(parts.access.userProfile()) !=
        QLatin1String(SharedMenuAutomationProfile::plumoraID))
        return QStringLiteral("plumora_id_missing");
    return std::nullopt;
}

QCoro::Task<> runFriendsTabAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const SharedMenuAutomationParts& parts = harness.parts();
    MenuRoutingModel& menu = parts.menu;
    FriendRequests& requests = parts.requests;
    const auto wait = [&](double timeout, std::function<bool()> condition) {
        return waitForAutomationCondition(task, timeout, kFriendsPoll, std::move(condition));
    };

    harness.appendStatus(QStringLiteral("starting"));
    harness.installSharedMenuAutomationProfile(/*resetFriendsRuntime=*/true);

    // Each awaited step is named first: GCC 12 mishandles a coroutine call built inside a
    // co_await in a condition.
    auto step1 = harness.presentMenu(task);
    if (!co_await step1)
        co_return;

    menu.setActiveMenuTab(PlumoraMenuTab::friends);
    harness.appendEvent(QStringLiteral("friends_tab_requested"));
    auto step2 = wait(kFriendsTabTimeout, [&] { return menu.activeMenuTab() == PlumoraMenuTab::friends; });
    if (!co_await step2) {
        harness.fail(QStringLiteral("friends_tab_timeout"));
        co_return;
    }

    if (const std::optional<QString> fault = friendsTabBaselineFault(parts)) {
        harness.fail(*fault);
        co_return;
    }
    harness.appendEvent(QStringLiteral("friends_baseline_verified"));

    requests.toggleFriendsAddPanel();
    auto step3 = wait(kAddPanelTimeout, [&] { return requests.friendsAddPanelPresented(); });
    if (!co_await step3) {
        harness.fail(QStringLiteral("friends_add_panel_open_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friends_add_panel_opened"));

    requests.toggleFriendsAddPanel();
    auto step4 = wait(kAddPanelTimeout, [&] { return !requests.friendsAddPanelPresented(); });
    if (!co_await step4) {
        harness.fail(QStringLiteral("friends_add_panel_close_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("friends_add_panel_closed"));

    auto step5 = harness.returnToCompanionTab(task);
    if (!co_await step5)
        co_return;
    co_await harness.closeMenuAndComplete(task);
}

} // namespace plumora
