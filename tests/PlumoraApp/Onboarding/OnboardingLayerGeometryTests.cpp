// The onboarding's sky and falling leaf as pure geometry: cloud widths at three stage widths,
// the exit lift after the hero's fall, the gust's fade, the reduced-motion slots, the hero cloud
// with and without its anchor, and the leaf's fall, rest and fade.

#include "PlumoraApp/Onboarding/Values/OnboardingAutumnLeafGeometry.h"
#include "PlumoraApp/Onboarding/Values/OnboardingCloudCastGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace plumora::testing {
namespace {

namespace Sky = OnboardingCloudCastGeometry;
namespace Leaf = OnboardingAutumnLeafGeometry;

const QSizeF kStage1440(1440, 900);

std::vector<double> castWidths(const QSizeF& stage)
{
    std::vector<double> widths;
    for (const OnboardingCloudCastMember& member : Sky::cast())
        widths.push_back(Sky::castCloud(member, stage, 0, 0, false).width);
    return widths;
}

std::vector<double> decorWidths(const QSizeF& stage)
{
    std::vector<double> widths;
    for (const OnboardingDecorCloud& cloud : Sky::decorClouds())
        widths.push_back(Sky::decorCloud(cloud, stage, 0, 0, false).width);
    return widths;
}

struct WidthCase
{
    const char* name;
    double stageWidth;
    std::vector<double> cast;
    std::vector<double> decor;
    double hero;
};

class CloudWidths : public ::testing::TestWithParam<WidthCase>
{
};

TEST_P(CloudWidths, FollowTheStageWithinTheirFloorsAndTheCap)
{
    const WidthCase& c = GetParam();
    const QSizeF stage(c.stageWidth, 800);
    const std::vector<double> cast = castWidths(stage);
    ASSERT_EQ(cast.size(), c.cast.size());
    for (std::size_t i = 0; i < cast.size(); ++i)
        EXPECT_NEAR(cast[i], c.cast[i], 1e-9) << "cast " << i;
    const std::vector<double> decor = decorWidths(stage);
    ASSERT_EQ(decor.size(), c.decor.size());
    for (std::size_t i = 0; i < decor.size(); ++i)
        EXPECT_NEAR(decor[i], c.decor[i], 1e-9) << "decor " << i;
    EXPECT_NEAR(Sky::heroCloud(stage, 0, std::nullopt, 0, false).width, c.hero, 1e-9);
}

// At 250 the cast's 180-point floor loses to the 0.6 × W cap (150); the decor clouds' floor is
// 120, already under the cap, so they keep it.
INSTANTIATE_TEST_SUITE_P(
    Stages, CloudWidths,
    ::testing::Values(
        WidthCase{"wide", 1440, {518.4, 633.6, 489.6, 432, 432}, {259.2, 288, 388.8, 633.6}, 576},
        WidthCase{"narrowCastAtItsFloor", 400, {180, 180, 180, 180, 180}, {120, 120, 120, 176}, 200},
        WidthCase{"tinyCappedAtSixTenths", 250, {150, 150, 150, 150, 150}, {120, 120, 120, 120}, 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloudCast, TheFirstCastCloudStartsPartlyOffTheLeftEdge)
{
    const Sky::CloudFrame first = Sky::castCloud(Sky::cast()[0], kStage1440, 0, 0, false);
    EXPECT_NEAR(first.centre.x(), -0.1 * 1440, 1e-9);
    EXPECT_NEAR(first.centre.y(), 0.30 * 900 + 11 * std::sin(0.4), 1e-9);
}

TEST(CloudCast, EveryCloudRisesOffWithinASecondOfTheHerosFall)
{
    const QSizeF stage(1000, 700);
    EXPECT_EQ(Sky::cloudExitOffset(stage, 3, std::nullopt), 0) << "no fall, no lift";
    EXPECT_EQ(Sky::cloudExitOffset(stage, 0.4, 0.5), 0) << "before the fall";
    EXPECT_NEAR(Sky::cloudExitOffset(stage, 1.0, 0.5), 0.4 * 700, 1e-9);
    EXPECT_NEAR(Sky::cloudExitOffset(stage, 1.5, 0.5), 1.6 * 700, 1e-9);
    EXPECT_NEAR(Sky::cloudExitOffset(stage, 9.0, 0.5), 1.6 * 700, 1e-9) << "and stay up";

    const double exit = Sky::cloudExitOffset(stage, 1.0, 0.5);
    const Sky::CloudFrame still = Sky::decorCloud(Sky::decorClouds()[2], stage, 1.0, 0, false);
    const Sky::CloudFrame lifted = Sky::decorCloud(Sky::decorClouds()[2], stage, 1.0, exit, false);
    EXPECT_NEAR(still.centre.y() - lifted.centre.y(), exit, 1e-9);
    EXPECT_NEAR(Sky::castCloud(Sky::cast()[3], stage, 1.0, 0, false).centre.y() -
                    Sky::castCloud(Sky::cast()[3], stage, 1.0, exit, false).centre.y(),
                exit, 1e-9);
}

TEST(CloudCast, TheGustFadesInHoldsAndFadesOutWithinItsSecond)
{
    const struct
    {
        double elapsed;
        std::optional<double> alpha;
    } rows[] = {{1.99, std::nullopt}, {2.0, 0.0}, {2.22, 1.0}, {2.4, 1.0},
                {2.6, 1.0},           {2.8, 0.5}, {3.0, 0.0},  {3.01, std::nullopt}};
    for (const auto& row : rows) {
        const std::optional<double> alpha = Sky::gustAlpha(row.elapsed, 2.0, false);
        ASSERT_EQ(alpha.has_value(), row.alpha.has_value()) << row.elapsed;
        if (alpha) {
            EXPECT_NEAR(*alpha, *row.alpha, 1e-9) << row.elapsed;
        }
    }
    EXPECT_EQ(Sky::gustAlpha(2.4, std::nullopt, false), std::nullopt) << "no gust";
    EXPECT_EQ(Sky::gustAlpha(2.4, 2.0, true), std::nullopt) << "no wind under reduced motion";

    const QPointF streak = Sky::streakCentre(Sky::windStreaks()[1], QSizeF(1000, 500), 0.5);
    EXPECT_NEAR(streak.x(), (-0.30 + 0.675) * 1000, 1e-9);
    EXPECT_NEAR(streak.y(), 0.38 * 500, 1e-9);
    const QPointF speck = Sky::particleCentre(Sky::windParticles()[3], QSizeF(1000, 500), 0.5);
    EXPECT_NEAR(speck.y(), (0.70 - 0.025) * 500, 1e-9);
}

TEST(CloudCast, ReducedMotionSetsEveryCloudInItsSlotAtItsBaseTilt)
{
    const QSizeF stage(1000, 600);
    const double decorSlots[] = {0.125, 0.375, 0.625, 0.875};
    for (std::size_t i = 0; i < Sky::decorClouds().size(); ++i) {
        const OnboardingDecorCloud& cloud = Sky::decorClouds()[i];
        const Sky::CloudFrame frame = Sky::decorCloud(cloud, stage, 7.3, 0, true);
        EXPECT_NEAR(frame.centre.x(), decorSlots[i] * 1000, 1e-9) << i;
        EXPECT_NEAR(frame.centre.y(), cloud.laneY * 600, 1e-9) << "no bob";
        EXPECT_EQ(frame.tilt, cloud.rotation);
    }
    const double castSlots[] = {0.10, 0.30, 0.50, 0.70, 0.90};
    for (std::size_t i = 0; i < Sky::cast().size(); ++i) {
        const OnboardingCloudCastMember& member = Sky::cast()[i];
        const Sky::CloudFrame frame = Sky::castCloud(member, stage, 7.3, 0, true);
        EXPECT_NEAR(frame.centre.x(), castSlots[i] * 1000, 1e-9) << i;
        EXPECT_NEAR(frame.centre.y(), member.laneY * 600, 1e-9) << "no bob";
        EXPECT_EQ(frame.tilt, member.rotation);
        EXPECT_EQ(frame.scale, 1) << "no breathing";
    }
}

TEST(CloudCast, TheHeroCloudSitsUnderItsAnchorOrDriftsAlongTheLowerStage)
{
    const QSizeF stage(1000, 800);
    const Sky::CloudFrame drifting = Sky::heroCloud(stage, 10, std::nullopt, 0, false);
    EXPECT_NEAR(drifting.centre.x(), (0.1 + 0.08) * 1000, 1e-9);
    EXPECT_NEAR(drifting.centre.y(), 0.63 * 800 + 6 * std::sin(5.2), 1e-9);
    EXPECT_EQ(drifting.tilt, -1);
    EXPECT_NEAR(drifting.opacity, 0.98, 1e-12);

    const QPointF anchor(420, 500);
    const Sky::CloudFrame anchored = Sky::heroCloud(stage, 10, anchor, 0, false);
    EXPECT_NEAR(anchored.centre.x(), 420, 1e-9);
    EXPECT_NEAR(anchored.centre.y(), 500 - 0.1 * 400 + 6 * std::sin(5.2), 1e-9);
    // Reduced motion: no bob under the companion, and time stands at the start.
    const Sky::CloudFrame still = Sky::heroCloud(stage, 10, anchor, 0, true);
    EXPECT_NEAR(still.centre.y(), 500 - 0.1 * 400, 1e-9);
    EXPECT_NEAR(Sky::heroCloud(stage, 10, std::nullopt, 0, true).centre.x(), 100, 1e-9);
}

TEST(CloudCast, TheTablesKeepTheirDepthOrderAndTheTintTurnsPinkWhenParted)
{
    const std::vector<double> castDepths = [] {
        std::vector<double> depths;
        for (const OnboardingCloudCastMember& member : Sky::cast())
            depths.push_back(member.depth);
        return depths;
    }();
    EXPECT_EQ(castDepths, (std::vector<double>{3, 2, 2, 1, 1}));
    std::vector<double> decorDepths;
    for (const OnboardingDecorCloud& cloud : Sky::decorClouds())
        decorDepths.push_back(cloud.depth);
    EXPECT_EQ(decorDepths, (std::vector<double>{0.08, 0.10, 0.40, 0.80}));
    EXPECT_LT(decorDepths.back(), castDepths.back());
    EXPECT_GT(Sky::heroZ, castDepths.front());
    EXPECT_GT(Sky::windZ, Sky::heroZ);
    EXPECT_EQ(Sky::cast()[4].suppressedSlots,
              (QSet<QString>{QStringLiteral("earA"), QStringLiteral("earB")}));
    for (const OnboardingCloudCastMember& member : Sky::cast())
        EXPECT_TRUE(member.baseSkin.startsWith(QLatin1String("00_"))) << member.id;

    EXPECT_EQ(Sky::tint(false), QColor::fromRgbF(1.0f, 0.86f, 0.66f));
    EXPECT_EQ(Sky::tint(true), QColor::fromRgbF(1.0f, 0.62f, 0.74f));
    EXPECT_EQ(resourceName(OnboardingCloudAsset::two), QStringLiteral("onboarding-cloud-2"));
}

struct LeafRow
{
    double seconds;
    double x;
    double y;
    double tilt;
    double opacity;
};

TEST(AutumnLeaf, FallsSwayingToRestBesideTheAnchorThenFades)
{
    const LeafRow rows[] = {
        {0, 1121.06, -34, 15.81, 1},    {1, 1026.96, 94.44, -23.05, 1}, {2, 1067.70, 377.00, 15.60, 1},
        {3, 1019.97, 659.56, -2.65, 1}, {4, 1000, 788, 12, 1},          {4.4, 1000, 788, 12, 0.5},
        {4.8, 1000, 788, 12, 0},        {9, 1000, 788, 12, 0},          {-2, 1121.06, -34, 15.81, 1},
    };
    for (const LeafRow& row : rows) {
        const Leaf::LeafFrame frame = Leaf::fallingLeaf(row.seconds, QPointF(1000, 800));
        EXPECT_NEAR(frame.centre.x(), row.x, 0.005) << row.seconds;
        EXPECT_NEAR(frame.centre.y(), row.y, 0.005) << row.seconds;
        EXPECT_NEAR(frame.tilt, row.tilt, 0.005) << row.seconds;
        EXPECT_NEAR(frame.opacity, row.opacity, 0.005) << row.seconds;
    }
}

} // namespace
} // namespace plumora::testing
