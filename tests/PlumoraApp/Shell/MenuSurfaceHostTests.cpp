#include "MenuPanelTestSupport.h"

#include "PlumoraApp/Shell/MenuPanelPosition.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The menu surface's six reports, as the panel carries them out.
using MenuSurfaceHosting = MenuPanelTest;

TEST_F(MenuSurfaceHosting, TheModelsSurfaceReportsReachThePanelForTheControllersLifetime)
{
    FakeMenuPanelModel& model = menuModel;
    showSettled();
    Q_EMIT model.menuPreferredSizeReported({448, 512});
    QCoreApplication::processEvents();
    EXPECT_EQ(panel().size(), QSize(448, 512));

    // Gone with the controller: a later report reaches nobody (a dangling host would be used).
    relaunch();
    Q_EMIT model.menuPreferredSizeReported({448, 300});
    Q_EMIT model.menuResetReported();
    QCoreApplication::processEvents();
}

TEST_F(MenuSurfaceHosting, APreferredSizeResizesThePanel)
{
    showSettled();
    MenuSurfaceHost& host = controller();
    host.menuPreferredSizeChanged({448, 512});
    QCoreApplication::processEvents();
    EXPECT_EQ(panel().size(), QSize(448, 512));
}

TEST_F(MenuSurfaceHosting, TheHeadersDragMovesThePanelAndADoubleClickPutsItBack)
{
    clickTrayAt({600, 12});
    finishAnimations();
    const QPoint start = panel().position();
    const QPointF grip = QPointF(start) + QPointF(100, 12);
    MenuSurfaceHost& host = controller();

    host.menuDragBegan(grip);
    host.menuDragChanged(grip + QPointF(-150, 80));
    EXPECT_EQ(panel().position(), start + QPoint(-150, 80));
    host.menuDragEnded(grip + QPointF(-200, 100));
    EXPECT_EQ(MenuPanelPosition::loadPersisted(*userDefaults), QPointF(start + QPoint(-200, 100)));

    host.menuResetRequested();
    finishAnimations();
    EXPECT_EQ(panel().position(), start);
    EXPECT_EQ(controller().frame().customTopLeft(), std::nullopt);
}

TEST_F(MenuSurfaceHosting, AModalPickerKeepsThePanelThroughOutsideClicks)
{
    showSettled();
    MenuSurfaceHost& host = controller();
    host.menuSystemModalPresentationChanged(true);
    pressPointerOnDesktopAt({300, 400});
    finishAnimations();
    EXPECT_TRUE(panel().isVisible());

    host.menuSystemModalPresentationChanged(false);
    pressPointerOnDesktopAt({300, 400});
    finishAnimations();
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(MenuSurfaceHosting, RepeatingThatNothingCoversThePanelLeavesAPanelWithoutFocusOpen)
{
    // The panel opened while another program kept the focus (a window manager that does not
    // hand it over). The surface says "nothing covers me" on every appearance; only lifting a
    // suppression that was set may start the recheck that closes such a panel.
    activation.set(false);
    showSettled();
    ASSERT_TRUE(panel().isVisible());
    static_cast<MenuSurfaceHost&>(controller()).menuSystemModalPresentationChanged(false);
    finishAnimations();
    EXPECT_TRUE(panel().isVisible());
}

TEST_F(MenuSurfaceHosting, ReturningFromAPickerShowsAHiddenPanel)
{
    EXPECT_FALSE(panel().isVisible());
    static_cast<MenuSurfaceHost&>(controller()).restoreMenuAfterSystemPicker();
    finishAnimations();
    EXPECT_TRUE(panel().isVisible());
}

} // namespace
} // namespace plumora::testing
