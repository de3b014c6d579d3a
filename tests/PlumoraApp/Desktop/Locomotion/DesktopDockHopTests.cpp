#include "PlumoraApp/Desktop/Locomotion/DesktopDockHopTiming.h"
#include "PlumoraApp/Desktop/Locomotion/LocomotionHarness.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

DesktopDockHopTiming::Inputs jumpClips(double from, double to)
{
    DesktopDockHopTiming::Inputs inputs;
    inputs.fromLift = from;
    inputs.targetLift = to;
    inputs.hasTakeoffClip = true;
    inputs.hasLandingClip = true;
    inputs.airborneClipHold = 0.3;
    inputs.takeoffClipDuration = 0.5;
    inputs.landingClipDuration = 0.4;
    return inputs;
}

DesktopJumpLabValues labValues(std::function<void(DesktopJumpLabValues&)> change)
{
    DesktopJumpLabValues values;
    change(values);
    return values;
}

TEST(DockHopTiming, RisingOntoTheDockWithThePacksClips)
{
    const auto timing = DesktopDockHopTiming::make(jumpClips(0, 60));
    EXPECT_DOUBLE_EQ(timing.takeoffWait, 0.5);
    EXPECT_DOUBLE_EQ(timing.flightDuration, 0.3);
    EXPECT_DOUBLE_EQ(timing.apexBoost, 16.8);
    EXPECT_FALSE(timing.accelerates);
    EXPECT_DOUBLE_EQ(timing.landingWait, 0.4);
}

TEST(DockHopTiming, GoingDownFallsFasterWithoutAnArc)
{
    const auto timing = DesktopDockHopTiming::make(jumpClips(60, 0));
    EXPECT_DOUBLE_EQ(timing.flightDuration, 0.32);
    EXPECT_EQ(timing.apexBoost, 0);
    EXPECT_TRUE(timing.accelerates);
}

struct TimingCase
{
    const char* name;
    std::function<void(DesktopDockHopTiming::Inputs&)> arrange;
    std::function<void(const DesktopDockHopTiming&)> check;
};

class DockHopTimingRows : public ::testing::TestWithParam<TimingCase>
{
};

