#include "PlumoraApp/Chat/DesktopChatNookGeometry.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Geometry = DesktopChatNookGeometry;

struct NookHeightCase
{
    const char* name;
    double transcriptLayoutHeight;
    std::optional<double> preferred;
    double drag;
    double height;
};

class NookHeights : public ::testing::TestWithParam<NookHeightCase>
{
};

TEST_P(NookHeights, FollowThePreferredHeightWithinTheRoom)
{
    const NookHeightCase& row = GetParam();
    EXPECT_DOUBLE_EQ(Geometry::nookHeight(row.transcriptLayoutHeight, row.preferred, row.drag), row.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, NookHeights,
                         ::testing::Values(NookHeightCase{"defaultWithRoom", 500, std::nullopt, 0, 388},
                                           NookHeightCase{"defaultCappedByTheTranscriptRoom", 300,
                                                          std::nullopt, 0, 362},
                                           NookHeightCase{"preferredWithRoom", 700, 600, 0, 600},
                                           NookHeightCase{"draggingUpGrows", 700, 600, -100, 700},
                                           NookHeightCase{"draggingDownStopsAtTheDefault", 700, 388, 50, 388},
                                           NookHeightCase{"growingStopsAtTheRoom", 400, 388, -300, 462}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopChatNookFrame, SitsOnTheComposerWithTheTranscriptBetweenBarAndComposer)
{
    const Geometry::Frame frame = Geometry::frame(QPointF(600, 900), 808, std::nullopt, 0);

    EXPECT_DOUBLE_EQ(frame.height, 388);
    EXPECT_DOUBLE_EQ(frame.top, 934 - 388);
    EXPECT_EQ(frame.center, QPointF(600, 934 - 194));
    EXPECT_EQ(frame.topBarCenter, QPointF(600, frame.top + 24));
    EXPECT_EQ(frame.resizeHandleCenter, QPointF(600, frame.top + 4));
    // From 44 below the top to 28 above the composer's centre.
    EXPECT_DOUBLE_EQ(frame.transcriptHeight, (900 - 28) - (frame.top + 44));
    EXPECT_EQ(frame.transcriptCenter, QPointF(600, frame.top + 44 + frame.transcriptHeight / 2));
}

TEST(DesktopChatNookFrame, TranscriptKeepsFortyPointsWhenTheComposerIsHigh)
{
    const Geometry::Frame frame = Geometry::frame(QPointF(300, 40), 72, std::nullopt, 0);
    EXPECT_DOUBLE_EQ(frame.transcriptHeight, 40);
}

TEST(DesktopChatNookChrome, DimsForVoiceFirstThenForResting)
{
    using O = Geometry::ChromeOpacities;
    EXPECT_EQ(Geometry::chromeOpacities(true, true, true), (O{0.24, 0.16, 0.08}));
    EXPECT_EQ(Geometry::chromeOpacities(false, false, true), (O{1, 1, 1}));
    EXPECT_EQ(Geometry::chromeOpacities(false, true, true), (O{0.56, 0.3, 0.16}));
    EXPECT_EQ(Geometry::chromeOpacities(false, true, false), (O{1, 1, 1}));
}

struct FadeCase
{
    const char* name;
    double height;
    double firstSolid;
};

class FadeMasks : public ::testing::TestWithParam<FadeCase>
{
};

TEST_P(FadeMasks, RiseFromTheMinimumToOpaque)
{
    const FadeCase& row = GetParam();
    const std::vector<Geometry::FadeStop> stops = Geometry::fadeMaskStops(558, 0.03, row.height);
    ASSERT_EQ(stops.size(), 5u);
    const double s = stops[1].location;
    EXPECT_EQ(stops[0], (Geometry::FadeStop{0.03, 0}));
    EXPECT_DOUBLE_EQ(stops[1].opacity, 0.03);
    EXPECT_DOUBLE_EQ(stops[2].opacity, 0.64);
    EXPECT_DOUBLE_EQ(stops[2].location, std::min(1.0, s + 0.08));
    EXPECT_DOUBLE_EQ(stops[3].opacity, 1);
    EXPECT_DOUBLE_EQ(stops[3].location, row.firstSolid);
    EXPECT_EQ(stops[4], (Geometry::FadeStop{1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeMasks,
                         ::testing::Values(FadeCase{"shorterThanTheFade", 300, 0.18},
                                           FadeCase{"zeroHeightDividesByOne", 0, 0.18},
                                           FadeCase{"tallStopsAtNinetySixPercent", 1e6, 1},
                                           FadeCase{"twiceTheFade", 1116, 0.68}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
