#include "MenuPanelTestSupport.h"

#include "PlumoraApp/Shell/MenuPanelPosition.h"

#include <QSignalSpy>

namespace plumora::testing {
namespace {

using State = StatusBarController::MenuTransitionState;

// Where the panel opens.

using MenuPanelDefaultPlace = MenuPanelTest;

TEST_F(MenuPanelDefaultPlace, OpensUnderTheClickThatActivatedATrayWithoutIconGeometry)
{
    ASSERT_FALSE(controller().trayIcon().geometry().isValid()) << "the offscreen platform has no tray";
    clickTrayAt({600, 12});
    // The icon is taken to lie within 20 of the click: 32 + 18 below the top, centred on it.
    EXPECT_EQ(panel().geometry(), QRect(600 - 224, 32 + 18, 448, 600));
}

TEST_F(MenuPanelDefaultPlace, OpensUnderTheTopRightCornerBeforeAnyClick)
{
    controller().showMenuPanel();
    EXPECT_EQ(panel().geometry(), QRect(1440 - 448 - 8, 24 + 18, 448, 600));
}

TEST_F(MenuPanelDefaultPlace, AClickOffEveryPanelSaysNothingOfTheIconAndOpensAtTheTrayCorner)
{
    // A pointer a Wayland compositor last let the X server see, in the middle of the screen.
    clickTrayAt({700, 450});
    EXPECT_EQ(panel().geometry(), QRect(1440 - 448 - 8, 24 + 18, 448, 600));
}

TEST_F(MenuPanelDefaultPlace, WithOnlyABottomPanelTheTrayCornerIsTheBottomRight)
{
    ScreenInfo primary = SimScreenProvider::makeScreen(QStringLiteral("eDP-1"), QRectF(0, 0, 1440, 900),
                                                       EdgeInsets{.bottom = 30});
    primary.isMain = true;
    sim.screens->setScreens({primary});
    controller().showMenuPanel();
    // Its bottom 8 above the bottom panel, its right 8 inside the screen.
    EXPECT_EQ(panel().geometry(), QRect(1440 - 448 - 8, 870 - 8 - 600, 448, 600));
}

TEST_F(MenuPanelDefaultPlace, FollowsAClickOnATrayOnTheNegativeOriginScreen)
{
    ScreenInfo primary = SimScreenProvider::makeScreen(QStringLiteral("eDP-1"), QRectF(0, 0, 1440, 900),
                                                       EdgeInsets{.top = 24});
    primary.isMain = true;
    sim.screens->setScreens(
        {primary, SimScreenProvider::makeScreen(QStringLiteral("HDMI-1"), QRectF(-1920, -200, 1920, 1080),
                                                EdgeInsets{.top = 24})});
    clickTrayAt({-40, -190});
    // The right margin of that screen wins: it ends at x = 0.
    EXPECT_EQ(panel().geometry(), QRect(-448 - 8, -190 + 20 + 18, 448, 600));
}

// Dragging to a remembered place.

class MenuPanelDrag : public MenuPanelTest
{
protected:
    bool storedPosition() const { return userDefaults->contains(MenuPanelPosition::xKey); }
    // A place the user left the panel at in an earlier run.
    void rememberPlace(QPointF topLeft)
    {
        userDefaults->setReal(MenuPanelPosition::xKey, topLeft.x());
        userDefaults->setReal(MenuPanelPosition::yKey, topLeft.y());
        relaunch();
    }
};

TEST_F(MenuPanelDrag, FollowsThePointerAndStoresThePlaceOnlyAtTheEnd)
{
    clickTrayAt({600, 12});
    finishAnimations();
    const QPoint start = panel().position(); // (376, 50)
    const QPointF grip = QPointF(start) + QPointF(100, 12);

    controller().beginMenuPanelDrag(grip);
    controller().updateMenuPanelDrag(grip + QPointF(-150, 80));
    EXPECT_EQ(panel().position(), start + QPoint(-150, 80));
    EXPECT_EQ(controller().frame().customTopLeft(), QPointF(start + QPoint(-150, 80)));
    EXPECT_FALSE(storedPosition());

    controller().endMenuPanelDrag(grip + QPointF(-200, 100));
    EXPECT_EQ(panel().position(), start + QPoint(-200, 100));
    EXPECT_EQ(MenuPanelPosition::loadPersisted(*userDefaults), QPointF(start + QPoint(-200, 100)));
}

TEST_F(MenuPanelDrag, IsKeptInsideTheScreenItIsDraggedTo)
{
    showSettled();
    const QPointF grip = QPointF(panel().position()) + QPointF(10, 10);
    controller().beginMenuPanelDrag(grip);
    controller().endMenuPanelDrag(grip + QPointF(5000, 5000));
    EXPECT_EQ(panel().position(), QPoint(984, 292));

    controller().beginMenuPanelDrag(QPointF(994, 302));
    controller().endMenuPanelDrag(QPointF(-1400, 10));
    EXPECT_EQ(panel().position(), QPoint(-1410, 0)) << "onto the screen at the left, 200 higher";
}

TEST_F(MenuPanelDrag, AnUpdateWithoutABeginOnlyTakesHoldOfThePanel)
{
    showSettled();
    const QPoint start = panel().position();
    controller().updateMenuPanelDrag(QPointF(start) + QPointF(40, 10));
    EXPECT_EQ(panel().position(), start);
    controller().updateMenuPanelDrag(QPointF(start) + QPointF(10, 30));
    EXPECT_EQ(panel().position(), start + QPoint(-30, 20));
}

TEST_F(MenuPanelDrag, EndsARunningFade)
{
    FakeMenuPanelModel& model = menuModel;
    showSettled();
    controller().closeMenuPanel();
    clock.advance(StatusBarController::dismissDuration / 2);
    controller().beginMenuPanelDrag(QPointF(panel().position()) + QPointF(10, 10));
    EXPECT_EQ(controller().transitionState(), State::idle);
    EXPECT_EQ(panel().opacity(), 1);
    EXPECT_TRUE(model.menuPresented);
    finishAnimations();
    EXPECT_TRUE(panel().isVisible());
}

TEST_F(MenuPanelDrag, TheNextLaunchOpensAtTheRememberedPlace)
{
    showSettled();
    const QPointF grip = QPointF(panel().position()) + QPointF(10, 10);
    controller().beginMenuPanelDrag(grip);
    controller().endMenuPanelDrag(QPointF(300, 210));

    relaunch();
    EXPECT_EQ(controller().frame().customTopLeft(), QPointF(290, 200));
    clickTrayAt({1200, 12});
    EXPECT_EQ(panel().position(), QPoint(290, 200));
}

TEST_F(MenuPanelDrag, APlaceLeftJustAboveTheDefaultIsForgotten)
{
    // The default place under the top-right corner is (984, 42); the visible top is 24.
    rememberPlace({985, 34});
    showSettled();
    EXPECT_EQ(panel().position(), QPoint(984, 42));
    EXPECT_EQ(controller().frame().customTopLeft(), std::nullopt);
    EXPECT_FALSE(storedPosition());
}

TEST_F(MenuPanelDrag, APlaceThreeToTheSideOfTheDefaultIsKept)
{
    rememberPlace({981, 34});
    showSettled();
    EXPECT_EQ(panel().position(), QPoint(981, 34));
    EXPECT_EQ(MenuPanelPosition::loadPersisted(*userDefaults), QPointF(981, 34));
}

TEST_F(MenuPanelDrag, APlaceOnAScreenSinceUnpluggedMovesOntoTheTrayScreenAndIsStored)
{
    userDefaults->setReal(MenuPanelPosition::xKey, -1500);
    userDefaults->setReal(MenuPanelPosition::yKey, 100);
    sim.screens->removeScreen(QStringLiteral("HDMI-1"));
    clickTrayAt({1200, 12});
    EXPECT_EQ(panel().position(), QPoint(8, 100));
    EXPECT_EQ(MenuPanelPosition::loadPersisted(*userDefaults), QPointF(8, 100));
}

TEST_F(MenuPanelDrag, AMalformedStoredPlaceOpensAtTheDefaultPlace)
{
    userDefaults->setString(MenuPanelPosition::xKey, QStringLiteral("far left"));
    userDefaults->setReal(MenuPanelPosition::yKey, 100);
    controller().showMenuPanel();
    EXPECT_EQ(panel().position(), QPoint(984, 42));
}

TEST_F(MenuPanelDrag, TheGuestMenuOpensAtTheTrayAndTheRememberedPlaceSurvives)
{
    FakeMenuPanelModel& model = menuModel;
    model.becomeGuest();
    rememberPlace({300, 100});
    controller().showMenuPanel();
    EXPECT_EQ(panel().geometry(), QRect(984, 42, 448, 600)) << "not at the tray";
    EXPECT_EQ(MenuPanelPosition::loadPersisted(*userDefaults), QPointF(300, 100));
}

TEST_F(MenuPanelDrag, TheOpenGuestMenuGrowsBelowTheTrayAndRisesOnlyToStayOnTheScreen)
{
    FakeMenuPanelModel& model = menuModel;
    model.becomeGuest();
    showSettled();
    ASSERT_EQ(panel().geometry(), QRect(984, 42, 448, 600));

    // The sign-in form opens: the buttons above it stay where the person saw them.
    controller().syncMenuSize(QSizeF(448, 700));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel().geometry(), QRect(984, 42, 448, 700));
    // Too tall to keep its top: its bottom stops 8 above the screen's.
    controller().syncMenuSize(QSizeF(448, 870));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel().geometry(), QRect(984, 900 - 8 - 870, 448, 870));

