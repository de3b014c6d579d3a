// The meme companion's desktop gags, started from the developer tab's runtime card with Doru
// chosen on an earlier launch: the Call tile puts Doru on the phone with a round ✕ beside it, a
// click next to the ✕ reaches the window below and the ✕ hangs up; the Glitch tile makes Doru
// break up, vanish beyond an edge and run back in; the Job Chase tile sends the pursuer sliding
// along the bottom while Doru flees; the Giant Peek tile has a giant Doru lean in from a screen
// edge; the Swarm tile brings eight clones of Doru backflipping and walking in, Doru comments on
// it, and they run off; the Brainrot tile makes Doru dance to its song.

#include "Journeys/DoruDevTabJourney.h"
#include "Journeys/OtherProgramWindow.h"

#include <QImage>

namespace plumora::testing {
namespace {

// The dismiss button's edge.
constexpr int kGagDismissSize = 30;

class GagJourney : public DoruDevTabJourney
{
protected:
    // Picks Doru up where it stands and lets go at three fifths of the screen's width, left of
    // where the panel opens; answers once it stands on the floor there again.
    void carryDoruRightOfTheMiddle()
    {
        const QRect standing = settledFigure();
        ASSERT_TRUE(standing.isValid()) << "Doru did not stand still";
        const std::optional<QPoint> grip = pointAtTheFigure();
        ASSERT_TRUE(grip) << "the pointer found no Doru to pick up";
        const QPoint dropAt(m_screen->size().width() * 3 / 5, grip->y() - 40);
        ASSERT_TRUE(pressOnOverlay(*grip)) << "the overlay heard no press on Doru";
        constexpr int steps = 20;
        for (int step = 1; step <= steps; ++step) {
            m_hands->moveTo(*grip + (dropAt - *grip) * step / steps);
            QElapsedTimer moved;
            moved.start();
            waitUntil([&] { return moved.elapsed() >= 50; }, 1s);
        }
        ASSERT_TRUE(waitUntil([&] { return figureBounds().contains(dropAt); }, stepTimeout))
            << "Doru did not follow the hand";
        m_hands->release();
        ASSERT_TRUE(waitUntil(
            [&] {
                const QRect now = figureBounds();
                return !now.isEmpty() && std::abs(now.bottom() - standing.bottom()) <= 12 &&
                       now.center().x() > m_screen->size().width() / 2;
            },
            stepTimeout))
            << "Doru did not come down right of the middle";
    }

    // The overlay's input region holds a 30 x 30 square: the call's ✕.
    std::optional<QRect> dismissButton()
    {
        const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
        if (!overlay)
            return std::nullopt;
        for (const QRect& each : m_screen->inputShape(*overlay))
            if (std::abs(each.width() - kGagDismissSize) <= 2 &&
                std::abs(each.height() - kGagDismissSize) <= 2)
                return each;
        return std::nullopt;
    }
};

TEST_F(GagJourney, TheCallTilePutsDoruOnThePhoneAndTheCrossHangsUp)
{
    const auto dev = meetDoruOnTheDevTab();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    ASSERT_TRUE(devItemInView(doruDevTileLabel(DeveloperRuntimeAction::call))) << "no Call tile";
    screenshot(QStringLiteral("gag-runtime-card"));
    // A call waits for Doru's speech bubble to go ("bubble_present"): press again until it takes.
    bool started = false;
    for (int press = 0; press < 4 && !started; ++press) {
        ASSERT_TRUE(tapDevTile(DeveloperRuntimeAction::call));
        started = waitForEventWith(QStringLiteral("doru_call_started"), "is_dev", "true", 5s);
    }
    ASSERT_TRUE(started) << "the Call tile started no call";
    closePanel();
    std::optional<QRect> cross;
    ASSERT_TRUE(waitUntil([&] { return (cross = dismissButton()).has_value(); }, stepTimeout))
        << "no ✕ took clicks beside the figure";
    screenshot(QStringLiteral("gag-call"));

    // Another program's window under the ✕'s neighbourhood takes a click just beside it.
    const QSize screen = m_screen->size();
    const QPoint beside = cross->center() + QPoint(0, -kGagDismissSize * 3);
    OtherProgramWindow window(
        m_desktop->displayName(), "Notes",
        QRect(beside - QPoint(40, 30), QSize(80, 60)).intersected(QRect(QPoint(), screen)),
        qRgb(48, 96, 192));
    ASSERT_TRUE(shownWindow(window)) << "the window did not map";
    cross = dismissButton();
    ASSERT_TRUE(cross) << "the call ended on its own";
    const QPoint besideNow = cross->center() + QPoint(0, -kGagDismissSize * 3);
    m_hands->click(besideNow);
    EXPECT_TRUE(waitUntil([&] { return window.presses() > 0; }, stepTimeout))
        << "the click beside the ✕ did not reach the window below";

    m_hands->click(cross->center());
    ASSERT_TRUE(waitForEventWith(QStringLiteral("doru_call_completed"), "reason", "user_dismissed"))
        << "the ✕ did not hang up";
    EXPECT_TRUE(waitUntil([&] { return !dismissButton().has_value(); }, stepTimeout)) << "the ✕ stayed";
    EXPECT_TRUE(waitForCompanion()) << "Doru did not come back";
}

TEST_F(GagJourney, TheGlitchTileMakesDoruVanishAndComeBack)
{
    const auto dev = meetDoruOnTheDevTab();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    ASSERT_TRUE(devItemInView(doruDevTileLabel(DeveloperRuntimeAction::glitch))) << "no Glitch tile";
    screenshot(QStringLiteral("gag-runtime-card-glitch"));
    ASSERT_TRUE(tapDevTile(DeveloperRuntimeAction::glitch));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("doru_glitch_started"), "is_dev", "true"))
        << "the Glitch tile started no glitch";
    closePanel();
    EXPECT_TRUE(waitForCompanionGone()) << "Doru did not vanish";
    ASSERT_TRUE(waitForEventWith(QStringLiteral("doru_glitch_completed"), "reason", "completed", 30s))
        << "the glitch did not finish";
    EXPECT_TRUE(waitForCompanion()) << "Doru did not come back";
    screenshot(QStringLiteral("gag-glitch-back"));
}

