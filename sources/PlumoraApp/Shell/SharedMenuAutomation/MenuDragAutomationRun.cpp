#include "PlumoraApp/Automation/AutomationWaits.h"
#include "PlumoraApp/Automation/MenuFrameComparison.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationHarness.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationRuns.h"
#include "PlumoraApp/Shell/StatusBarController.h"

namespace plumora {

namespace {
constexpr double kPositionTimeout = 2.0;
constexpr Duration kPositionPoll = std::chrono::milliseconds(80);
// The smallest move that counts as a drag, and how far a reopened panel may stand off a place.
constexpr double kDistinctMove = 24;
constexpr double kPlaceTolerance = 3;

bool standsAtDefaultPlace(const SharedMenuAutomationHarness& harness)
{
    const StatusBarController* statusBar = harness.statusBarController();
    const std::optional<QRectF> frame = harness.visibleMenuFrame();
    const std::optional<QRectF> defaultFrame = harness.defaultMenuFrame();
    return statusBar && frame && defaultFrame &&
           menuFramesApproximatelyMatch(*frame, *defaultFrame, kPlaceTolerance) &&
           !statusBar->frame().customTopLeft();
}
} // namespace

QCoro::Task<> runMenuDragAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const auto positionWait = [&](std::function<bool()> condition) {
        return waitForAutomationCondition(task, kPositionTimeout, kPositionPoll, std::move(condition));
    };

    harness.appendStatus(QStringLiteral("starting"));
    harness.installSharedMenuAutomationProfile(/*resetFriendsRuntime=*/true);
    // A place remembered by an earlier launch is forgotten before anything is looked at.
    if (StatusBarController* statusBar = harness.statusBarController())
        statusBar->resetMenuPanelToDefault();

    harness.openMenuPanel();
    harness.appendEvent(QStringLiteral("menu_show_requested"));
    // Each awaited step is named first: GCC 12 mishandles a coroutine call built inside a
    // co_await in a condition.
    auto step1 =
        harness.waitForSharedMenuPresentation(task, true, SharedMenuAutomationHarness::presentationTimeout);
    if (!co_await step1 || !harness.visibleMenuFrame()) {
        harness.fail(QStringLiteral("menu_present_timeout"));
        co_return;
    }
    const QRectF presentationFrame = *harness.visibleMenuFrame();
    harness.appendEvent(QStringLiteral("menu_presented"));

    StatusBarController* statusBar = harness.statusBarController();
    if (!statusBar || statusBar->frame().customTopLeft()) {
        harness.fail(QStringLiteral("custom_position_leaked_on_boot"));
        co_return;
    }

    const std::optional<QRectF> dragFrame = statusBar->automationDragMenuPanelToDistinctPosition();
    if (!dragFrame) {
        harness.fail(QStringLiteral("menu_drag_unavailable"));
        co_return;
    }
    const bool dragged = co_await positionWait([&] {
        const StatusBarController* current = harness.statusBarController();
        const std::optional<QRectF> frame = harness.visibleMenuFrame();
        return current && frame && menuFrameDelta(presentationFrame, *frame) >= kDistinctMove &&
               current->frame().customTopLeft();
    });
    if (!dragged) {
        harness.fail(QStringLiteral("menu_drag_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("menu_drag_completed"));

    harness.closeMenuPanel();
    auto step2 =
        harness.waitForSharedMenuPresentation(task, false, SharedMenuAutomationHarness::presentationTimeout);
    if (!co_await step2) {
        harness.fail(QStringLiteral("menu_close_after_drag_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("menu_closed_after_drag"));

    harness.openMenuPanel();
    auto step3 =
        harness.waitForSharedMenuPresentation(task, true, SharedMenuAutomationHarness::presentationTimeout);
    if (!co_await step3) {
        harness.fail(QStringLiteral("menu_reopen_timeout"));
        co_return;
    }
    const bool persisted = co_await positionWait([&] {
        const StatusBarController* current = harness.statusBarController();
        const std::optional<QRectF> frame = harness.visibleMenuFrame();
        return current && frame && menuFramesApproximatelyMatch(*frame, *dragFrame, kPlaceTolerance) &&
               current->frame().customTopLeft();
    });
    if (!persisted) {
        harness.fail(QStringLiteral("menu_position_not_persisted"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("menu_reopen_persisted"));
    if (StatusBarController* current = harness.statusBarController())
        current->resetMenuPanelToDefault();

    auto step4 = positionWait([&] { return standsAtDefaultPlace(harness); });
    if (!co_await step4) {
        harness.fail(QStringLiteral("menu_reset_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("menu_reset_completed"));

    harness.closeMenuPanel();
    auto step5 =
        harness.waitForSharedMenuPresentation(task, false, SharedMenuAutomationHarness::presentationTimeout);
    if (!co_await step5) {
        harness.fail(QStringLiteral("menu_close_after_reset_timeout"));
        co_return;
    }
    harness.openMenuPanel();
    auto step6 =
        harness.waitForSharedMenuPresentation(task, true, SharedMenuAutomationHarness::presentationTimeout);
    if (!co_await step6) {
        harness.fail(QStringLiteral("menu_reopen_default_timeout"));
        co_return;
    }
    auto step7 = positionWait([&] { return standsAtDefaultPlace(harness); });
    if (!co_await step7) {
        harness.fail(QStringLiteral("menu_reset_not_persisted"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("menu_reopen_default"));

    harness.closeMenuPanel();
    auto step8 =
        harness.waitForSharedMenuPresentation(task, false, SharedMenuAutomationHarness::presentationTimeout);
    if (!co_await step8) {
        harness.fail(QStringLiteral("menu_final_close_timeout"));
        co_return;
    }
    harness.appendEvent(QStringLiteral("completed"));
}

} // namespace plumora
