#include "PlumoraApp/DesignSystem/ToolTipPlacement.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct PlacementCase
{
    const char* name;
    QRectF target;
    QSizeF size;
    QRectF placed;
};

// A 448 x 300 window; the tooltips are 100 x 26 unless a row says otherwise.
TEST(ToolTipPlacement, CentresAboveTheItemAndKeepsInsideTheWindowsMargins)
{
    const QSizeF window(448, 300);
    const PlacementCase cases[] = {
        {"centred 3 points above", {100, 80, 80, 30}, {100, 26}, {90, 51, 100, 26}},
        {"under an item at the window's top", {200, 0, 38, 18}, {100, 26}, {169, 21, 100, 26}},
        {"above an item at the window's bottom", {200, 282, 38, 18}, {100, 26}, {169, 253, 100, 26}},
        {"pushed off the left edge", {0, 80, 20, 30}, {100, 26}, {6, 51, 100, 26}},
        {"pushed off the right edge", {430, 80, 18, 30}, {100, 26}, {342, 51, 100, 26}},
        // No room above or under a tall item: it stays above, pushed down to the margin.
        {"over an item taller than the window", {100, 10, 80, 280}, {100, 26}, {90, 6, 100, 26}},
        {"cut when taller than the window", {100, 80, 80, 30}, {100, 400}, {90, 6, 100, 288}},
    };
    for (const PlacementCase& row : cases)
        EXPECT_EQ(placedToolTip(row.target, row.size, window), row.placed) << row.name;
}

TEST(ToolTipPlacement, AWideTooltipTakesTheWindowLessItsMargins)
{
    EXPECT_EQ(toolTipWidth(120, 448), 120);
    EXPECT_EQ(toolTipWidth(412, 300), 288);
    EXPECT_EQ(toolTipWidth(50, 4), 0) << "a window narrower than its margins";
}

} // namespace
} // namespace plumora
