#include "PlumoraApp/DesignSystem/PlumoraMenuLiquidGlassSliderMath.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace math = PlumoraMenuLiquidGlassSliderMath;

struct PositionCase
{
    const char* name;
    double x;
    double width;
    double lower;
    double upper;
    std::optional<double> value;
};

class SliderPosition : public ::testing::TestWithParam<PositionCase>
{
};

TEST_P(SliderPosition, MapsThePointerToAValue)
{
    const auto& row = GetParam();
    const auto value = math::valueAt(row.x, row.width, row.lower, row.upper);
    ASSERT_EQ(value.has_value(), row.value.has_value());
    if (value) {
        EXPECT_NEAR(*value, *row.value, 1e-9);
    }
}

// A 226-point control: the thumb's centre travels from 13 to 213, 200 points.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderPosition,
    ::testing::Values(PositionCase{"middle", 113, 226, 0, 10, 5},
                      PositionCase{"quarter", 63, 226, -1, 1, -0.5},
                      PositionCase{"leadingHalfThumbIsTheLowerBound", 5, 226, 0, 10, 0},
                      PositionCase{"pastTheLeadingEnd", -40, 226, 0, 10, 0},
                      PositionCase{"trailingHalfThumbIsTheUpperBound", 220, 226, 0, 10, 10},
                      PositionCase{"pastTheTrailingEnd", 900, 226, 0, 10, 10},
                      PositionCase{"emptyRangeChangesNothing", 113, 226, 3, 3, std::nullopt},
                      PositionCase{"invertedRangeChangesNothing", 113, 226, 10, 0, std::nullopt},
                      PositionCase{"narrowerThanTheThumbGivesTheLowerBound", 20, 10, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct GeometryCase
{
    const char* name;
    double width;
    double value;
    double lower;
    double upper;
    double travel;
    double thumbCenter;
    double fill;
};

class SliderGeometry : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(SliderGeometry, PlacesTheThumbAndFillFromTheClampedValue)
{
    const auto& row = GetParam();
    const auto geometry = PlumoraMenuLiquidGlassSliderGeometry::forWidth(
        row.width, math::fraction(row.value, row.lower, row.upper));
    EXPECT_DOUBLE_EQ(geometry.travel, row.travel);
    EXPECT_DOUBLE_EQ(geometry.thumbCenterX, row.thumbCenter);
    EXPECT_DOUBLE_EQ(geometry.fillWidth, row.fill);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SliderGeometry,
    ::testing::Values(GeometryCase{"atTheStartNoFill", 226, 0, 0, 10, 200, 13, 0},
                      GeometryCase{"threeQuarters", 226, 7.5, 0, 10, 200, 163, 150},
                      GeometryCase{"aboveTheRangeDrawnAtTheEnd", 226, 14, 0, 10, 200, 213, 200},
                      GeometryCase{"belowTheRangeDrawnAtTheStart", 226, -3, 0, 10, 200, 13, 0},
                      GeometryCase{"emptyRangeSitsAtTheStart", 226, 5, 5, 5, 200, 13, 0},
                      GeometryCase{"narrowerThanTheThumbTravelsOnePoint", 10, 1, 0, 1, 1, 14, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct AdjustCase
{
    const char* name;
    double value;
    double lower;
    double upper;
    double up;
    double down;
};

class SliderAdjust : public ::testing::TestWithParam<AdjustCase>
{
};

TEST_P(SliderAdjust, StepsATwentiethOfTheRangeWithinTheBounds)
{
    const auto& row = GetParam();
    EXPECT_NEAR(math::incremented(row.value, row.lower, row.upper), row.up, 1e-12);
    EXPECT_NEAR(math::decremented(row.value, row.lower, row.upper), row.down, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderAdjust,
                         ::testing::Values(AdjustCase{"zeroToTenStepsByHalf", 5, 0, 10, 5.5, 4.5},
                                           AdjustCase{"heldAtTheUpperBound", 9.8, 0, 10, 10, 9.3},
                                           AdjustCase{"heldAtTheLowerBound", 0.2, 0, 10, 0.7, 0},
                                           AdjustCase{"emptyRangeStepsByFiveHundredths", 0.5, 1, 1, 0.55, 1},
                                           AdjustCase{"invertedRangeMinAndMax", 5, 10, 0, 0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
