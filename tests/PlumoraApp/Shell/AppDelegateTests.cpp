#include "ShellHarness.h"

#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/MenuPanelWindow.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QScreen>
#include <QTimer>

#include <csignal>

namespace plumora::testing {
namespace {

QScreen& primaryScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        throw std::runtime_error("the test platform has no screen");
    return *screen;
}

using Overlay = ShellTest;

QRect mainFrame(const ScreenProvider& screens)
{
    return screens.mainScreen().value_or(ScreenInfo{}).frame.toRect();
}

TEST_F(Overlay, CoversTheMainScreenAboveOtherWindowsAndLetsClicksThrough)
{
    delegate().applicationDidFinishLaunching();

    DesktopOverlayWindow* overlay = overlayWindow();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    // The Sim's screen names no Qt screen, so the window goes on the primary one.
    EXPECT_EQ(overlay->screen(), &primaryScreen());
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 1440, 900)) << "the Sim's main screen";
    const Qt::WindowFlags flags = overlay->flags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(platform.takesClickAt(*overlay, QPoint(10, 10))) << "nothing interactive shows yet";
}

// The platform's window list reaches the overlay: a video shown full screen on the overlay's
// screen sends it out of the way.
TEST_F(Overlay, StepsAsideForAFullScreenWindowOnItsScreen)
{
    delegate().applicationDidFinishLaunching();
    ASSERT_TRUE(overlayWindow()->isVisible());
    WindowListEntry video;
    video.frame = sim.screens->mainScreen()->frame;
    video.isFullscreen = true;
    sim.windowList->setWindows({video});
    EXPECT_FALSE(overlayWindow()->isVisible());
    sim.windowList->setWindows({});
    EXPECT_TRUE(overlayWindow()->isVisible());
}

TEST_F(Overlay, FollowsTheMainScreenWhenScreensChange)
{
    delegate().applicationDidFinishLaunching();
    DesktopOverlayWindow& overlay = *overlayWindow();
    ScreenInfo main = *sim.screens->mainScreen();

    overlay.setGeometry(10, 10, 100, 100);
    main.frame = QRectF(0, 0, 1920, 1080);
    sim.screens->upsertScreen(main);
    EXPECT_EQ(overlay.geometry(), QRect(0, 0, 1920, 1080)) << "after the main screen's frame changed";

    overlay.setGeometry(10, 10, 100, 100);
    main.isMain = false;
    main.isBuiltIn = false; // a built-in screen would keep the overlay
    ScreenInfo other = SimScreenProvider::makeScreen(QStringLiteral("Other"), QRectF(1920, 0, 2560, 1440));
    other.isMain = true;
    sim.screens->setScreens({main, other});
    EXPECT_EQ(overlay.geometry(), QRect(1920, 0, 2560, 1440)) << "after another screen became the main one";
}

TEST_F(Overlay, ShowsNothingWhereTheStageDrawsNothing)
{
    delegate().applicationDidFinishLaunching();
    DesktopOverlayWindow& overlay = *overlayWindow();
    // What the window system composes: the clear colour and an alpha channel. (The offscreen
    // platform's own backing store has no alpha, so the window itself cannot be grabbed.)
    EXPECT_EQ(overlay.color(), QColor(Qt::transparent));
    EXPECT_EQ(overlay.requestedFormat().alphaBufferSize(), 8);
    ASSERT_TRUE(waitForExposed(overlay));

    // What the stage draws over it.
    auto* root = qobject_cast<QQuickItem*>(overlay.rootObject());
    ASSERT_NE(root, nullptr);
    const auto grab = root->grabToImage(QSize(160, 90));
    ASSERT_TRUE(grab);
    bool ready = false;
    QObject::connect(grab.data(), &QQuickItemGrabResult::ready, [&] { ready = true; });
    ASSERT_TRUE(waitUntil([&] { return ready; }));
    const QImage image = grab->image().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull());
    for (int y = 0; y < image.height(); y += 10)
        for (int x = 0; x < image.width(); x += 10)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << "at " << x << "," << y;
}

