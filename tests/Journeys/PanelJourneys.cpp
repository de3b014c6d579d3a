// The tray's panel as a person meets it: it takes the height of the page it shows, it reopens as
// it was after standing closed a while, and one that a second launch opened stays open under the
// person's clicks.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QTest>

namespace plumora::testing {
namespace {

// The bar's tabs for a signed-in person with a companion: Home, Daily Quests, Inventory, Settings.
constexpr int homeTabIndex = 0;
constexpr int settingsTabIndex = 4;
// A spot of the header card, from the panel's top-left, where a click does nothing: beside the
// drag handle, above the tab bar.
constexpr QPoint quietHeaderSpot(120, 22);

class PanelJourney : public Journey
{
protected:
    // Opens a tab from the bar and answers the panel's height once it holds still. With
    // `from`, the height the panel had on the previous tab: the tab's page is there once the
    // panel's height has left it.
    std::optional<int> heightAfterOpening(int tab, std::optional<int> from = std::nullopt)
    {
        const auto open = panel();
        if (!open)
            return std::nullopt;
        m_hands->click(tabPillPoint(open->geometry, tab));
        if (from && !waitForPanelHeightOtherThan(*from))
            return std::nullopt;
        if (!waitForPanelToSettle())
            return std::nullopt;
        const auto settled = panel();
        return settled ? std::optional<int>(settled->geometry.height()) : std::nullopt;
    }
    // Pixels of the band just above the panel's bottom padding that differ from the band's
    // first pixel: a page that fills the panel draws there, a panel taller than its page shows
    // one flat colour.
    int drawnPixelsAboveTheBottom()
    {
        const auto open = panel();
        if (!open)
            return 0;
        const QRect band(open->geometry.left() + 24, open->geometry.bottom() - 100,
                         open->geometry.width() - 48, 70);
        const QImage shot = m_screen->grab(band);
        const QColor ground = shot.pixelColor(0, 0);
        int drawn = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                drawn += std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                                     std::abs(c.blue() - ground.blue()) >
                                 30
                             ? 1
                             : 0;
            }
        return drawn;
    }
};

TEST_F(PanelJourney, ThePanelTakesEachPagesHeightAndKeepsNoBlankBandFromATallerOne)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openPanel()) << "the panel did not open from the tray";
    ASSERT_TRUE(waitForPanelToSettle());

    // The panel opens on the settings page the sign-up left it on, the tallest of the four.
    const std::optional<int> settings = heightAfterOpening(settingsTabIndex);
    ASSERT_TRUE(settings) << "the panel closed on the settings tab";
    const std::optional<int> home = heightAfterOpening(homeTabIndex, settings);
    ASSERT_TRUE(home) << "the home tab did not take the home page's height";
    ASSERT_GT(*settings, *home + 60) << "the settings page is not the taller one";

    const std::optional<int> settingsAgain = heightAfterOpening(settingsTabIndex, home);
    ASSERT_TRUE(settingsAgain) << "the settings tab did not take its page's height again";
    const std::optional<int> homeAgain = heightAfterOpening(homeTabIndex, settingsAgain);
    ASSERT_TRUE(homeAgain) << "the panel kept the settings page's height on the way back home";
    EXPECT_NEAR(*homeAgain, *home, 2) << "home took another height the second time";
    EXPECT_GT(drawnPixelsAboveTheBottom(), 200)
        << "a blank band under the home page: the panel is taller than it";
}

// Once the panel has stayed closed for 5 s the program hands back what its showing left
// behind; the panel is left closed past that.
constexpr std::chrono::seconds panelLeftClosed(7);

TEST_F(PanelJourney, APanelLeftClosedAWhileReopensOnThePageAndHeightItHad)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(openPanel()) << "the panel did not open from the tray";
    ASSERT_TRUE(waitForPanelToSettle());
    const auto settingsOpen = panel();
    ASSERT_TRUE(settingsOpen);
    const std::optional<int> home = heightAfterOpening(homeTabIndex, settingsOpen->geometry.height());
    ASSERT_TRUE(home) << "the home tab did not take the home page's height";
    const QRect before = panel()->geometry;
    screenshot(QStringLiteral("panel-before-left-closed"));

    closePanel();
    ASSERT_FALSE(panel()) << "the panel did not close";
    QTest::qWait(int(std::chrono::milliseconds(panelLeftClosed).count()));
    EXPECT_FALSE(panel()) << "the closed panel came back by itself";

    ASSERT_TRUE(openPanel()) << "the panel did not open again";
    ASSERT_TRUE(waitForPanelToSettle());
    const auto reopened = panel();
    ASSERT_TRUE(reopened);
    screenshot(QStringLiteral("panel-reopened-after-left-closed"));
    EXPECT_EQ(reopened->geometry, before) << "the panel reopened elsewhere or at another height";
    EXPECT_GT(drawnPixelsAboveTheBottom(), 200) << "the reopened home page is blank at its bottom";
    EXPECT_TRUE(heightAfterOpening(settingsTabIndex, home)) << "the reopened panel's tabs do not answer";
}

using WindowManager = JourneyDesktop::WindowManager;

// The same under each window manager: they differ in how they give the focus to a window that
// a program maps without a click of the person's.
class SecondLaunchPanelJourney : public PanelJourney, public ::testing::WithParamInterface<WindowManager>
{
protected:
    JourneyDesktop::Options desktopOptions() const override { return {.windowManager = GetParam()}; }
};

TEST_P(SecondLaunchPanelJourney, APanelASecondLaunchOpenedStaysOpenUnderClicksInside)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    // A fresh launch of a signed-in person, started again at once, as from the application menu.
    ASSERT_NO_FATAL_FAILURE(relaunch());
    ASSERT_FALSE(panel()) << "the panel opened by itself";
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

INSTANTIATE_TEST_SUITE_P(Journeys, SecondLaunchPanelJourney,
                         ::testing::Values(WindowManager::openbox, WindowManager::xfwm4),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return info.param == WindowManager::openbox ? "underOpenbox" : "underXfwm4";
                         });

} // namespace
} // namespace plumora::testing
