// The figure under the person's hand: taps in a row are pokes it minds; it is picked up, carried
// and put down, or thrown.

#include "Journeys/Journey.h"

#include "Journeys/OtherProgramWindow.h"
#include "TestSupport/EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

namespace plumora::testing {
namespace {

class FigureJourney : public Journey
{
protected:
    // The figure's body alone: the largest patch of its bright pixels, without its shadow or a
    // speech bubble.
    QRect bodyBounds()
    {
        const QRect area = overlayBounds();
        const QImage before = m_emptyDesktop.copy(area);
        const QImage now = m_screen->grab(area);
        std::vector<bool> mask(std::size_t(now.width() * now.height()));
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                mask[std::size_t(y * now.width() + x)] =
                    qGray(now.pixel(x, y)) > 150 && pixelChanged(before.pixel(x, y), now.pixel(x, y));
        return largestPatch(std::move(mask), now.width()).bounds.translated(area.topLeft());
    }

    // Whether `overlay` takes a click at `point` (its input region has it).
    bool overlayTakesThePointerAt(const ScreenWindow& overlay, QPoint point)
    {
        const std::vector<QRect> shape = m_screen->inputShape(overlay);
        return std::any_of(shape.begin(), shape.end(),
                           [&](const QRect& each) { return each.contains(point); });
    }

    // Lets `duration` pass with the event loop running, as a person's hand takes its time.

    // Moves the held pointer from `from` to `to` in even steps over `duration`.
    void glide(QPoint from, QPoint to, std::chrono::milliseconds duration)
    {
        constexpr int steps = 20;
        for (int step = 1; step <= steps; ++step) {
            m_hands->moveTo(from + (to - from) * step / steps);
            runEventsFor(duration / steps);
        }
    }

    // Carries the figure from where it stands to `to` and lets go once the hand has held still.
    // The figure is pressed on until the overlay hears it: a busy window manager may keep a press
    // for itself.
    void carryTheFigureTo(QPoint to)
    {
        const std::optional<QPoint> grip = pointAtTheFigure();
        ASSERT_TRUE(grip) << "the pointer found no figure to pick up";
        ASSERT_TRUE(pressOnOverlay(*grip)) << "the overlay heard no press on the figure";
        glide(*grip, to, 1000ms);
        runEventsFor(300ms);
        m_hands->release();
    }
};

// The companion starts no routine of its own: a seated companion answers pokes with a comment
// of its own rather than the standing reactions these journeys look for.
class StandingFigureJourney : public FigureJourney
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_HOLD_STILL"), QStringLiteral("1"));
        return environment;
    }
};

// Five taps within a couple of seconds are pokes, not a menu: the figure minds them, and minds
// the next burst more.
TEST_F(StandingFigureJourney, PokesInARowMakeTheCompanionAwkwardAndThenAskForABreak)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    ASSERT_TRUE(settledFigure().isValid());

    // Quicker than two taps that each count: only the first could open the menu. A reaction may
    // hop the figure aside; the pointer follows it only then, so the burst stays quick. The
    // overlay is looked up once: that walks every window on the screen, which on a loaded
    // machine takes longer than a person's poke and spread the pokes beyond a burst.
    const auto pokeBurst = [&] {
        const Step burst(*this);
        std::optional<QPoint> at = pointAtTheFigure();
        const std::optional<ScreenWindow> overlay = m_screen->largestViewable("Fablewisp Overlay");
        ASSERT_TRUE(overlay) << "no overlay to poke the figure on";
        for (int poke = 0; poke < 6; ++poke) {
            if (!at || !overlayTakesThePointerAt(*overlay, *at))
                at = pointAtTheFigure();
            ASSERT_TRUE(at) << "the pointer found no figure to poke";
            m_hands->click(*at);
            runEventsFor(150ms);
        }
    };
    ASSERT_NO_FATAL_FAILURE(pokeBurst());
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Mochi feels a bit awkward")))
        << "a burst of pokes got no reaction";
    // Past the reaction and its cool-down on the program's own clock (seconds, well short of the
    // minute after which the figure calms down), the next burst goes one step further. A wait of
    // real seconds raced the cool-down: nothing ties the journey's pace to the program's clock.
    ASSERT_TRUE(jumpTheProgramsClock(10s));
    ASSERT_TRUE(settledFigure().isValid());
    ASSERT_NO_FATAL_FAILURE(pokeBurst());
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Mochi asked for a break")))
        << "a second burst did not annoy the companion more";
}

