// The program's own CPU per context poll and per perch-target refresh, over in-memory trees and
// window lists shaped like a real desktop's. What another program takes to answer AT-SPI calls
// is that program's time and is not counted here; the poll never waits for it on the main
// thread.

#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/Applications/SimApplicationMonitor.h"
#include "PlumoraPlatformKit/AtSpi/SimAccessibilityTree.h"
#include "PlumoraPlatformKit/Browser/BrowserAccessibilityCapture.h"
#include "PlumoraPlatformKit/Browser/BrowserAwarenessPolicy.h"
#include "PlumoraPlatformKit/Context/FrontmostApplicationMonitor.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetCatalog.h"

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

namespace plumora {
namespace {

// Thirty windows of ten programs, overlapping like a working desktop.
std::vector<WindowListEntry> desktopWindows(std::int32_t browserPid)
{
    std::vector<WindowListEntry> windows;
    for (int index = 0; index < 30; ++index) {
        WindowListEntry window;
        window.windowID = std::uint32_t(1000 + index);
        window.ownerProcessID = index == 0 ? browserPid : 2000 + index % 10;
        window.ownerBundleIdentifier = QStringLiteral("org.example.App%1").arg(index % 10);
        window.ownerApplicationName = QStringLiteral("App %1").arg(index % 10);
        window.title = QStringLiteral("Document %1 — Editor").arg(index);
        window.frame = QRectF(40.0 * index, 25.0 * index, 900, 700);
        windows.push_back(window);
    }
    windows.front().title = QStringLiteral("Weather in Lisbon — Mozilla Firefox");
    return windows;
}

// A browser window with the shape of a real one's tree: toolbars, tabs, a web area.
void buildBrowserTree(SimAccessibilityTree& tree, std::int32_t pid, int elements)
{
    auto window = tree.addApplication(pid, QStringLiteral("Firefox"))
                      ->add(SimAccessibleElement::make(
                          AccessibleRole::window, QStringLiteral("Weather in Lisbon — Mozilla Firefox")));
    window->setState(AccessibleState::active);
    auto toolbar =
        window->add(SimAccessibleElement::make(AccessibleRole::other, QStringLiteral("Navigation")));
    for (int index = 0; index < elements - 3; ++index) {
        toolbar->add(SimAccessibleElement::make(AccessibleRole::button, QStringLiteral("Tab %1").arg(index)))
            ->setExtents(QRectF(10 * index, 10, 30, 20));
    }
    window->add(SimAccessibleElement::make(AccessibleRole::webArea, QStringLiteral("Weather in Lisbon")))
        ->setDocumentAddress(QStringLiteral("https://weather.example.org/lisbon"));
}

void BM_ContextPollOfABrowser(benchmark::State& state)
{
    const auto pid = std::int32_t(QCoreApplication::applicationPid());
    VirtualClock clock;
    SimAccessibilityAccess access;
    buildBrowserTree(access.tree(), pid, int(state.range(0)));
    SimWindowListSource windows;
    windows.setWindows(desktopWindows(pid));
    SimApplicationMonitor applications;
    applications.activate(RunningApplication{QStringLiteral("firefox-esr"), QStringLiteral("Navigator"),
                                             QStringLiteral("firefox-esr"), pid,
                                             QStringLiteral("Weather in Lisbon — Mozilla Firefox")});
    FrontmostApplicationMonitor monitor({.applications = applications, .windows = windows});
    auto engine = makeBrowserAwarenessEngine(access, windows, clock);
    ContextSnapshotService service({.monitor = monitor, .engine = *engine});
    for (auto _ : state) {
        BrowserAwarenessCaptureResult result = QCoro::waitFor(service.captureDetailedSnapshot());
        const auto outcome = BrowserAwarenessPolicy::outcome(result.snapshot);
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ContextPollOfABrowser)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_PerchTargetRefresh(benchmark::State& state)
{
    VirtualClock clock;
    SimWindowListSource windows;
    windows.setWindows(desktopWindows(4242));
    SimApplicationMonitor applications;
    WindowSnapTargetCatalog catalog(
        {.ownProcessIdentifier = 1, .windows = windows, .applications = applications, .clock = clock});
    catalog.start();
    for (auto _ : state) {
        catalog.refreshNow();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PerchTargetRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace plumora

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