    // Shown again, it is at the tray again.
    model.authenticated = true;
    controller().closeMenuPanel();
    finishAnimations();
    ASSERT_FALSE(panel().isVisible());
    model.becomeGuest();
    showSettled();
    EXPECT_EQ(panel().geometry(), QRect(984, 42, 448, 600));
}

// Back to the default place.

using MenuPanelReset = MenuPanelDrag;

TEST_F(MenuPanelReset, MovesAnOpenPanelBackOverTheResetTimeAndForgetsThePlace)
{
    FakeMenuPanelModel& model = menuModel;
    rememberPlace({300, 100});
    showSettled();
    ASSERT_EQ(panel().position(), QPoint(300, 100));

    controller().resetMenuPanelToDefault();
    EXPECT_FALSE(storedPosition());
    EXPECT_EQ(controller().frame().customTopLeft(), std::nullopt);
    EXPECT_EQ(model.notchSuspensions, 1);
    EXPECT_TRUE(controller().frame().isMovingBack());

    clock.advance(MenuPanelFrame::resetMoveDuration / 2);
    EXPECT_NE(panel().position(), QPoint(300, 100));
    controller().syncMenuSize(QSizeF(448, 400));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel().height(), 600) << "no resize while the panel moves back";

    clock.advance(MenuPanelFrame::resetMoveDuration);
    EXPECT_FALSE(controller().frame().isMovingBack());
    EXPECT_EQ(panel().position(), QPoint(984, 42));
}