// The red heading bar of the job chase's pursuer picture.
bool isPursuerHeading(QColor color)
{
    return std::abs(color.red() - 0xe0) < 24 && std::abs(color.green() - 0x5a) < 24 &&
           std::abs(color.blue() - 0x4f) < 24;
}

TEST_F(GagJourney, TheChaseTileSlidesThePursuerAlongTheBottomWhileDoruFlees)
{
    const auto dev = meetDoruOnTheDevTab();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    ASSERT_TRUE(devItemInView(doruDevTileLabel(DeveloperRuntimeAction::jobChase))) << "no Job Chase tile";
    screenshot(QStringLiteral("gag-runtime-card-chase"));
    ASSERT_TRUE(tapDevTile(DeveloperRuntimeAction::jobChase));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("doru_job_chase_started"), "is_dev", "true"))
        << "the Job Chase tile started no chase";
    closePanel();

    // The pursuer stands on the floor: the bottom third of the screen.
    const QSize screen = m_screen->size();
    const QRect floorBand(0, screen.height() * 2 / 3, screen.width(), screen.height() / 3);
    PixelPatch first;
    ASSERT_TRUE(
        waitUntil([&] { return (first = largestPatchIn(floorBand, isPursuerHeading)).count > 60; }, 15s))
        << "no pursuer slid in along the bottom";
    screenshot(QStringLiteral("gag-job-chase"));
    PixelPatch later;
    EXPECT_TRUE(waitUntil(
        [&] {
            later = largestPatchIn(floorBand, isPursuerHeading);
            return later.count > 60 && std::abs(later.bounds.center().x() - first.bounds.center().x()) > 40;
        },
        5s))
        << "the pursuer did not move along the floor";
    ASSERT_TRUE(waitForEventWith(QStringLiteral("doru_job_chase_completed"), "reason", "completed", 40s))
        << "the chase did not finish";
    // The journal hears the end before the frame without the pursuer is on the screen.
    EXPECT_TRUE(waitUntil([&] { return largestPatchIn(floorBand, isPursuerHeading).count == 0; }, 5s))
        << "the pursuer stayed";
    EXPECT_TRUE(waitForCompanion()) << "Doru did not walk back in";
}

TEST_F(GagJourney, ThePeekTileHasAGiantDoruLeanInFromAScreenEdge)
{
    ASSERT_TRUE(returnWith(QStringLiteral("doru"))) << "Doru did not come";
    // Doru walks off by the nearer edge and the giant leans in at the other: carried right of the
    // middle, Doru leaves to the right and the giant comes in from the left.
    ASSERT_NO_FATAL_FAILURE(carryDoruRightOfTheMiddle());
    ASSERT_TRUE(openSettingsWithTheUserSectionClosed()) << "the settings did not show";
    const auto dev = openTheDevTab();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    // The tile closes the panel itself.
    ASSERT_TRUE(tapDevTile(DeveloperRuntimeAction::peek)) << "no Giant Peek tile";
    ASSERT_TRUE(waitForEventWith(QStringLiteral("doru_peek_started"), "is_dev", "true"))
        << "the Giant Peek tile started no peek";
    EXPECT_TRUE(waitUntil([&] { return !panel().has_value(); }, stepTimeout)) << "the panel stayed open";

    // The giant stands at a screen edge, far larger than the figure was.
    const QSize screen = m_screen->size();
    const QRect leftEdge(0, 0, screen.width() / 6, screen.height());
    const QRect rightEdge(screen.width() - screen.width() / 6, 0, screen.width() / 6, screen.height());
    const int figure = companionPixels();
    bool giant = false;
    EXPECT_TRUE(waitUntil(
        [&] {
            const int atEdge = std::max(companionPixelsIn(leftEdge), companionPixelsIn(rightEdge));
            return (giant = atEdge > std::max(3000, 2 * figure));
        },
        20s))
        << "no giant leaned in at an edge";
    if (giant)
        screenshot(QStringLiteral("gag-giant-peek"));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("doru_peek_completed"), "reason", "completed", 40s))
        << "the peek did not finish";
    EXPECT_TRUE(waitForCompanion()) << "Doru did not run back";
}