TEST_F(Overlay, StageFillsTheWindow)
{
    delegate().applicationDidFinishLaunching();
    DesktopOverlayWindow& overlay = *overlayWindow();
    ASSERT_TRUE(waitForExposed(overlay));
    auto* root = qobject_cast<QQuickItem*>(overlay.rootObject());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->objectName(), QStringLiteral("overlayRoot"));
    EXPECT_EQ(QSizeF(root->width(), root->height()), QSizeF(overlay.size()));
}

TEST_F(Overlay, IsKeptOffTheTaskbarEachTimeBeforeItShows)
{
    delegate().applicationDidFinishLaunching();
    const QString title = overlayWindow()->title();
    ASSERT_EQ(platform.hinted.size(), 1u);

    platform.compositing = false;
    delegate().rebuildOverlay();
    platform.compositing = true;
    clock.advance(seconds(5));

    ASSERT_EQ(platform.hinted.size(), 2u);
    for (const auto& window : platform.hinted) {
        EXPECT_EQ(window.title, title);
        EXPECT_FALSE(window.wasVisible);
    }
}

TEST_F(Overlay, StaysHiddenWithoutCompositingUntilACompositorStarts)
{
    platform.compositing = false;
    delegate().applicationDidFinishLaunching();
    const auto overlayShown = [this] { return overlayWindow() && overlayWindow()->isVisible(); };
    EXPECT_FALSE(overlayShown());

    clock.advance(seconds(30));
    EXPECT_FALSE(overlayShown()) << "an opaque black overlay would hide the desktop";

    platform.compositing = true;
    clock.advance(seconds(5));
    ASSERT_TRUE(overlayShown());
    EXPECT_EQ(overlayWindow()->geometry(), mainFrame(*platformServices.screens));
    // What still runs is the overlay's click-through poll.
    EXPECT_EQ(clock.pendingTimerCount(), 1) << "the check stops once the overlay shows";
}

TEST_F(Overlay, HidesWhenCompositingHasStoppedAtTheNextRebuild)
{
    delegate().applicationDidFinishLaunching();
    ASSERT_TRUE(overlayWindow()->isVisible());

    platform.compositing = false;
    delegate().rebuildOverlay();
    EXPECT_FALSE(overlayWindow()->isVisible());

    platform.compositing = true;
    clock.advance(seconds(5));
    EXPECT_TRUE(overlayWindow()->isVisible());
}

TEST_F(Overlay, ViewsLoadWithoutErrorsOrWarnings)
{
    QList<QQmlError> warnings;
    QObject::connect(&delegate().qmlEngine(), &QQmlEngine::warnings,
                     [&](const QList<QQmlError>& list) { warnings += list; });
    delegate().applicationDidFinishLaunching();
    MenuPanelWindow& panel = delegate().statusBarController()->menuPanel();
    delegate().statusBarController()->showMenuPanel();
    ASSERT_TRUE(waitForExposed(panel));

    for (QQuickView* view : std::initializer_list<QQuickView*>{overlayWindow(), &panel}) {
        EXPECT_EQ(view->status(), QQuickView::Ready) << view->source().toString().toStdString();
        EXPECT_TRUE(view->errors().isEmpty()) << view->source().toString().toStdString();
    }
    EXPECT_TRUE(overlayWindow()->isRootLoaded());
    EXPECT_TRUE(panel.isRootLoaded());
    for (const QQmlError& warning : warnings)
        ADD_FAILURE() << warning.toString().toStdString();
}

struct SignalCase
{
    const char* name;
    int signalNumber;
    bool beforeTheLoopRuns;
};

class QuitOnSignal : public ShellTest, public ::testing::WithParamInterface<SignalCase>
{
};

TEST_P(QuitOnSignal, EndsTheEventLoopWithExitCodeZero)
{
    delegate().applicationDidFinishLaunching();
    const int signalNumber = GetParam().signalNumber;
    if (GetParam().beforeTheLoopRuns)
        std::raise(signalNumber);
    else
        QTimer::singleShot(50, [signalNumber] { std::raise(signalNumber); });

    EXPECT_EQ(runEventLoop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitOnSignal,
                         ::testing::Values(SignalCase{"terminate", SIGTERM, false},
                                           SignalCase{"interrupt", SIGINT, false},
                                           SignalCase{"terminateDuringStartUp", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
