// A desktop whose panel and tray sit at the bottom: the companion stands on the work area's
// bottom edge all along it, and never in front of the panel or its tray icon.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QElapsedTimer>

namespace plumora::testing {
namespace {

class BottomPanelJourney : public Journey
{
protected:
    JourneyDesktop::Options desktopOptions() const override
    {
        return {.panelEdge = JourneyDesktop::PanelEdge::bottom};
    }
    // Held still, so that where it stands after the drop is where it came down.
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_HOLD_STILL"), QStringLiteral("1"));
        return environment;
    }
};

// The panel a new person meets first opens by itself, at the tray in the bottom panel where they
// will click it again: its bottom just above the panel, its side by the icon, not in the middle
// of the screen.
TEST_F(BottomPanelJourney, TheFirstPanelOpensAtTheTray)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the panel did not open itself";
    ASSERT_TRUE(waitForPanelToSettle());
    screenshot(QStringLiteral("bottom-panel-first-panel"));
    const auto icon = trayIcon();
    ASSERT_TRUE(icon) << "no tray icon";
    const QRect shown = panel()->geometry;
    EXPECT_LE(shown.bottom(), icon->geometry.top()) << "the panel covers the desktop's panel";
    EXPECT_GE(shown.bottom(), icon->geometry.top() - 40) << "the panel does not stand on the tray's panel";
    EXPECT_GE(shown.right(), icon->geometry.left() - 40) << "the panel is not by the tray icon";
}

TEST_F(BottomPanelJourney, TheCompanionStandsOnTheWorkAreaAndLeavesTheTrayIconClickable)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    const auto icon = trayIcon();
    ASSERT_TRUE(icon) << "no tray icon";
    const int workAreaBottom = icon->geometry.top();
    const QRect standing = settledFigure();
    ASSERT_TRUE(standing.isValid());
    EXPECT_LT(standing.bottom(), workAreaBottom) << "the figure stands in front of the panel";
    EXPECT_GE(standing.bottom(), workAreaBottom - 16)
        << "the figure does not stand on the work area's bottom";

    // Carried over the tray icon and let go there: it lands on the work area above the icon.
    const std::optional<QPoint> grip = pointAtTheFigure();
    ASSERT_TRUE(grip);
    const QPoint overTheIcon(icon->geometry.center().x(), grip->y() - 60);
    ASSERT_TRUE(pressOnOverlay(*grip)) << "the overlay heard no press on the figure";
    for (int step = 1; step <= 20; ++step) {
        m_hands->moveTo(*grip + (overTheIcon - *grip) * step / 20);
        QElapsedTimer pause;
        pause.start();
        waitUntil([&] { return pause.elapsed() >= 50; }, 1s);
    }
    // Held still over the icon before letting go, as a person sets it down: a hand let go while
    // it still moves throws the figure.
    QElapsedTimer hold;
    hold.start();
    waitUntil([&] { return hold.elapsed() >= 500; }, 1s);
    m_hands->release();
    const QRect dropped = settledFigure();
    ASSERT_TRUE(dropped.isValid());
    EXPECT_GE(dropped.right(), icon->geometry.left() - 40) << "the figure did not come down by the tray";
    EXPECT_LT(dropped.bottom(), workAreaBottom) << "the dropped figure stands in front of the panel";
    EXPECT_LT(overlayBounds().bottom(), workAreaBottom) << "the companion's stage reaches over the panel";

    // The icon takes the person's click.
    ASSERT_NO_FATAL_FAILURE(clickTray());
    EXPECT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "a click on the tray icon beside the companion did not open the panel";
}

} // namespace
} // namespace plumora::testing
