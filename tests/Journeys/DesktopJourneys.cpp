// The companion on the desktop: resting while the screensaver runs, swapping from the tray, and
// going up to the top panel and back down.

#include "Journeys/Journey.h"
#include "Journeys/JourneyScreensaver.h"

namespace plumora::testing {
namespace {

TEST_F(Journey, TheCompanionRestsWhileTheScreensaverRunsAndWakesAfter)
{
    JourneyScreensaver screensaver;
    ASSERT_TRUE(screensaver.start(m_desktop->busAddress())) << "cannot offer the screensaver on the bus";
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    ASSERT_TRUE(waitForEventWith(QStringLiteral("desktop_stage_presence_changed"), "presence", "onstage"));

    beginStep();
    screensaver.setActive(true);
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Mochi is taking a break")))
        << "the companion did not go to rest";
    beginStep();
    screensaver.setActive(false);
    // Its rest has ended once it stirs or wakes; "is still waking up" comes while it rests on.
    EXPECT_TRUE(m_journal->waitFor(
        [](const JournalEvent& event) {
            return event.category == QStringLiteral("status") &&
                   (event.message == QStringLiteral("Mochi is stirring awake") ||
                    event.message == QStringLiteral("Mochi is waking up"));
        },
        stepTimeout))
        << "the companion did not wake";
    // Awake, a tap on the figure opens its menu; asleep, the tap would only wake it.
    ASSERT_TRUE(tapTheFigure()) << "the pointer found no figure to tap";
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Mochi is right here")))
        << "the companion is not awake: a tap did not open its menu";
}

TEST_F(Journey, TheTraySwapsTheCompanionAndSendsItToTheTopPanelAndBack)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());

    ASSERT_NO_FATAL_FAILURE(chooseCompanionFromTray(1));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("companion_switched"), "companion_id", "tansy"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Tansy is here")));
    EXPECT_TRUE(waitForCompanion()) << "the new companion is not on the desktop";
    if (const auto menu = openTrayMenu()) {
        const auto companions = hoverMenuRow(*menu, static_cast<int>(TrayMenuRow::companion));
        EXPECT_TRUE(companions && menuRowTicked(*companions, 1) && !menuRowTicked(*companions, 0))
            << "the tray does not tick the new companion alone";
        closeMenus();
    }

    ASSERT_NO_FATAL_FAILURE(togglePlacementFromTray());
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("settled into the notch")))
        << "the companion did not go to the top panel";
    EXPECT_TRUE(waitForFigureInTopPanel()) << "the figure is not visible in the top panel's band";
    ASSERT_NO_FATAL_FAILURE(togglePlacementFromTray());
    // Its landing line varies ("landed safely", "Back where I can keep you company…"); the figure
    // standing on the desktop again does not.
    EXPECT_TRUE(waitForFigureBelowTopPanel()) << "the companion is not on the desktop after coming down";
}

// From the top panel the new companion comes down to the desktop and greets there.
TEST_F(Journey, ACompanionChosenFromTheTrayWhileTheCompanionSitsInTheTopPanelDropsToTheDesktop)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    ASSERT_NO_FATAL_FAILURE(togglePlacementFromTray());
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("settled into the notch")))
        << "the companion did not go to the top panel";
    ASSERT_TRUE(waitForFigureInTopPanel()) << "the figure is not visible in the top panel's band";

    ASSERT_NO_FATAL_FAILURE(chooseCompanionFromTray(1));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("companion_switched"), "companion_id", "tansy"));
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Tansy is here")))
        << "the new companion did not greet";
    EXPECT_TRUE(waitForFigureBelowTopPanel()) << "the new companion did not come down to the desktop";
}

} // namespace
} // namespace plumora::testing
