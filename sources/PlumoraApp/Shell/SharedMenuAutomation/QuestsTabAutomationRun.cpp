#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationHarness.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationRuns.h"

namespace plumora {

namespace {
// Each page gets this long to settle before the run says the program is still alive.
constexpr Duration kQuestsSettle = std::chrono::milliseconds(700);
constexpr Duration kCompanionSettle = std::chrono::milliseconds(350);
} // namespace

// A liveness check: the tabs' rules may refuse either tab and the run still goes on; the
// snapshot after each line says which tab is showing. Its two failures are written as their
// bare words, without "failed".
QCoro::Task<> runQuestsTabAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    MenuRoutingModel& menu = harness.parts().menu;
    harness.appendStatus(QStringLiteral("starting"));
    harness.installSharedMenuAutomationProfile(/*resetFriendsRuntime=*/true);

    harness.openMenuPanel();
    harness.appendEvent(QStringLiteral("menu_show_requested"));
    // Each awaited step is named first: GCC 12 mishandles a coroutine call built inside a
    // co_await in a condition.
    auto step1 =
        harness.waitForSharedMenuPresentation(task, true, SharedMenuAutomationHarness::presentationTimeout);
    if (!co_await step1) {
        harness.appendEvent(QStringLiteral("menu_present_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("menu_presented"));

    menu.setActiveMenuTab(PlumoraMenuTab::quests);
    harness.appendEvent(QStringLiteral("quests_tab_requested"));
    co_await task.sleepTolerant(kQuestsSettle);
    harness.appendEvent(QStringLiteral("post_quests_alive"));

    menu.setActiveMenuTab(PlumoraMenuTab::companion);
    harness.appendEvent(QStringLiteral("companion_tab_requested"));
    co_await task.sleepTolerant(kCompanionSettle);
    harness.appendEvent(QStringLiteral("post_companion_alive"));

    harness.closeMenuPanel();
    auto step2 =
        harness.waitForSharedMenuPresentation(task, false, SharedMenuAutomationHarness::presentationTimeout);
    if (co_await step2)
        harness.appendEvent(QStringLiteral("completed"));
    else
        harness.appendEvent(QStringLiteral("menu_close_timeout"));
}

} // namespace plumora
