#include "PlumoraApp/Developer/Inspector/FlowRows.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

struct FlowCase
{
    const char* why;
    std::vector<QSizeF> items;
    std::optional<double> width;
    double spacing;
    std::vector<std::vector<int>> rows;
    double height;
};

TEST(FlowRows, WrapsCountingASpacingAfterEveryItem)
{
    const FlowCase cases[] = {
        {"two 45s in 100 with 10: 45+10+45+10 passes 100", {{45, 20}, {45, 20}}, 100, 10, {{0}, {1}}, 50},
        {"two 40s share a row", {{40, 20}, {40, 20}}, 100, 10, {{0, 1}}, 20},
        {"rows 20, 30 and 20 high with 6 between",
         {{90, 20}, {90, 30}, {90, 20}},
         100,
         6,
         {{0}, {1}, {2}},
         82},
        {"an item wider than the width gets its own row", {{150, 10}, {20, 10}}, 100, 4, {{0}, {1}}, 24},
        {"no items: one empty row, no height", {}, 100, 4, {{}}, 0},
        {"no width: everything on one row", {{400, 12}, {400, 16}}, std::nullopt, 4, {{0, 1}}, 16},
    };
    for (const FlowCase& row : cases) {
        const FlowRows flow = FlowRows::arrange(row.items, row.width, row.spacing);
        EXPECT_EQ(flow.rows, row.rows) << row.why;
        EXPECT_DOUBLE_EQ(flow.size.height(), row.height) << row.why;
        EXPECT_DOUBLE_EQ(flow.size.width(), row.width.value_or(0)) << row.why;
    }
}

TEST(FlowRows, PlacesRowsLeftAlignedAndHangingFromTheirTop)
{
    const FlowRows flow = FlowRows::arrange({{30, 10}, {30, 20}, {50, 8}}, 80, 5);
    ASSERT_EQ(flow.rows, (std::vector<std::vector<int>>{{0, 1}, {2}}));
    EXPECT_EQ(flow.positions[0], QPointF(0, 0));
    EXPECT_EQ(flow.positions[1], QPointF(35, 0));
    EXPECT_EQ(flow.positions[2], QPointF(0, 25)) << "below the taller item of the first row";
}

} // namespace
} // namespace plumora::testing
