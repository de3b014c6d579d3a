#include "GlassColourTesting.h"
#include "PlumoraApp/DesignSystem/GlassEdgeColours.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

struct EdgeCase
{
    const char* name;
    double depth;
    std::array<double, 4> rim;
    std::array<double, 4> shadow;
};

class GlassEdges : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(GlassEdges, DarkenAndStrengthenWithDepth)
{
    const auto& row = GetParam();
    EXPECT_TRUE(colourNear(GlassEdgeColours::rimColor(row.depth), row.rim));
    EXPECT_TRUE(colourNear(GlassEdgeColours::shadowColor(row.depth), row.shadow));
}

INSTANTIATE_TEST_SUITE_P(
    Depths, GlassEdges,
    ::testing::Values(EdgeCase{"shallow", 0, {1, 1, 1, 0.72}, {0.04, 0.06, 0.10, 0.20}},
                      EdgeCase{
                          "panelDepth", 0.78, {0.9376, 0.961, 1, 0.5484}, {0.0088, 0.0132, 0.022, 0.3092}},
                      EdgeCase{"deeperThanOneIsClamped", 1.5, {0.92, 0.95, 1, 0.50}, {0, 0, 0, 0.34}},
                      EdgeCase{"negativeIsClamped", -1, {1, 1, 1, 0.72}, {0.04, 0.06, 0.10, 0.20}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
