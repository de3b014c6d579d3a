// The window vacuum, started from the developer tab's runtime card with Doru chosen on an
// earlier launch, on the window managers people run: another program's window in front is
// photographed, its picture flies into Doru's mouth, the real window is minimised and comes back
// from the taskbar; a full-screen window in front is left alone, and so is every window behind it.

#include "Journeys/DoruDevTabJourney.h"
#include "Journeys/OtherProgramWindow.h"

#include <QImage>

#include <unistd.h>

namespace plumora::testing {
namespace {

using WindowManager = JourneyDesktop::WindowManager;

const QRgb kNotesColour = qRgb(200, 60, 150);

bool isNotesColour(QColor colour)
{
    return std::abs(colour.red() - qRed(kNotesColour)) < 12 &&
           std::abs(colour.green() - qGreen(kNotesColour)) < 12 &&
           std::abs(colour.blue() - qBlue(kNotesColour)) < 12;
}

class VacuumJourney : public DoruDevTabJourney, public ::testing::WithParamInterface<WindowManager>
{
protected:
    JourneyDesktop::Options desktopOptions() const override
    {
        JourneyDesktop::Options options = DoruDevTabJourney::desktopOptions();
        options.windowManager = GetParam();
        return options;
    }
    // Another program's window away from the panel, in the middle of the screen's height.
    QRect notesPlace(const QRect& panelGeometry) const
    {
        const QSize screen = m_screen->size();
        const QSize size(360, 240);
        const int x = panelGeometry.left() > screen.width() / 2 ? 40 : screen.width() - size.width() - 40;
        return QRect(QPoint(x, (screen.height() - size.height()) / 2), size);
    }
};

TEST_P(VacuumJourney, TheVacuumTileSucksAnotherProgramsWindowIntoDoruAndTheTaskbarGivesItBack)
{
    const auto dev = meetDoruOnTheDevTab();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    // The tile turned into view before the other windows come.
    ASSERT_TRUE(devItemInView(doruDevTileLabel(DeveloperRuntimeAction::vacuum))) << "no Vacuum tile";
    // Mapped in the background: the panel keeps the focus, so it stays open for the tile's tap.
    OtherProgramWindow notes(m_desktop->displayName(), "Notes", notesPlace(*dev), kNotesColour, {},
                             WindowMapping::inBackground);
    notes.announceProcess(std::uint32_t(::getpid()));
    const auto shown = shownWindow(notes);
    ASSERT_TRUE(shown) << "the window did not map";
    const QRect before = shown->geometry;

    ASSERT_TRUE(tapDevTile(DeveloperRuntimeAction::vacuum)) << "no Vacuum tile";
    ASSERT_TRUE(waitForEvent(QStringLiteral("desktop"), QStringLiteral("window_vacuum_started")))
        << "the Vacuum tile sucked in no window";
    ASSERT_TRUE(waitUntil([&] { return notes.isIconic(); }, 5s)) << "the real window was not minimised";
    // The window is gone from the screen, its picture still stands where it was: the flight.
    const QRect middle = QRect(before.center() - QPoint(30, 30), QSize(60, 60));
    EXPECT_TRUE(waitUntil([&] { return countIn(middle, isNotesColour) > 1200; }, 1s))
        << "no picture of the window where it stood";
    screenshot(QStringLiteral("vacuum-flight"));
    // Two seconds on, the picture has shrunk and spun into Doru's mouth and is gone.
    const QRect screen(QPoint(0, 0), m_screen->size());
    EXPECT_TRUE(waitUntil([&] { return countIn(screen, isNotesColour) == 0; }, 5s))
        << "the window's picture stayed on the screen";
    screenshot(QStringLiteral("vacuum-after"));
    EXPECT_FALSE(notes.isMapped());

    notes.activateFromTaskbar();
    EXPECT_TRUE(waitUntil([&] { return notes.isMapped() && !notes.isIconic(); }, stepTimeout))
        << "the taskbar did not give the window back";
    const auto back = shownWindow(notes);
    ASSERT_TRUE(back) << "the window did not show again";
    // Where the window manager puts it back is its own choice (openbox may place it anew).
    EXPECT_EQ(back->geometry.size(), before.size()) << "the window came back resized";
}

TEST_P(VacuumJourney, AFullScreenWindowInFrontIsLeftAlone)
{
    const auto dev = meetDoruOnTheDevTab();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    // The tile turned into view before the other windows come.
    ASSERT_TRUE(devItemInView(doruDevTileLabel(DeveloperRuntimeAction::vacuum))) << "no Vacuum tile";
    const auto panelWindow = panel();
    ASSERT_TRUE(panelWindow);
    // A window that could be taken, behind the full-screen one.
    // Both mapped in the background, so the panel keeps the focus and stays open.
    OtherProgramWindow notes(m_desktop->displayName(), "Notes", notesPlace(*dev), qRgb(60, 120, 200), {},
                             WindowMapping::inBackground);
    notes.announceProcess(std::uint32_t(::getpid()));
    ASSERT_TRUE(shownWindow(notes)) << "the window did not map";
    OtherProgramWindow player(m_desktop->displayName(), "Video player", notesPlace(*dev), kNotesColour, {},
                              WindowMapping::inBackground);
    player.announceProcess(std::uint32_t(::getpid()));
    ASSERT_TRUE(shownWindow(player)) << "the player did not map";
    player.setFullscreen(true);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto shown = shownWindow(player);
            return shown && shown->geometry == QRect(QPoint(0, 0), m_screen->size());
        },
        stepTimeout))
        << "the window manager did not make the player full screen";
    // The panel brought forward as from a taskbar: the full-screen window stays full screen behind it.
    player.activateFromTaskbar(panelWindow->id);
    ASSERT_TRUE(waitUntil([&] { return m_screen->activeWindow() == panelWindow->id; }, stepTimeout))
        << "the panel did not come forward";

    ASSERT_TRUE(tapDevTile(DeveloperRuntimeAction::vacuum)) << "no Vacuum tile";
    ASSERT_TRUE(waitForEventWith(QStringLiteral("window_vacuum_skipped"), "reason", "no_target"))
        << "the vacuum did not leave the full-screen window alone";
    EXPECT_TRUE(player.isMapped());
    EXPECT_FALSE(player.isIconic());
    EXPECT_FALSE(notes.isIconic()) << "the window behind the full-screen one was taken";
}

INSTANTIATE_TEST_SUITE_P(Journeys, VacuumJourney,
                         ::testing::Values(WindowManager::openbox, WindowManager::xfwm4),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return info.param == WindowManager::openbox ? "underOpenbox" : "underXfwm4";
                         });

} // namespace
} // namespace plumora::testing