TEST_F(MenuPanelReset, ADoubleClickShowsAHiddenPanelAtTheDefaultPlace)
{
    rememberPlace({300, 100});
    Q_EMIT controller().trayIcon().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().position(), QPoint(984, 42));
    EXPECT_FALSE(storedPosition());
}

TEST_F(MenuPanelReset, DuringAFadeOutKeepsThePanelOpen)
{
    showSettled();
    controller().closeMenuPanel();
    clock.advance(StatusBarController::dismissDuration / 2);
    controller().resetMenuPanelToDefault();
    finishAnimations();
    EXPECT_TRUE(panel().isVisible());
}

// The size the menu asks for.

using MenuPanelSize = MenuPanelTest;

TEST_F(MenuPanelSize, SeveralReportsInOneTurnGiveOneResizeToTheLast)
{
    showSettled();
    QSignalSpy heightChanges(&panel(), &QWindow::heightChanged);
    controller().syncMenuSize(QSizeF(448, 500));
    controller().syncMenuSize(QSizeF(448, 520));
    EXPECT_EQ(panel().height(), 600) << "applied on the next turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(panel().size(), QSize(448, 520));
    EXPECT_EQ(heightChanges.count(), 1);
    EXPECT_EQ(panel().position(), QPoint(984, 42)) << "grows and shrinks downwards";
}

TEST_F(MenuPanelSize, IgnoresChangesOfHalfAPixelOrLess)
{
    showSettled();
    controller().syncMenuSize(QSizeF(448, 520));
    QCoreApplication::processEvents();
    QSignalSpy heightChanges(&panel(), &QWindow::heightChanged);
    controller().syncMenuSize(QSizeF(448, 520.4));
    QCoreApplication::processEvents();
    EXPECT_EQ(heightChanges.count(), 0);
    controller().syncMenuSize(QSizeF(448, 520.6));
    QCoreApplication::processEvents();
    EXPECT_EQ(heightChanges.count(), 1);
}

TEST_F(MenuPanelSize, ASizeReportedDuringAFadeWaitsForItsEnd)
{
    controller().showMenuPanel();
    controller().syncMenuSize(QSizeF(448, 480));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel().height(), 600);
    finishAnimations();
    EXPECT_EQ(panel().height(), 480);
}

TEST_F(MenuPanelSize, ARouteChangeAppliesTheRoutesSizeUntilTheMenuReportsItsOwn)
{
    FakeMenuPanelModel& model = menuModel;
    showSettled();
    controller().syncMenuSize(QSizeF(448, 500));
    model.routeSize = QSize(520, 700);
    Q_EMIT model.menuRouteChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel().size(), QSize(520, 700)) << "the reported size of the old route is dropped";
    controller().syncMenuSize(QSizeF(520, 640));
    QCoreApplication::processEvents();
    EXPECT_EQ(panel().size(), QSize(520, 640));
}

} // namespace
} // namespace plumora::testing
