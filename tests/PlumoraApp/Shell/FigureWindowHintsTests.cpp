// A figure's own window gets the overlay's window manager hints before each show, while it is
// still hidden, and takes no input anywhere; so does the shadow's, which is stacked under it.

#include "PlumoraApp/Desktop/Stage/GroundShadowWindow.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindow.h"
#include "PlumoraApp/Shell/FigureWindowHints.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"

#include "TestSupport/EventLoopWait.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace plumora;
using plumora::testing::waitUntil;

TEST(FigureWindowHints, EveryShowOfAFigureWindowIsHintedWhileItIsStillHidden)
{
    SimWindowManagerHints windowManager;
    FigureWindowHints hints(windowManager);
    QWindow overlay;
    overlay.setTitle(QStringLiteral("Fablewisp Overlay"));
    overlay.resize(300, 300);
    overlay.show();
    NativeSpineFigureWindow figure(overlay);
    QImage picture(40, 50, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);

    for (int show = 1; show <= 2; ++show) {
        figure.present(picture, picture.rect(), QRegion(picture.rect()), QPoint(10, 20));
        ASSERT_TRUE(figure.isVisible());
        ASSERT_EQ(windowManager.hinted.size(), static_cast<std::size_t>(show));
        EXPECT_FALSE(windowManager.hinted.back().wasVisible) << "the taskbar hint came after the show";
        EXPECT_FALSE(windowManager.onAllWorkspaces.back().wasVisible);
        EXPECT_FALSE(windowManager.standingAlone.back().wasVisible);
        EXPECT_FALSE(windowManager.takesClickAt(figure, QPoint(20, 25)))
            << "the figure's window takes clicks";
        figure.hide();
    }
    // The overlay's own showing is no business of the filter.
    EXPECT_EQ(windowManager.hinted.size(), 2u);
}

// The shadow's window is hinted as the figure's is, and stacked just above the overlay each time
// it shows, so the figure's window, shown before it, stays over it.
TEST(FigureWindowHints, TheShadowsWindowGoesJustAboveTheOverlayEachTimeItShows)
{
    SimWindowManagerHints windowManager;
    FigureWindowHints hints(windowManager);
    QQuickWindow overlay;
    overlay.setTitle(QStringLiteral("Fablewisp Overlay"));
    overlay.resize(300, 300);
    overlay.show();
    ASSERT_TRUE(waitUntil([&] { return overlay.isExposed(); }));
    QQuickItem stage(overlay.contentItem());
    GroundShadowWindow shadow;
    shadow.setPlacedIn(&stage);
    shadow.setBlurRadius(2);

    for (int show = 1; show <= 2; ++show) {
        shadow.setRect(QRectF(40, 250, 118, 22));
        shadow.setShown(true);
        ASSERT_TRUE(waitUntil([&] { return shadow.window() && shadow.window()->isVisible(); }));
        ASSERT_EQ(windowManager.restacks.size(), static_cast<std::size_t>(show));
        EXPECT_EQ(windowManager.restacks.back().window, shadow.window()->title());
        EXPECT_EQ(windowManager.restacks.back().sibling, overlay.title());
        EXPECT_EQ(windowManager.restacks.back().order, WindowStackOrder::above);
        EXPECT_FALSE(windowManager.takesClickAt(*shadow.window(), QPoint(5, 5))) << "the shadow takes clicks";
        // A move alone restacks nothing.
        const QPoint before = shadow.window()->position();
        shadow.setRect(QRectF(60, 250, 118, 22));
        ASSERT_TRUE(waitUntil([&] { return shadow.window()->position() == before + QPoint(20, 0); }));
        EXPECT_EQ(windowManager.restacks.size(), static_cast<std::size_t>(show));
        shadow.setShown(false);
        ASSERT_TRUE(waitUntil([&] { return !shadow.window()->isVisible(); }));
    }
    EXPECT_EQ(windowManager.hinted.size(), 2u);
}

// Where the window manager has no layer above the others (sway's and weston's X11 side), the
// figure's window is mapped past it, which puts it where the figure stands; elsewhere the window
// manager keeps it above. Asked again at each show: the window manager may change meanwhile.
TEST(FigureWindowHints, AFigureWindowGoesPastAWindowManagerThatCannotKeepItAbove)
{
    SimWindowManagerHints windowManager;
    FigureWindowHints hints(windowManager);
    QWindow overlay;
    overlay.resize(300, 300);
    overlay.show();
    NativeSpineFigureWindow figure(overlay);
    QImage picture(40, 50, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);

    for (const bool keepsAbove : {false, true, false}) {
        windowManager.keepsAbove = keepsAbove;
        figure.present(picture, picture.rect(), QRegion(picture.rect()), QPoint(10, 20));
        ASSERT_TRUE(figure.isVisible());
        EXPECT_EQ(figure.flags().testFlag(Qt::BypassWindowManagerHint), !keepsAbove)
            << (keepsAbove ? "kept from a window manager that keeps it above"
                           : "left to a window manager that cannot keep it above");
        EXPECT_TRUE(figure.flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_TRUE(figure.flags().testFlag(Qt::WindowTransparentForInput));
        figure.hide();
    }
}
