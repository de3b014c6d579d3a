#include "PlumoraApp/Rendering/Raster/NativeSpineRenderFrameHitMask.h"

#include "PlumoraApp/Rendering/Raster/NativeSpineKeptHitMasks.h"
#include "bench_render/PackRenderFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace plumora;

namespace {

using Vertices = std::vector<NativeSpineRenderVertex>;

NativeSpineRenderVertex corner(double x, double y, float alpha = 1.0f)
{
    NativeSpineRenderVertex vertex;
    vertex.position = {static_cast<float>(x), static_cast<float>(y)};
    vertex.color = {1, 1, 1, alpha};
    return vertex;
}

std::optional<NativeSpineRenderFrameHitMask> maskOf(QSizeF size, std::vector<Vertices> passes)
{
    return NativeSpineRenderFrameHitMask::make(size, passes);
}

std::vector<std::pair<int, int>> occupied(const NativeSpineRenderFrameHitMask& mask)
{
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < mask.gridHeight(); ++row) {
        for (int column = 0; column < mask.gridWidth(); ++column) {
            if (mask.occupiedCells()[static_cast<std::size_t>(row * mask.gridWidth() + column)])
                cells.emplace_back(column, row);
        }
    }
    return cells;
}

struct GridCase
{
    const char* name;
    QSizeF size;
    int width;
    int height;
};

class HitMaskGrid : public ::testing::TestWithParam<GridCase>
{
};

TEST_P(HitMaskGrid, LongerSideHas160SquareCells)
{
    const GridCase& row = GetParam();
    const auto mask =
        maskOf(row.size, {{corner(0, 0), corner(row.size.width(), 0), corner(0, row.size.height())}});
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->gridWidth(), row.width);
    EXPECT_EQ(mask->gridHeight(), row.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HitMaskGrid,
                         ::testing::Values(GridCase{"wide", {800, 400}, 160, 80},
                                           GridCase{"needleKeepsOneColumn", {1, 1000}, 1, 160},
                                           GridCase{"halfCellRoundsAwayFromZero", {320, 1}, 160, 1},
                                           GridCase{"small", {10, 7}, 160, 112}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitMask, NothingVisibleGivesNoMask)
{
    EXPECT_FALSE(maskOf({0, 100}, {{corner(0, 0), corner(10, 0), corner(0, 10)}}));
    EXPECT_FALSE(maskOf({100, 100}, {{corner(0, 0, 0.04f), corner(90, 0, 0.01f), corner(0, 90, 0.0f)}}));
    // Wholly left of and below the frame; three collinear corners; fewer than three vertices.
    EXPECT_FALSE(maskOf({100, 100}, {{corner(-50, 10), corner(-10, 10), corner(-30, 60)},
                                     {corner(10, -50), corner(60, -10), corner(30, -80)},
                                     {corner(0, 0), corner(50, 50), corner(100, 100)},
                                     {corner(0, 0), corner(50, 50)}}));
}

// A triangle with one faint corner is visible when another corner is; a triangle with a corner
// that is not a number is left out while the rest of the frame still counts.
TEST(HitMask, VisibilityAndBrokenTriangles)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto mask = maskOf({160, 160}, {{corner(10, 10, 0.0f), corner(20, 10, 0.06f), corner(10, 20, 0.0f),
                                           corner(nan, 100), corner(150, 150), corner(100, 150)}});
    ASSERT_TRUE(mask);
    for (const auto& [column, row] : occupied(*mask)) {
        EXPECT_LE(column, 20);
        EXPECT_LE(row, 20);
    }
    EXPECT_FALSE(maskOf({160, 160}, {{corner(nan, 0), corner(100, 0), corner(0, 100)}}));
}

TEST(HitMask, EdgeCrossingTriangleMarksOnlyCellsInsideTheGrid)
{
    const auto mask = maskOf({160, 160}, {{corner(-100, -100), corner(120, -100), corner(-100, 120)}});
    ASSERT_TRUE(mask);
    // The cells of the grid whose centres lie on or below x + y = 20.
    const auto cells = occupied(*mask);
    for (const auto& [column, row] : cells)
        EXPECT_LE(column + 1 + row, 20);
    EXPECT_EQ(cells.size(), 210u);
    EXPECT_EQ(mask->normalizedOccupiedBounds().topLeft(), QPointF(0, 0));
}

TEST(HitMask, WindingDoesNotMatter)
{
    const auto forward = maskOf({200, 100}, {{corner(10, 10), corner(150, 30), corner(60, 90)}});
    const auto backward = maskOf({200, 100}, {{corner(10, 10), corner(60, 90), corner(150, 30)}});
    ASSERT_TRUE(forward && backward);
    EXPECT_EQ(forward->occupiedCells(), backward->occupiedCells());
    EXPECT_GT(occupied(*forward).size(), 100u);
}

// One occupied cell (column 50, row 50 of 160 × 160): queries see it from two cells away in
// every direction and not from three.
TEST(HitMask, QueriesToleranceIsTwoCells)
{
    const auto mask = maskOf({160, 160}, {{corner(50.2, 50.2), corner(50.9, 50.2), corner(50.2, 50.9)}});
    ASSERT_TRUE(mask);
    ASSERT_EQ(occupied(*mask), (std::vector<std::pair<int, int>>{{50, 50}}));
    auto query = [&](int column, int row) { return mask->contains((column + 0.5) / 160, (row + 0.5) / 160); };
    EXPECT_TRUE(query(50, 50));
    EXPECT_TRUE(query(52, 48));
    EXPECT_TRUE(query(48, 52));
    EXPECT_FALSE(query(53, 50));
    EXPECT_FALSE(query(50, 47));
    EXPECT_FALSE(query(47, 53));
    EXPECT_EQ(mask->normalizedOccupiedBounds(), QRectF(50.0 / 160, 50.0 / 160, 1.0 / 160, 1.0 / 160));
}

