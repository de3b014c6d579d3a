// The open desktop chat leaves the companion in sight: wherever the figure stands on the floor, at
// the edge the chat docks at or the other one, the chat's nook stays off its pixels.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QElapsedTimer>

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

// Where on the floor the person puts the figure before opening the chat, as a share of the
// screen's width.
struct ChatBesideFigurePlace
{
    const char* name;
    double across;
};

void PrintTo(const ChatBesideFigurePlace& place, std::ostream* out)
{
    *out << place.name;
}

class ChatBesideTheFigure : public Journey, public ::testing::WithParamInterface<ChatBesideFigurePlace>
{
protected:
    // Held still, so the figure stays where it is put and the chat is the only change.
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_HOLD_STILL"), QStringLiteral("1"));
        return environment;
    }

    // Carries the figure by the hand to `to` in even steps and lets go once the hand held still.
    void carryTheFigureForTheChatTo(QPoint to)
    {
        const std::optional<QPoint> grip = pointAtTheFigure();
        ASSERT_TRUE(grip) << "the pointer found no figure to pick up";
        ASSERT_TRUE(pressOnOverlay(*grip)) << "the overlay heard no press on the figure";
        constexpr int steps = 20;
        for (int step = 1; step <= steps; ++step) {
            m_hands->moveTo(*grip + (to - *grip) * step / steps);
            runEventsFor(50ms);
        }
        ASSERT_TRUE(waitUntil([&] { return figureBounds().contains(to); }, stepTimeout))
            << "the figure did not follow the hand";
        runEventsFor(300ms);
        m_hands->release();
    }

    // The open nook's dark glass on the screen: the largest patch of pixels that turned darker
    // than the desktop's grey when the chat opened (the figure's outline makes only thin ones).
    static QRect nookGlassBounds(const QImage& before, const QImage& after)
    {
        std::vector<bool> mask(std::size_t(after.width() * after.height()));
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                mask[std::size_t(y * after.width() + x)] =
                    qGray(after.pixel(x, y)) < 118 && pixelChanged(before.pixel(x, y), after.pixel(x, y));
        return largestPatch(std::move(mask), after.width()).bounds;
    }
};

TEST_P(ChatBesideTheFigure, OpeningTheChatLeavesTheFigureInSight)
{
    const ChatBesideFigurePlace place = GetParam();
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    // The figure alone, without what it says: the line over its head as it lands is wider than
    // the figure, and goes when the chat opens.
    const QRect standing = settledStandingFigure();
    ASSERT_TRUE(standing.isValid());
    const QSize screen = m_screen->size();

    // Carried along the floor, set down on it again.
    const int surface = standing.bottom();
    const std::optional<QPoint> grip = pointAtTheFigure();
    ASSERT_TRUE(grip);
    const int gripAboveFeet = standing.bottom() - grip->y();
    const int halfWidth = standing.width() / 2;
    const int x =
        std::clamp(int(place.across * screen.width()), halfWidth + 4, screen.width() - halfWidth - 4);
    ASSERT_NO_FATAL_FAILURE(carryTheFigureForTheChatTo(QPoint(x, surface - gripAboveFeet + 4)));
    QRect figure;
    ASSERT_TRUE(waitUntil(
        [&] {
            figure = standingFigureBounds();
            return !figure.isEmpty() && std::abs(figure.bottom() - surface) <= 40 &&
                   std::abs(figure.center().x() - x) <= standing.width();
        },
        stepTimeout))
        << "the figure was not put down where the hand let go: it stands at " << figure.x() << ","
        << figure.y() << " " << figure.width() << "x" << figure.height() << ", the surface at " << surface;
    figure = settledStandingFigure();
    ASSERT_TRUE(figure.isValid());
    screenshot(QStringLiteral("chat-beside-figure-%1-closed").arg(QString::fromLatin1(place.name)));

    const QImage before = m_screen->grab();
    const auto composer = openComposer();
    ASSERT_TRUE(composer) << "Alt double tap did not open the composer";
    // The chat grows in over a moment.
    runEventsFor(1200ms);
    const QImage withTheChat =
        screenshot(QStringLiteral("chat-beside-figure-%1-open").arg(QString::fromLatin1(place.name)));
    const QRect glass = nookGlassBounds(before, withTheChat);
    ASSERT_GT(glass.width() * glass.height(), 200 * 200) << "no nook showed";
    // The figure may turn to the person as the chat opens: where it stands, not its pixels, counts.
    EXPECT_FALSE(glass.intersects(figure))
        << "the open chat's nook " << glass.x() << "," << glass.y() << " " << glass.width() << "x"
        << glass.height() << " covers the figure at " << figure.x() << "," << figure.y() << " "
        << figure.width() << "x" << figure.height();
}

INSTANTIATE_TEST_SUITE_P(Places, ChatBesideTheFigure,
                         ::testing::Values(ChatBesideFigurePlace{"floorAtTheRightEdge", 0.97},
                                           ChatBesideFigurePlace{"floorAtTheLeftEdge", 0.03}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
