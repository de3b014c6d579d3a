// The menu panel's cost from "presented" to the first frame that shows a registered page, and
// from a tab change to the first frame of the new page (page, measuring copy and transition
// start), on the software renderer.
#include "BenchMenuSurface.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace plumora;

const char* benchPage = R"(
import QtQuick
Column {
    required property Item surface
    spacing: 8
    Repeater {
        model: 4
        Rectangle {
            required property int index
            width: 400; height: 56; radius: 12
            color: Qt.rgba(0.2, 0.4, 0.8, 0.2 + index * 0.1)
            Text { x: 12; y: 18; text: "Row " + index; font.pixelSize: 15 }
        }
    }
}
)";

// A signed-in panel over the real routing and scaffold, with one page registered for home and
// companion, shown in an offscreen window.
class MenuPanelBench
{
public:
    MenuPanelBench()
        : defaults(UserDefaults::inMemory()), settings({.defaults = *defaults}),
          access(PlumoraUserProfile{.id = QStringLiteral("bench"),
                                    .displayName = QStringLiteral("Bench"),
                                    .isAuthenticated = true},
                 false, clock.now()),
          nook({.clock = clock, .overlay = overlayRelay}),
          communityChat({.access = access, .settings = settings}),
          menu(MenuRoutingParts{.clock = clock,
                                .defaults = *defaults,
                                .access = access,
                                .settings = settings,
                                .shop = shop,
                                .nook = nook,
                                .communityChat = communityChat,
                                .overlay = overlayRelay,
                                .relays = relays}),
          scaffold(MenuScaffoldParts{.clock = clock, .menu = menu, .access = access})
    {
        QFile page(folder.filePath(QStringLiteral("BenchPage.qml")));
        if (page.open(QIODevice::WriteOnly))
            page.write(benchPage);
        page.close();
        const QUrl pageUrl = QUrl::fromLocalFile(page.fileName());
        menu.pageRegistry()->registerPage(QStringLiteral("home"), pageUrl);
        menu.pageRegistry()->registerPage(QStringLiteral("companion"), pageUrl);

        surface = showBenchMenuSurface(engine, root, window, menu, scaffold, QSize(448, 400), error);
    }

    // Whether the page shown now is revealed and holds the bench page.
    bool showsPage() const
    {
        const auto* stack = surface->findChild<QObject*>(QStringLiteral("pageStack"));
        return menu.surfaceState()->tabContentRevealed() && stack &&
               stack->property("currentItem").value<QQuickItem*>() != nullptr;
    }

    VirtualClock clock;
    std::unique_ptr<UserDefaults> defaults;
    AppSettingsModel settings;
    AccessModel access;
    ShopStateModel shop;
    OverlayHostRelay overlayRelay;
    NookPresentationModel nook;
    CommunityChatStateModel communityChat;
    MenuRoutingRelays relays;
    MenuRoutingModel menu;
    MenuScaffoldModel scaffold;
    QTemporaryDir folder;
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickItem* surface = nullptr;
    QQuickWindow window;
    QString error;
};

// Opening the panel: the header at once, the page after its 0.07 s (on the virtual clock, so the
// delay itself is not counted), then the frame.
void BM_MenuPresentedToFirstPageFrame(benchmark::State& state)
{
    MenuPanelBench bench;
    if (!bench.surface) {
        state.SkipWithError(qPrintable(bench.error));
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench.menu.setMenuPresented(false);
        (void)bench.window.grabWindow();
        state.ResumeTiming();

        bench.menu.setMenuPresented(true);
        bench.clock.advance(seconds(0.07));
        const QImage frame = bench.window.grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (!bench.showsPage())
        state.SkipWithError("the page did not show");
}
BENCHMARK(BM_MenuPresentedToFirstPageFrame)->Unit(benchmark::kMillisecond);

// A tab change on the open panel: a new page and its measuring copy are built, the transition
// starts, and the frame is drawn.
void BM_MenuTabChangeToNewPageFrame(benchmark::State& state)
{
    MenuPanelBench bench;
    if (!bench.surface) {
        state.SkipWithError(qPrintable(bench.error));
        return;
    }
    bench.menu.setMenuPresented(true);
    bench.clock.advance(seconds(0.07));
    bool onHome = true;
    for (auto _ : state) {
        onHome = !onHome;
        bench.menu.selectMenuTab(onHome ? QStringLiteral("home") : QStringLiteral("companion"));
        const QImage frame = bench.window.grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        // Let the outgoing page finish leaving, as it would between two clicks.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (!bench.showsPage())
        state.SkipWithError("the page did not show");
}
BENCHMARK(BM_MenuTabChangeToNewPageFrame)->Unit(benchmark::kMillisecond);

} // namespace
