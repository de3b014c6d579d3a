// How far two panel frames lie apart, and when they count as the same place.

#include "PlumoraApp/Automation/MenuFrameComparison.h"
#include "PlumoraApp/Automation/SharedMenuAutomationSnapshot.h"

#include <gtest/gtest.h>

#include <limits>

namespace plumora {
namespace {

const QRectF kFrame(1200, 40, 448, 600);

TEST(MenuFrameDelta, IsTheLargestEdgeDistance)
{
    struct Case
    {
        const char* name;
        QRectF other;
        double delta;
    };
    const Case cases[] = {
        {"the same frame", kFrame, 0},
        {"moved 30 to the right", kFrame.translated(30, 0), 30},
        {"10 taller: only the bottom edge moves", kFrame.adjusted(0, 0, 0, 10), 10},
        {"moved 12 up and 40 left", kFrame.translated(-40, -12), 40},
    };
    for (const Case& row : cases)
        EXPECT_DOUBLE_EQ(menuFrameDelta(kFrame, row.other), row.delta) << row.name;
}

TEST(MenuFramesApproximatelyMatch, AllowsTheToleranceInEachMeasureAndNoMore)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        QRectF other;
        bool matches;
    };
    const Case cases[] = {
        {"3 off in x and y", kFrame.translated(3, 3), true}, {"4 off in x", kFrame.translated(4, 0), false},
        {"3.5 wider", kFrame.adjusted(0, 0, 3.5, 0), false}, {"3 taller", kFrame.adjusted(0, 0, 0, 3), true},
        {"not a number", QRectF(nan, 40, 448, 600), false},
    };
    for (const Case& row : cases)
        EXPECT_EQ(menuFramesApproximatelyMatch(row.other, kFrame, 3), row.matches) << row.name;
}

TEST(MenuBottomLeftYUp, CountsUpFromThePrimaryScreensBottom)
{
    // The primary screen, with a second one stacked above it.
    const QRectF primary(0, 0, 1440, 900);
    struct Case
    {
        const char* name;
        QRectF frame;
        QPointF expected;
    };
    const Case cases[] = {
        {"on the primary screen", QRectF(1200, 40, 448, 600), {1200, 260}},
        {"on the screen above", QRectF(-100, -800, 448, 600), {-100, 1100}},
    };
    for (const Case& row : cases)
        EXPECT_EQ(menuBottomLeftYUp(row.frame, primary), row.expected) << row.name;
}

} // namespace
} // namespace plumora