TEST_P(DockHopTimingRows, Hold)
{
    DesktopDockHopTiming::Inputs inputs = jumpClips(0, 60);
    GetParam().arrange(inputs);
    GetParam().check(DesktopDockHopTiming::make(inputs));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DockHopTimingRows,
    ::testing::Values(
        TimingCase{"aLevelHopHasNoFlight", [](auto& in) { in.fromLift = 60, in.targetLift = 59.5; },
                   [](const auto& timing) {
                       EXPECT_EQ(timing.flightDuration, 0);
                       EXPECT_DOUBLE_EQ(timing.takeoffWait, 0.5);
                   }},
        TimingCase{"aHighRiseArcsAtMost40", [](auto& in) { in.targetLift = 200; },
                   [](const auto& timing) { EXPECT_EQ(timing.apexBoost, 40); }},
        TimingCase{"aNegativeTunedApexIsStraight",
                   [](auto& in) { in.tuning = labValues([](auto& v) { v.apexBoost = -5; }); },
                   [](const auto& timing) { EXPECT_EQ(timing.apexBoost, 0); }},
        TimingCase{"aLongTunedDescentIsCapped",
                   [](auto& in) {
                       in.fromLift = 60, in.targetLift = 0;
                       in.tuning = labValues([](auto& v) { v.descentDuration = 5; });
                   },
                   [](const auto& timing) { EXPECT_EQ(timing.flightDuration, 0.9); }},
        TimingCase{"aShortManifestDescentIsRaised",
                   [](auto& in) {
                       in.fromLift = 60, in.targetLift = 0;
                       in.manifest = CompanionDockHopTuningManifest{.descentDuration = 0.05};
                   },
                   [](const auto& timing) { EXPECT_EQ(timing.flightDuration, 0.2); }},
        TimingCase{"speedTwoHalvesTheClipsButNotTheAirborneWindow",
                   [](auto& in) { in.manifest = CompanionDockHopTuningManifest{.speed = 2}; },
                   [](const auto& timing) {
                       EXPECT_DOUBLE_EQ(timing.takeoffWait, 0.25);
                       EXPECT_DOUBLE_EQ(timing.landingWait, 0.2);
                       EXPECT_DOUBLE_EQ(timing.airborneWindow, 0.3);
                       EXPECT_EQ(timing.speed, 2.0f);
                   }},
        TimingCase{"speedTwoWithoutATakeoffHalvesTheAirborneClip",
                   [](auto& in) {
                       in.hasTakeoffClip = false;
                       in.airborneClipHold = 0.8;
                       in.manifest = CompanionDockHopTuningManifest{.speed = 2};
                   },
                   [](const auto& timing) {
                       EXPECT_DOUBLE_EQ(timing.takeoffWait, 0.14);
                       EXPECT_DOUBLE_EQ(timing.airborneWindow, 0.14 + (0.4 - 0.14));
                       EXPECT_DOUBLE_EQ(timing.flightDuration, 0.4 - 0.14);
                   }},
        TimingCase{"anExplicitAirborneHoldIsNeverDivided",
                   [](auto& in) {
                       in.hasTakeoffClip = false;
                       in.tuning = labValues([](auto& v) {
                           v.speed = 2;
                           v.airborneHold = 1;
                       });
                   },
                   [](const auto& timing) { EXPECT_DOUBLE_EQ(timing.flightDuration, 1 - 0.14); }},
        TimingCase{"speedZeroDividesByOneAndPlaysAtOne",
                   [](auto& in) { in.manifest = CompanionDockHopTuningManifest{.speed = 0}; },
                   [](const auto& timing) {
                       EXPECT_DOUBLE_EQ(timing.takeoffWait, 0.5);
                       EXPECT_EQ(timing.speed, 1.0f);
                   }},
        TimingCase{"aNegativeSpeedPlaysForwardsAtOne",
                   [](auto& in) {
                       in.hasTakeoffClip = false;
                       in.airborneClipHold = 0.8;
                       in.tuning = labValues([](auto& v) { v.speed = -2; });
                   },
                   [](const auto& timing) {
                       EXPECT_EQ(timing.speed, 1.0f);
                       EXPECT_DOUBLE_EQ(timing.airborneDivisor, 1.0);
                       EXPECT_DOUBLE_EQ(timing.flightDuration, 0.8 - 0.14);
                   }},
        TimingCase{"withoutAVariantOnlyTheLeadIn",
                   [](auto& in) {
                       in.hasTakeoffClip = false;
                       in.hasLandingClip = false;
                       in.airborneClipHold = 0.24;
                   },
                   [](const auto& timing) {
                       EXPECT_DOUBLE_EQ(timing.takeoffWait, 0.14);
                       EXPECT_DOUBLE_EQ(timing.flightDuration, 0.12);
                       EXPECT_EQ(timing.landingWait, 0);
                   }},
        TimingCase{"withoutASceneTheClipsTakeTheirFallbacks",
                   [](auto& in) {
                       in.takeoffClipDuration.reset();
                       in.landingClipDuration.reset();
                   },
                   [](const auto& timing) {
                       EXPECT_DOUBLE_EQ(timing.takeoffWait, 0.36);
                       EXPECT_DOUBLE_EQ(timing.landingWait, 0.3);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

class DockHop : public LocomotionTest
{
protected:
    TaskHandle hop(double targetLift, std::optional<CompanionJumpVariantManifest> variant,
                   std::optional<DesktopJumpLabValues> tuning, std::optional<bool>* result)
    {
        const std::uint64_t sequence = stage.beginDesktopMotionSequence();
        return run([=, this](TaskContext context) -> QCoro::Task<> {
            *result = co_await locomotion.ledgeHop().performDockPlatformHop(context, sequence, 0.5,
                                                                            targetLift, variant, tuning);
        });
    }
};

TEST_F(DockHop, HopsOntoTheDockWithTheJumpClips)
{
    standAt(0.5);
    const auto variant = locomotion.ledgeHop().weightedJumpVariant();
    ASSERT_TRUE(variant);
    QStringList played;
    double highest = 0;
    QObject::connect(&scene, &CompanionSceneModel::companionPlaybackChanged, [&] {
        if (scene.companionAnimationName())
            played << *scene.companionAnimationName();
    });
    QObject::connect(&stage, &DesktopStageModel::desktopCompanionLiftChanged,
                     [&] { highest = std::max(highest, stage.desktopCompanionLift()); });
    std::optional<bool> result;
    const auto task = hop(dockThickness, variant, std::nullopt, &result);
    EXPECT_TRUE(stage.desktopIsAirborne());
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_EQ(result, true);
    EXPECT_FALSE(stage.desktopIsAirborne());
    EXPECT_EQ(stage.desktopCompanionLift(), dockThickness);
    EXPECT_GT(highest, dockThickness);
    EXPECT_EQ(played, QStringList({variant->phase1, variant->phase3}));
    EXPECT_EQ(stage.desktopCompanionProgress(), 0.5);
}

TEST_F(DockHop, ANewMotionInFlightStopsTheHopWithinAFrame)
{
    standAt(0.5);
    std::optional<bool> result;
    const auto task = hop(dockThickness, locomotion.ledgeHop().weightedJumpVariant(), std::nullopt, &result);
    while (stage.desktopCompanionLift() <= 0)
        advanceSeconds(0.016);
    advanceSeconds(0.05);
    const double midway = stage.desktopCompanionLift();
    stage.beginDesktopMotionSequence();
    advanceSeconds(0.017);
    EXPECT_EQ(result, false);
    EXPECT_TRUE(task.isFinished());
    EXPECT_FALSE(stage.desktopIsAirborne());
    EXPECT_NE(stage.desktopCompanionLift(), dockThickness);
    EXPECT_EQ(stage.desktopCompanionLift(), midway);
}

TEST_F(DockHop, ATunedHopPutsTheScenesMixesBack)
{
    const auto sceneObject = scene.companionScene();
    const auto variant = *locomotion.ledgeHop().weightedJumpVariant();
    const float upBefore = sceneObject->mixDurationOverride(variant.phase1, variant.phase2);
    const float downBefore = sceneObject->mixDurationOverride(variant.phase2, variant.phase3);
    const DesktopJumpLabValues tuning = labValues([](auto& v) {
        v.crossfadeUp = 0.7;
        v.crossfadeDown = 0.9;
    });
    std::optional<bool> result;
    const auto task = hop(dockThickness, variant, tuning, &result);
    EXPECT_FLOAT_EQ(sceneObject->mixDurationOverride(variant.phase1, variant.phase2), 0.7f);
    EXPECT_FLOAT_EQ(sceneObject->mixDurationOverride(variant.phase2, variant.phase3), 0.9f);
    advanceSeconds(0.1);
    stage.beginDesktopMotionSequence();
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_EQ(result, false);
    EXPECT_FLOAT_EQ(sceneObject->mixDurationOverride(variant.phase1, variant.phase2), upBefore);
    EXPECT_FLOAT_EQ(sceneObject->mixDurationOverride(variant.phase2, variant.phase3), downBefore);
}

TEST_F(DockHop, WithoutAVariantTheFigureRisesInItsAirbornePose)
{
    standAt(0.5);
    std::optional<bool> result;
    const auto task = hop(40, std::nullopt, std::nullopt, &result);
    const auto airborne = scene.companionAnimationName();
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_EQ(result, true);
    EXPECT_EQ(stage.desktopCompanionLift(), 40);
    EXPECT_EQ(scene.companionAnimationName(), airborne);
}

} // namespace
} // namespace plumora::testing