TEST(HitMask, QueriesOutsideTheFrameAreFalse)
{
    const auto mask = maskOf({100, 100}, {{corner(90, 90), corner(100, 90), corner(100, 100)}});
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->contains(1.0, 1.0));
    EXPECT_FALSE(mask->contains(1.0001, 0.99));
    EXPECT_FALSE(mask->contains(0.99, -0.0001));
    EXPECT_FALSE(mask->contains(std::numeric_limits<double>::quiet_NaN(), 0.5));
}

// Every cell of the grid tested one by one against every triangle: the mask's definition, to
// check the faster fill against.
std::vector<std::uint8_t> cellByCell(int gridWidth, int gridHeight, const Vertices& vertices)
{
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(gridWidth) * gridHeight, 0);
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const auto& a = vertices[i].position;
        const auto& b = vertices[i + 1].position;
        const auto& c = vertices[i + 2].position;
        const double x0 = a[0], y0 = a[1], x1 = b[0], y1 = b[1], x2 = c[0], y2 = c[1];
        if (std::abs((x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)) <= 0.0001)
            continue;
        for (int row = 0; row < gridHeight; ++row) {
            for (int column = 0; column < gridWidth; ++column) {
                const double px = column + 0.5, py = row + 0.5;
                const double e0 = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
                const double e1 = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
                const double e2 = (x0 - x2) * (py - y2) - (y0 - y2) * (px - x2);
                if (!((e0 > 0 || e1 > 0 || e2 > 0) && (e0 < 0 || e1 < 0 || e2 < 0)))
                    cells[static_cast<std::size_t>(row) * gridWidth + column] = 1;
            }
        }
    }
    return cells;
}

// Random triangles on a 160 × 160 frame (one cell per unit), with corners on cell centres and
// edges, slivers, and triangles reaching far outside.
TEST(HitMask, MarksExactlyTheCellsWhoseCentresTheTrianglesCover)
{
    std::mt19937 random(99);
    std::uniform_real_distribution<double> anywhere(-60.0, 220.0);
    std::uniform_int_distribution<int> grid(-20, 180);
    for (int round = 0; round < 60; ++round) {
        Vertices vertices;
        for (int k = 0; k < 3 * 12; ++k) {
            double x = anywhere(random), y = anywhere(random);
            if (round % 3 == 1) {
                x = grid(random) + 0.5;
                y = grid(random) + 0.5;
            } else if (round % 3 == 2 && k % 3 == 2) {
                // A sliver: nearly on the line through the previous two corners.
                const auto& p = vertices[vertices.size() - 2].position;
                const auto& q = vertices[vertices.size() - 1].position;
                x = p[0] + (q[0] - p[0]) * 0.37 + 0.01;
                y = p[1] + (q[1] - p[1]) * 0.37;
            }
            vertices.push_back(corner(x, y));
        }
        const auto mask = maskOf({160, 160}, {vertices});
        const auto expected = cellByCell(160, 160, vertices);
        if (!mask) {
            EXPECT_EQ(std::count(expected.begin(), expected.end(), 1), 0) << "round " << round;
            continue;
        }
        EXPECT_EQ(mask->occupiedCells(), expected) << "round " << round;
    }
}

TEST(HitMask, FrameFormUsesEveryPass)
{
    NativeSpineRenderFrame frame;
    frame.size = QSizeF(100, 50);
    frame.passes.resize(2);
    frame.passes[1].vertices = {corner(10, 10), corner(30, 10), corner(10, 30), corner(99, 49)};
    const auto mask = NativeSpineRenderFrameHitMask::make(frame);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->gridWidth(), 160);
    EXPECT_EQ(mask->gridHeight(), 80);
    EXPECT_TRUE(mask->contains(0.15, 0.3));
    EXPECT_FALSE(mask->contains(0.9, 0.9));
}

// A looping idle's masks come back with its poses: kept from the second time through, each the
// mask its frame makes; the same vertices in a frame of another size are another grid.
TEST(KeptHitMasks, APoseThatComesBackHasItsOwnMaskFromTheKeptOnes)
{
    auto figure = renderfixtures::loadPackFigure(renderfixtures::defaultPackFolder());
    ASSERT_TRUE(figure) << "the pack was not generated";
    constexpr int kPoses = 8;
    std::vector<NativeSpineRenderFrame> poses;
    for (int step = 0; step < kPoses; ++step)
        poses.push_back(renderfixtures::fittedFrame(
            renderfixtures::posedPasses(*figure, "mochi_idle_A", step / 12.0), QSizeF(230, 270)));
    NativeSpineKeptHitMasks masks;
    for (int loop = 0; loop < 3; ++loop) {
        for (const NativeSpineRenderFrame& pose : poses) {
            const auto mask = masks.maskOf(std::make_shared<const NativeSpineRenderFrame>(pose));
            ASSERT_TRUE(mask);
            EXPECT_EQ(mask, NativeSpineRenderFrameHitMask::make(pose)) << "loop " << loop;
        }
        EXPECT_EQ(masks.maskCount(), loop == 0 ? 0u : std::size_t{kPoses}) << "loop " << loop;
    }
    NativeSpineRenderFrame wider = poses.front();
    wider.size = QSizeF(460, 270);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(masks.maskOf(std::make_shared<const NativeSpineRenderFrame>(wider)),
                  NativeSpineRenderFrameHitMask::make(wider));
    EXPECT_NE(NativeSpineRenderFrameHitMask::make(wider), NativeSpineRenderFrameHitMask::make(poses.front()));
    EXPECT_EQ(masks.maskCount(), std::size_t{kPoses} + 1);
}

} // namespace
