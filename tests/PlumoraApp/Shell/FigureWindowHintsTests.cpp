// A figure's own window gets the overlay's window manager hints before each show, while it is
// still hidden, and takes no input anywhere.

#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindow.h"
#include "PlumoraApp/Shell/FigureWindowHints.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"

#include "TestSupport/EventLoopWait.h"

#include <QImage>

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
