#include "PlumoraApp/DesignSystem/ThoughtBubbleTrailGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plumora {
namespace {

using Alignment = PlumoraGlassThoughtBubble::Alignment;
using Placement = PlumoraGlassThoughtBubble::TrailPlacement;

struct TrailRow
{
    const char* name;
    Alignment alignment;
    double width;
    double headAnchorX;
    double anchor;
    double firstX;
    double lean;
};

class ThoughtBubbleTrailGeometryRows : public ::testing::TestWithParam<TrailRow>
{
};

TEST_P(ThoughtBubbleTrailGeometryRows, PlacesTheFirstCircleAndLeans)
{
    const TrailRow& row = GetParam();
    EXPECT_DOUBLE_EQ(ThoughtBubbleTrail::anchorX(row.width, row.headAnchorX), row.anchor);
    const auto points = ThoughtBubbleTrail::satellitePoints(row.alignment, row.width, row.headAnchorX);
    EXPECT_DOUBLE_EQ(points[0].x(), row.firstX);
    EXPECT_DOUBLE_EQ(points[0].y(), 11);
    EXPECT_EQ(points[2].x() > points[0].x(), row.lean > 0) << "runs the wrong way";
    EXPECT_GT(points[2].y(), points[1].y());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThoughtBubbleTrailGeometryRows,
    ::testing::Values(TrailRow{"headAtZeroLeadingClampsUpTo26", Alignment::leading, 200, 0, 26, 26, 1},
                      TrailRow{"headPastTheRightEdgeTrailing", Alignment::trailing, 200, 400, 174, 174, -1},
                      TrailRow{"centredLeftOfMiddleLeansRight", Alignment::center, 200, 80, 80, 52, 1},
                      TrailRow{"centredRightOfMiddleLeansLeft", Alignment::center, 200, 150, 150, 174, -1},
                      TrailRow{"narrowerThan52ClampsToWidthLess26", Alignment::leading, 40, 10, 26, 14, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThoughtBubbleTrail, CirclesLieAlongTheLeanAtFixedDistances)
{
    const auto points = ThoughtBubbleTrail::satellitePoints(Alignment::leading, 200, 100);
    const QPointF step = points[1] - points[0];
    EXPECT_NEAR(std::hypot(step.x(), step.y()), 15.25, 1e-9);
    const QPointF far = points[2] - points[0];
    EXPECT_NEAR(std::hypot(far.x(), far.y()), 27.375, 1e-9);
    EXPECT_NEAR(step.x() / step.y(), 7.25 / 12.5, 1e-9);
}

TEST(ThoughtBubbleTrail, OnlyTheNonePlacementDropsTheStackSpacing)
{
    EXPECT_EQ(ThoughtBubbleTrail::containerSpacing(Placement::none), 0);
    for (Placement placement : {Placement::top, Placement::topReserved, Placement::bottom})
        EXPECT_EQ(ThoughtBubbleTrail::containerSpacing(placement), 6.5);
}

} // namespace
} // namespace plumora

namespace plumora {
namespace {

TEST(ThoughtBubbleTrailColours, ComeFromTheThemeWhenThereIsOne)
{
    const auto plain = ThoughtBubbleTrail::satelliteColours(nullptr, 1);
    EXPECT_NEAR(plain.base.alphaF(), 0.16, 0.001);
    EXPECT_NEAR(plain.rim.alphaF(), 0.54, 0.001);
    const PlumoraMenuGlassTheme deep{1.0, false, 0};
    const auto themed = ThoughtBubbleTrail::satelliteColours(&deep, 0);
    EXPECT_NEAR(themed.base.alphaF(), 0.985 * 0.96, 0.001);
    EXPECT_NEAR(themed.rim.redF(), 0.92, 0.001);
    EXPECT_NEAR(themed.rim.alphaF(), 0.5 * 0.82, 0.001);
    const PlumoraMenuGlassTheme opaque{1.0, true, 0};
    EXPECT_EQ(ThoughtBubbleTrail::satelliteColours(&opaque, 0).base, opaque.capsuleBase());
}

} // namespace
} // namespace plumora