// The presence bubble's blue fill over the desktop: nothing else there is that blue.
bool isSwarmCommentaryBlue(QColor colour)
{
    return colour.blue() > 160 && colour.blue() - colour.red() > 90;
}

// Doru's commentary bubble as the screen shows it within `area`: the frame around all of its blue
// and how much of it shows. The clones are a layer above the figure and its bubble, so one may
// stand in front of the bubble and split its blue into pieces; the frame still spans the bubble.
struct SeenBubble
{
    QRect frame;
    int count = 0;
};

SeenBubble commentaryBubbleIn(const QImage& area)
{
    SeenBubble seen;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (isSwarmCommentaryBlue(QColor(area.pixel(x, y)))) {
                seen.frame |= QRect(x, y, 1, 1);
                ++seen.count;
            }
    return seen;
}

// A one-line bubble is some 44 points tall and wider than its words; a clone is narrower than
// the bubble, so some of its blue shows on either side of one in front of it.
constexpr QSize kSwarmBubbleAtLeast(100, 36);
constexpr int kSwarmBubbleShowing = 1500;

TEST_F(GagJourney, TheSwarmTileBringsEightClonesInToDanceAndTheyRunOff)
{
    const auto dev = meetDoruOnTheDevTab();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    const int figure = companionPixels();
    ASSERT_GT(figure, 0) << "Doru was not on the desktop";
    ASSERT_TRUE(tapDevTile(DeveloperRuntimeAction::swarm)) << "no Swarm tile";
    ASSERT_TRUE(waitForEventWith(QStringLiteral("doomscroll_swarm_started"), "count", "8"))
        << "the Swarm tile started no swarm";
    closePanel();

    // The clones fill the desktop beside Doru: eight more figures, most of them a little smaller
    // and without Doru's shadow.
    int swarmed = 0;
    EXPECT_TRUE(waitUntil([&] { return (swarmed = companionPixels()) > 5 * figure / 2; }, 10s))
        << "no clones came in: " << swarmed << " pixels against Doru's " << figure;
    // Once they are in, Doru's bubble comments on it.
    const QRect below = QRect(QPoint(0, 40), m_screen->size());
    SeenBubble bubble;
    EXPECT_TRUE(waitUntil(
        [&] {
            bubble = commentaryBubbleIn(m_screen->grab(below));
            return bubble.count > kSwarmBubbleShowing &&
                   bubble.frame.width() >= kSwarmBubbleAtLeast.width() &&
                   bubble.frame.height() >= kSwarmBubbleAtLeast.height();
        },
        10s))
        << "no commentary bubble showed: " << bubble.count << " pixels of its blue within "
        << bubble.frame.width() << "x" << bubble.frame.height();
    screenshot(QStringLiteral("gag-swarm"));

    ASSERT_TRUE(waitForEventWith(QStringLiteral("doomscroll_swarm_completed"), "reason", "elapsed", 30s))
        << "the swarm did not end";
    EXPECT_TRUE(waitUntil([&] { return companionPixels() < 2 * figure; }, 5s)) << "clones stayed behind";
    screenshot(QStringLiteral("gag-swarm-gone"));
}

TEST_F(GagJourney, TheBrainrotTileMakesDoruDanceToItsSong)
{
    const auto dev = meetDoruOnTheDevTab();
    ASSERT_TRUE(dev) << "the developer tab did not show";
    ASSERT_TRUE(tapDevTile(DeveloperRuntimeAction::brainrot)) << "no Brainrot tile";
    ASSERT_TRUE(waitForEventWith(QStringLiteral("brainrot_music_started"), "has_audio", "true"))
        << "the Brainrot tile started no dance";
    screenshot(QStringLiteral("gag-brainrot"));
    EXPECT_TRUE(waitForEventWith(QStringLiteral("brainrot_music_completed"), "reason", "completed", 30s))
        << "the dance did not end";
}

} // namespace
} // namespace plumora::testing
