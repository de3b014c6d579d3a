// The companion on the desktop: resting while the screensaver runs, swapping from the tray,
// going up to the top panel and back down, and letting a click through after the pointer jumps
// off it.

#include "Journeys/Journey.h"
#include "Journeys/JourneyScreensaver.h"
#include "Journeys/OtherProgramWindow.h"
#include "TestSupport/EventLoopWait.h"

#include <algorithm>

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

// A point of `area` with none of the companion's pixels within `clearance` of it, or none.
std::optional<QPoint> pointClearOfTheCompanion(const QImage& before, const QImage& now, QRect area,
                                               int clearance)
{
    const auto changedNear = [&](QPoint centre) {
        for (int y = centre.y() - clearance; y <= centre.y() + clearance; ++y)
            for (int x = centre.x() - clearance; x <= centre.x() + clearance; ++x)
                if (x >= 0 && y >= 0 && x < now.width() && y < now.height() &&
                    pixelChanged(before.pixel(x, y), now.pixel(x, y)))
                    return true;
        return false;
    };
    for (int y = 2; y < area.height() - 2; y += 3)
        for (int x = 2; x < area.width() - 2; x += 3)
            if (!changedNear(QPoint(x, y)))
                return area.topLeft() + QPoint(x, y);
    return std::nullopt;
}

// A jump of the pointer (keynav, xdotool, a screen reader's mouse move) moves no device: from
// the figure to just beside it, the overlay lets go of the figure's rectangle all the same, and
// the next click reaches the window below.
TEST_F(Journey, AClickAfterThePointerJumpsOffTheFigureReachesTheWindowBelow)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const QRect standing = settledFigure();
    ASSERT_TRUE(standing.isValid());
    // Another program's window under the figure and well around it. Nobody names its owner, so
    // the companion does not climb onto it.
    const QRect below =
        standing.adjusted(-90, -90, 90, 90).intersected(QRect(QPoint(0, 40), m_screen->size()));
    OtherProgramWindow window(m_desktop->displayName(), "Notes", below, qRgb(48, 96, 192), {},
                              WindowMapping::inBackground);
    // Drawn once its corner shows its colour: the figure stands in its middle.
    std::optional<ScreenWindow> shown;
    ASSERT_TRUE(waitUntil(
        [&] {
            shown.reset();
            for (const ScreenWindow& each : m_screen->windowsNamed(window.title()))
                if (each.viewable)
                    shown = each;
            if (!shown)
                return false;
            const QImage corner =
                m_screen->grab(QRect(shown->geometry.topLeft() + QPoint(4, 4), QSize(8, 8)));
            QImage filled(corner.size(), QImage::Format_RGB32);
            filled.fill(window.colour());
            return changedPixels(filled, corner) == 0;
        },
        stepTimeout))
        << "the window did not map";
    // The window with its frame belongs to the desktop the companion's pixels differ from.
    ASSERT_TRUE(addToTheEmptyDesktop(*shown)) << "the window's frame could not be read";

    const std::optional<QPoint> onTheFigure = pointAtTheFigure();
    ASSERT_TRUE(onTheFigure) << "the overlay never took the pointer on the figure";
    const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
    ASSERT_TRUE(overlay);
    const auto takes = [&](QPoint point) {
        const std::vector<QRect> shape = m_screen->inputShape(*overlay);
        return std::any_of(shape.begin(), shape.end(),
                           [&](const QRect& each) { return each.contains(point); });
    };
    QRect figureRectangle;
    for (const QRect& each : m_screen->inputShape(*overlay))
        if (each.contains(*onTheFigure))
            figureRectangle = each;
    const std::optional<QPoint> beside = pointClearOfTheCompanion(
        m_emptyDesktop.copy(figureRectangle), m_screen->grab(figureRectangle), figureRectangle, 8);
    ASSERT_TRUE(beside) << "the figure fills its whole rectangle: "
                        << ::testing::PrintToString(figureRectangle);
    ASSERT_TRUE(takes(*beside));

    const int pressesBefore = window.presses();
    m_hands->warpTo(*beside);
    // A person's click comes a moment after the jump; the overlay has let go by then.
    EXPECT_TRUE(waitUntil([&] { return !takes(*beside); }, stepTimeout))
        << "the overlay kept the figure's rectangle after the pointer jumped off the figure";
    m_hands->press();
    m_hands->release();
    EXPECT_TRUE(waitUntil([&] { return window.presses() > pressesBefore; }, stepTimeout))
        << "the click after the jump did not reach the window below";
}

} // namespace
} // namespace plumora::testing
