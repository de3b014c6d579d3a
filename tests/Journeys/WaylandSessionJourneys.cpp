// Desktops that lack something: a Wayland session (sway, the program on its Xwayland) with no
// tray to reach the panel from, and an X11 desktop with no compositing manager to draw the
// companion over it.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

// What the program says in its status line, and so in the journal's "status" category.
const QString noTrayLine = QStringLiteral("launch Fablewisp again to open this panel");
const QString aboveNotKeptLine = QStringLiteral("cannot keep the companion above other windows");
const QString noCompositorLine = QStringLiteral("no compositing manager is running");

class WaylandSessionJourney : public Journey
{
protected:
    JourneyDesktop::Options desktopOptions() const override
    {
        return {.windowManager = JourneyDesktop::WindowManager::sway, .trayHost = false};
    }
    // Held still: a walk begun between finding the figure and clicking it takes the click
    // elsewhere.
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_HOLD_STILL"), QStringLiteral("1"));
        return environment;
    }
};

TEST_F(WaylandSessionJourney, WithoutATrayThePanelOpensByItselfAndTheSignUpBringsTheCompanion)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, launchTimeout))
        << "nothing showed: the panel did not open by itself";
    // Said as the panel opens; the journal may take it a moment after the window shows.
    EXPECT_TRUE(
        waitUntil([&] { return launchJournalHas(QStringLiteral("status"), noTrayLine); }, stepTimeout));

    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the sign-up did not sign in";
    closePanel();
    ASSERT_TRUE(waitUntil([&] { return !panel().has_value(); }, stepTimeout)) << "Escape left the panel open";
    ASSERT_TRUE(waitForCompanion()) << "no companion came after signing up";
    // sway's X11 side has no "above" state: said once the companion shows.
    EXPECT_TRUE(
        waitUntil([&] { return launchJournalHas(QStringLiteral("status"), aboveNotKeptLine); }, stepTimeout));
    // Placed where the program put it, whatever sway did with the window at first.
    const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->geometry.topLeft(), QPoint(0, 0));
    screenshot(QStringLiteral("wayland-session-no-tray"));

    // The companion's own menu reaches the panel: a right-click on it, once it has run in. A
    // press on a figure still running lands where it has just left.
    ASSERT_TRUE(waitForEventWith(QStringLiteral("desktop_stage_presence_changed"), "presence", "onstage"))
        << "the companion did not come to a stop on the desktop";
    const std::optional<QPoint> figure = pointAtTheFigure();
    ASSERT_TRUE(figure) << "the overlay never took the pointer on the figure";
    // Standing still with nothing over it, the figure goes to a window of its own: that window
    // lies where the overlay takes the figure's clicks, and the figure is seen there.
    std::optional<ScreenWindow> own;
    waitUntil([&] { return (own = m_screen->largestViewable("Fablewisp Figure")).has_value(); }, 10s);
    if (own) {
        EXPECT_TRUE(own->geometry.contains(*figure))
            << "the figure's own window is at " << own->geometry.x() << ", " << own->geometry.y() << " ("
            << own->geometry.width() << "x" << own->geometry.height()
            << "), away from where the figure takes clicks, " << figure->x() << ", " << figure->y();
    }
    const QRect atFigure(*figure - QPoint(4, 4), QSize(9, 9));
    EXPECT_GT(changedPixels(m_emptyDesktop.copy(atFigure), m_screen->grab(atFigure)), 0)
        << "no figure is seen where it takes clicks";
    m_hands->click(*figure, 3);
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "a right-click on the companion did not open the panel";
    ASSERT_TRUE(waitForPanelToSettle());
    const QRect shown = panel()->geometry.intersected(QRect(QPoint(0, 0), m_screen->size()));
    EXPECT_TRUE(waitUntil(
        [&] {
            return changedPixels(m_emptyDesktop.copy(shown), m_screen->grab(shown)) >
                   shown.width() * shown.height() / 2;
        },
        stepTimeout))
        << "the panel is mapped but does not show";
    screenshot(QStringLiteral("wayland-session-panel-from-the-companion"));
}

class NoCompositorJourney : public Journey
{
protected:
    JourneyDesktop::Options desktopOptions() const override { return {.compositingManager = false}; }

    // The panel's notice colour (what the desktop lacks), in the panel.
    int noticePixelsInPanel()
    {
        const auto open = panel();
        if (!open)
            return 0;
        const QImage shot = m_screen->grab(open->geometry);
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb pixel = shot.pixel(x, y);
                count += std::abs(qRed(pixel) - 0xb2) < 40 && std::abs(qGreen(pixel) - 0x50) < 40 &&
                         qBlue(pixel) < 50;
            }
        return count;
    }
};

TEST_F(NoCompositorJourney, SignedInThePanelSaysWhatIsMissingAndTheCompanionStaysHidden)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the sign-up did not sign in";
    EXPECT_TRUE(launchJournalHas(QStringLiteral("status"), noCompositorLine));
    // The notice stays in the panel after the sign-in's own lines.
    EXPECT_TRUE(waitUntil([&] { return noticePixelsInPanel() > 40; }, stepTimeout))
        << "the panel does not show what is missing";
    screenshot(QStringLiteral("no-compositor-panel"));
    closePanel();
    ASSERT_TRUE(waitUntil([&] { return !panel().has_value(); }, stepTimeout));
    // A relaunch of a signed-in person: the companion would be on the desktop by now.
    ASSERT_NO_FATAL_FAILURE(quit());
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), noCompositorLine));
    EXPECT_FALSE(m_screen->largestViewable("Fablewisp Overlay")) << "the overlay is drawn on black";
    EXPECT_FALSE(companionShown());
}

} // namespace
} // namespace plumora::testing