// Held and carried, the figure follows the hand and stays where it is let go; flung, it flies
// and comes down on the floor again.
// Held still, so that where it first stands after the drop is where it came down, not where a
// walk it started meanwhile took it.
TEST_F(StandingFigureJourney, TheFigureIsCarriedToWhereItIsLetGoAndAThrowLandsItOnTheFloor)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const QRect standing = settledFigure();
    ASSERT_TRUE(standing.isValid());
    const int floor = standing.bottom();
    const int feet = bodyBounds().bottom();

    // Carried a third of the screen across, held still there a moment and let go.
    const std::optional<QPoint> grip = pointAtTheFigure();
    ASSERT_TRUE(grip);
    const int across = grip->x() < m_screen->size().width() / 2 ? m_screen->size().width() / 3
                                                                : -m_screen->size().width() / 3;
    const QPoint dropAt = *grip + QPoint(across, -40);
    ASSERT_TRUE(pressOnOverlay(*grip)) << "the overlay heard no press on the figure";
    glide(*grip, dropAt, 1200ms);
    EXPECT_TRUE(waitUntil([&] { return figureBounds().contains(dropAt); }, stepTimeout))
        << "the figure did not follow the hand";
    runEventsFor(500ms);
    // Where the hand holds it as it lets go; the hand need not hold it by its middle.
    const QRect held = figureBounds();
    m_hands->release();
    // Where it first stands again; later it may wander off by itself.
    QRect dropped;
    EXPECT_TRUE(waitUntil(
        [&] {
            dropped = figureBounds();
            return !dropped.isEmpty() && std::abs(dropped.bottom() - floor) <= 12;
        },
        stepTimeout))
        << "the figure does not stand on the floor after the drop";
    EXPECT_NEAR(dropped.center().x(), held.center().x(), standing.width() / 2)
        << "the figure was not put down where it was let go";

    // Flung up and sideways: let go while the hand still moves fast. It flies (its feet leave
    // the floor's height after the hand has let go) and lands on the floor again.
    ASSERT_TRUE(settledFigure().isValid());
    const std::optional<QPoint> second = pointAtTheFigure();
    ASSERT_TRUE(second);
    const QPoint windUp = *second + QPoint(-across / 8, -40);
    ASSERT_TRUE(pressOnOverlay(*second)) << "the overlay heard no press on the figure";
    glide(*second, windUp, 300ms);
    glide(windUp, windUp + QPoint(-across / 2, -220), 100ms);
    m_hands->release();
    // Its shadow stays on the floor: the figure is seen above where its head was when standing.
    const QRect aboveStandingHeight(0, 0, m_screen->size().width(), std::max(0, standing.top() - 40));
    EXPECT_TRUE(waitUntil([&] { return figurePixelsIn(aboveStandingHeight) > 800; }, stepTimeout))
        << "the thrown figure did not fly";
    EXPECT_TRUE(waitUntil([&] { return std::abs(bodyBounds().bottom() - feet) <= 12; }, stepTimeout))
        << "the thrown figure did not land on the floor";
}

// Carried off the window it stood on and let go in open space at once, the figure comes down
// where it was let go, not back on the window.
TEST_F(FigureJourney, CarriedOffAWindowAndLetGoInOpenSpaceTheFigureStaysWhereItWasDropped)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const QRect standing = settledFigure();
    ASSERT_TRUE(standing.isValid());
    const int floor = standing.bottom();
    const QSize screen = m_screen->size();
    OtherProgramWindow window(
        m_desktop->displayName(), "Notes",
        QRect(screen.width() / 2, screen.height() / 3, screen.width() / 3, screen.height() / 3),
        qRgb(48, 96, 192));
    window.announceProcess(std::uint32_t(QCoreApplication::applicationPid()));
    const auto shown = shownWindow(window);
    ASSERT_TRUE(shown) << "the window did not map";
    // The window with its frame belongs to the desktop the companion's pixels differ from.
    ASSERT_TRUE(addToTheEmptyDesktop(*shown)) << "the window's frame could not be read";

    // Onto the window: the feet a little below its top edge, over its middle.
    const std::optional<QPoint> grip = pointAtTheFigure();
    ASSERT_TRUE(grip);
    const int gripAboveFeet = standing.bottom() - grip->y();
    const QPoint onTop(shown->geometry.center().x(), shown->geometry.top() - gripAboveFeet + 4);
    ASSERT_NO_FATAL_FAILURE(carryTheFigureTo(onTop));
    QRect perched;
    ASSERT_TRUE(waitUntil(
        [&] {
            perched = figureBounds();
            return !perched.isEmpty() && std::abs(perched.bottom() - shown->geometry.top()) <= 40;
        },
        stepTimeout))
        << "the figure let go over the window does not stand on it";
    perched = settledFigure();

    // Off it, 400 points to the left of the window and lower, and let go once the hand stops
    // there. Let go while still moving, it would be thrown on the way the hand went, as far as
    // the speed of the last samples says, which on a loaded machine differs from run to run.
    const std::optional<QPoint> second = pointAtTheFigure();
    ASSERT_TRUE(second);
    const QPoint dropAt(shown->geometry.left() - 200, second->y() + 60);
    ASSERT_LT(dropAt.x() + perched.width() / 2, shown->geometry.left() - 20)
        << "the drop is beside the window";
    ASSERT_TRUE(pressOnOverlay(*second)) << "the overlay heard no press on the figure";
    glide(*second, dropAt, 600ms);
    runEventsFor(300ms);
    m_hands->release();
    QRect dropped;
    EXPECT_TRUE(waitUntil(
        [&] {
            dropped = figureBounds();
            return !dropped.isEmpty() && std::abs(dropped.bottom() - floor) <= 12;
        },
        stepTimeout))
        << "the figure dropped in open space did not come down on the floor";
    EXPECT_NEAR(dropped.center().x(), dropAt.x(), standing.width() / 2)
        << "the figure was not put down where it was let go";
}

} // namespace
} // namespace plumora::testing
