// The tray's panel as a person meets it: it takes the height of the page it shows, and one that
// a second launch opened stays open under the person's clicks.

#include "Journeys/Journey.h"
#include "TestSupport/EventLoopWait.h"

namespace plumora::testing {
namespace {

// The bar's tabs for a signed-in person with a companion: Home, Daily Quests, Inventory, Settings.
constexpr int homeTabIndex = 0;
constexpr int settingsTabIndex = 3;
// A spot of the header card, from the panel's top-left, where a click does nothing: beside the
// drag handle, above the tab bar.
constexpr QPoint quietHeaderSpot(120, 22);

class PanelJourney : public Journey
{
protected:
    // Opens a tab from the bar and answers the panel's height once it holds still.
    std::optional<int> heightAfterOpening(int tab)
    {
        const auto open = panel();
        if (!open)
            return std::nullopt;
        m_hands->click(tabPillPoint(open->geometry, tab));
        if (!waitForPanelToSettle())
            return std::nullopt;
        const auto settled = panel();
        return settled ? std::optional<int>(settled->geometry.height()) : std::nullopt;
    }
};

TEST_F(PanelJourney, ThePanelTakesEachPagesHeightAndKeepsNoBlankBandFromATallerOne)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openPanel()) << "the panel did not open from the tray";
    ASSERT_TRUE(waitForPanelToSettle());

    const std::optional<int> home = heightAfterOpening(homeTabIndex);
    ASSERT_TRUE(home) << "the panel closed on the home tab";
    const std::optional<int> settings = heightAfterOpening(settingsTabIndex);
    ASSERT_TRUE(settings) << "the panel closed on the settings tab";
    ASSERT_GT(*settings, *home + 60) << "the settings page is not the taller one";

    const std::optional<int> homeAgain = heightAfterOpening(homeTabIndex);
    ASSERT_TRUE(homeAgain) << "the panel closed on the way back home";
    EXPECT_NEAR(*homeAgain, *home, 2) << "home kept the settings page's height: a blank band under it";
}

TEST_F(PanelJourney, APanelASecondLaunchOpenedStaysOpenUnderClicksInside)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_FALSE(panel()) << "the panel is still open after sign-up";

    ASSERT_NO_FATAL_FAILURE(launchAgainWhileRunning());
    ASSERT_TRUE(waitUntil([&] { return panel().has_value(); }, stepTimeout))
        << "the second launch did not open the panel";
    ASSERT_TRUE(waitForPanelToSettle());

    for (int click = 1; click <= 3; ++click) {
        ASSERT_NO_FATAL_FAILURE(clickInPanel(quietHeaderSpot));
        // A close would begin its fade at once and end it within 0.3 s.
        ASSERT_FALSE(waitUntil([&] { return !panel().has_value(); }, std::chrono::milliseconds(1500)))
            << "click " << click << " inside the panel closed it";
    }
    // It still closes the ordinary way.
    closePanel();
    EXPECT_FALSE(panel()) << "the tray icon did not close the panel";
}

} // namespace
} // namespace plumora::testing
