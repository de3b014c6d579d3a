// A click on the figure opens its menu wherever the figure stands, at the screen's edges too, and
// a click on the desktop closes it.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QElapsedTimer>

#include <algorithm>

namespace plumora::testing {
namespace {

// The companion starts no routine of its own: a walk begun between finding the figure and
// clicking it would take the click elsewhere, and a seated companion answers with a comment.
class RadialMenuJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_HOLD_STILL"), QStringLiteral("1"));
        return environment;
    }

    static void pause(std::chrono::milliseconds duration)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        waitUntil([&] { return elapsed.elapsed() >= duration.count(); }, duration + 1s);
    }

    // Clicks the figure where it stands and waits for its menu's buttons round the figure. A
    // click taken for a drag or lost shows none.
    ::testing::AssertionResult clickOpensTheMenu(const QString& where)
    {
        const QRect figure = settledFigure();
        if (!figure.isValid())
            return ::testing::AssertionFailure() << "the figure never held still";
        const Step step(*this);
        if (!tapTheFigure())
            return ::testing::AssertionFailure() << "the pointer found no figure to click";
        if (!waitUntil([&] { return menuButtons().size() == 4; }, stepTimeout)) {
            screenshot(QStringLiteral("radial-menu-not-open-") + where);
            return ::testing::AssertionFailure()
                   << "the click showed " << menuButtons().size() << " buttons, not the menu's 4:\n"
                   << m_journal->describe().toStdString();
        }
        return ::testing::AssertionSuccess();
    }

    // A button's face: a light neutral grey over the desktop's darker one (the chat button's is
    // near white); the figure has no neutral greys but its shadow, which is darker.
    static bool buttonFace(QRgb pixel)
    {
        const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
        const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
        return high - low <= 4 && low >= 138 && high <= 235;
    }

    // The menu's buttons on the screen, left to right: the patches of button faces, over the
    // figure too where the screen's edge pushes them onto it; the program's other windows aside.
    std::vector<QRect> menuButtons()
    {
        const QRect area = overlayBounds();
        const QImage before = m_emptyDesktop.copy(area);
        const QImage now = m_screen->grab(area);
        std::vector<QRect> aside;
        for (const ScreenWindow& each : m_screen->windowsNamed("Fablewisp"))
            if (each.viewable && !each.geometry.contains(area))
                aside.push_back(each.geometry.translated(-area.topLeft()));
        if (const auto icon = trayIcon())
            aside.push_back(icon->geometry.translated(-area.topLeft()));
        const auto setAside = [&](int x, int y) {
            return std::any_of(aside.begin(), aside.end(),
                               [&](const QRect& each) { return each.contains(x, y); });
        };
        std::vector<bool> mask(std::size_t(now.width() * now.height()));
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                mask[std::size_t(y * now.width() + x)] = buttonFace(now.pixel(x, y)) &&
                                                         pixelChanged(before.pixel(x, y), now.pixel(x, y)) &&
                                                         !setAside(x, y);
        std::vector<QRect> buttons;
        // A button is a disc about 46 points across; its title shows only while it is hovered.
        constexpr int buttonPixels = 900;
        for (PixelPatch patch = largestPatch(mask, now.width()); patch.count >= buttonPixels;
             patch = largestPatch(mask, now.width())) {
            buttons.push_back(patch.bounds.translated(area.topLeft()));
            for (int y = patch.bounds.top(); y <= patch.bounds.bottom(); ++y)
                for (int x = patch.bounds.left(); x <= patch.bounds.right(); ++x)
                    mask[std::size_t(y * now.width() + x)] = false;
        }
        std::sort(buttons.begin(), buttons.end(),
                  [](const QRect& a, const QRect& b) { return a.center().x() < b.center().x(); });
        return buttons;
    }

    bool menuGone()
    {
        return waitUntil([&] { return menuButtons().empty(); }, stepTimeout);
    }

    // Carries the figure to `to` and lets go once the hand has held still there.
    void carryTheFigureTo(QPoint to)
    {
        const std::optional<QPoint> grip = pointAtTheFigure();
        ASSERT_TRUE(grip) << "the pointer found no figure to pick up";
        m_hands->press();
        constexpr int steps = 20;
        for (int step = 1; step <= steps; ++step) {
            m_hands->moveTo(*grip + (to - *grip) * step / steps);
            pause(50ms);
        }
        pause(400ms);
        m_hands->release();
    }
};

// The figure starts at the bottom-left with its ear cut by the screen's edge; a click on it there
// opens the menu, and a click on the bare desktop closes it again.
TEST_F(RadialMenuJourney, AClickOnTheFigureWhereItStartsOpensTheMenuAndAClickOnTheDesktopClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(clickOpensTheMenu(QStringLiteral("start")));
    const QPoint bareDesktop(m_screen->size().width() * 3 / 4, m_screen->size().height() / 2);
    m_hands->click(bareDesktop);
    EXPECT_TRUE(menuGone()) << "a click on the desktop left the menu open";
    // The figure takes the next click as before.
    EXPECT_TRUE(clickOpensTheMenu(QStringLiteral("again")));
}

// Carried to the left edge (its middle 60 points in) and then to the right one, the figure still
// takes a click: no part of the screen's edge is out of the hand's reach.
TEST_F(RadialMenuJourney, TheFigureTakesAClickAtEitherEdgeOfTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    const QRect standing = settledFigure();
    ASSERT_TRUE(standing.isValid());
    const int width = m_screen->size().width();
    const int gripHeight = standing.center().y() - 40;

    ASSERT_NO_FATAL_FAILURE(carryTheFigureTo(QPoint(60, gripHeight)));
    const QRect left = settledFigure();
    ASSERT_TRUE(left.isValid());
    EXPECT_LT(left.center().x(), 200) << "the figure was not put down at the left edge";
    EXPECT_TRUE(clickOpensTheMenu(QStringLiteral("left")));
    m_hands->click(QPoint(width / 2, m_screen->size().height() / 3));
    ASSERT_TRUE(menuGone());

    ASSERT_NO_FATAL_FAILURE(carryTheFigureTo(QPoint(width - 60, gripHeight)));
    const QRect right = settledFigure();
    ASSERT_TRUE(right.isValid());
    EXPECT_GT(right.center().x(), width - 200) << "the figure was not put down at the right edge";
    EXPECT_TRUE(clickOpensTheMenu(QStringLiteral("right")));
}

} // namespace
} // namespace plumora::testing
