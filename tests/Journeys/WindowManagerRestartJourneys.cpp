// The overlay under fluxbox, which moves it (its toolbar) and, restarted, forgets what the
// overlay asked for: a taskbar entry for it and a place 20 pixels too high.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <algorithm>

namespace plumora::testing {
namespace {

class FluxboxJourney : public Journey
{
protected:
    JourneyDesktop::Options desktopOptions() const override
    {
        return {.windowManager = JourneyDesktop::WindowManager::fluxbox};
    }

    std::optional<ScreenWindow> overlay() { return m_screen->largestViewable("Fablewisp Overlay"); }
    bool overlayKeptInPlace(QPoint topLeft)
    {
        const auto shown = overlay();
        if (!shown || shown->geometry.topLeft() != topLeft)
            return false;
        const std::vector<QByteArray> states = m_screen->windowStates(shown->id);
        return std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_TASKBAR") != states.end() &&
               std::find(states.begin(), states.end(), "_NET_WM_STATE_SKIP_PAGER") != states.end();
    }
};

TEST_F(FluxboxJourney, TheOverlayKeepsItsPlaceAndStaysOffTheTaskbarAcrossARestart)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    // The overlay covers the screen from its top-left corner, as the program placed it.
    EXPECT_TRUE(waitUntil([&] { return overlayKeptInPlace(QPoint(0, 0)); }, stepTimeout))
        << "at " << (overlay() ? overlay()->geometry.y() : -1);

    ASSERT_TRUE(m_desktop->restartWindowManager()) << "fluxbox did not restart";
    EXPECT_TRUE(waitUntil([&] { return overlayKeptInPlace(QPoint(0, 0)); }, stepTimeout))
        << "after the restart at " << (overlay() ? overlay()->geometry.y() : -1);
    EXPECT_TRUE(waitForCompanion()) << "the companion did not come back after the restart";
    screenshot(QStringLiteral("fluxbox-after-restart"));
}

} // namespace
} // namespace plumora::testing
