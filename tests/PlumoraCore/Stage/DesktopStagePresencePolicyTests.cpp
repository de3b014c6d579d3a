#include "PlumoraCore/Stage/DesktopPlacementPolicy.h"
#include "PlumoraCore/Stage/DesktopStagePresencePolicy.h"

#include <gtest/gtest.h>

#include <string>

namespace plumora {
namespace {

using Context = DesktopStagePresencePolicy::Context;

Context favourable()
{
    Context context;
    context.isDesktopPlacement = true;
    context.hasSelectedPack = true;
    context.hasCompanionScene = true;
    return context;
}

struct OffstageCase
{
    const char* name;
    Context context;
    std::optional<DesktopOffstageReason> expected;
};

class StagePresenceReasons : public ::testing::TestWithParam<OffstageCase>
{
};

TEST_P(StagePresenceReasons, TheFirstReasonByPriorityWins)
{
    EXPECT_EQ(DesktopStagePresencePolicy::offstageReason(GetParam().context), GetParam().expected);
}

Context with(std::initializer_list<bool Context::*> facts, Context base = favourable())
{
    for (bool Context::*fact : facts)
        base.*fact = !(base.*fact);
    return base;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StagePresenceReasons,
    ::testing::Values(OffstageCase{"everythingFavourable", favourable(), std::nullopt},
                      OffstageCase{"notchWinsOverAMissingPack",
                                   with({&Context::isDesktopPlacement, &Context::hasSelectedPack}),
                                   DesktopOffstageReason::notchPlacement},
                      OffstageCase{"transitionBeatsSwapAndTransit",
                                   with({&Context::hasPlacementTransition, &Context::hasCompanionSwapTask,
                                         &Context::hasCrossDisplayTransit}),
                                   DesktopOffstageReason::placementTransition},
                      OffstageCase{"onboardingBeatsEverythingAfterThePack",
                                   with({&Context::hasPlacementTransition, &Context::hasCompanionSwapTask,
                                         &Context::hasCrossDisplayTransit, &Context::onboardingOwnsStage,
                                         &Context::hasCompanionScene, &Context::isOverlaySuppressed}),
                                   DesktopOffstageReason::onboarding},
                      OffstageCase{"suppressionBeatsATransition",
                                   with({&Context::isOverlaySuppressed, &Context::hasPlacementTransition}),
                                   DesktopOffstageReason::suppressed},
                      OffstageCase{"swapBeatsTransit",
                                   with({&Context::hasCompanionSwapTask, &Context::hasCrossDisplayTransit}),
                                   DesktopOffstageReason::companionSwap},
                      OffstageCase{"transitBeatsALoadingScene",
                                   with({&Context::hasCrossDisplayTransit, &Context::hasCompanionScene}),
                                   DesktopOffstageReason::crossDisplayTransit},
                      OffstageCase{"onlyTheSceneMissing", with({&Context::hasCompanionScene}),
                                   DesktopOffstageReason::sceneLoading},
                      OffstageCase{"noPack", with({&Context::hasSelectedPack}),
                                   DesktopOffstageReason::noCompanion}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StagePresence, NoReasonIsOnstageWithinTheFloorAndEnteringBeyondIt)
{
    using Kind = DesktopStagePresence::Kind;
    EXPECT_EQ(DesktopStagePresencePolicy::presence(std::nullopt, 0).kind(), Kind::onstage);
    EXPECT_EQ(DesktopStagePresencePolicy::presence(std::nullopt, 1).kind(), Kind::onstage);
    EXPECT_EQ(DesktopStagePresencePolicy::presence(std::nullopt, -0.04).kind(), Kind::entering);
    EXPECT_EQ(DesktopStagePresencePolicy::presence(std::nullopt, 1.01).kind(), Kind::entering);
    EXPECT_EQ(DesktopStagePresencePolicy::presence(DesktopOffstageReason::suppressed, 0.5),
              DesktopStagePresence::offstage(DesktopOffstageReason::suppressed));
    EXPECT_NE(DesktopStagePresence::offstage(DesktopOffstageReason::suppressed),
              DesktopStagePresence::offstage(DesktopOffstageReason::onboarding));
}

TEST(StagePresence, ReasonsConvertFromTheirExactNamesOnly)
{
    EXPECT_EQ(fromRawValue<DesktopOffstageReason>("crossDisplayTransit"),
              DesktopOffstageReason::crossDisplayTransit);
    EXPECT_EQ(fromRawValue<DesktopOffstageReason>("CrossDisplayTransit"), std::nullopt);
    EXPECT_EQ(rawValue(DesktopOffstageReason::noCompanion), QStringLiteral("noCompanion"));
}

TEST(PlacementBands, AreSortedAndMergedWhenTheyOverlapOrTouch)
{
    const std::vector<DesktopProgressBand> merged =
        DesktopPlacementPolicy::mergedBands({{0.5, 0.6}, {0.1, 0.2}, {0.2, 0.3}, {0.55, 0.7}});
    EXPECT_EQ(merged, (std::vector<DesktopProgressBand>{{0.1, 0.3}, {0.5, 0.7}}));
    EXPECT_TRUE(DesktopPlacementPolicy::mergedBands({}).empty());
}

struct PlacementCase
{
    const char* name;
    double target;
    double current;
    DesktopCompanionFacing facing;
    double minimumDistance;
    std::vector<DesktopProgressBand> bands;
    double expected;
};

class NearestAllowedPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(NearestAllowedPlacement, PicksTheNearestPointOutsideTheBandsTowardTheFacing)
{
    const PlacementCase& c = GetParam();
    EXPECT_NEAR(
        DesktopPlacementPolicy::nearestAllowed(c.target, c.current, c.facing, c.minimumDistance, c.bands),
        c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestAllowedPlacement,
    ::testing::Values(
        PlacementCase{"allowedTargetKept", 0.8, 0.2, DesktopCompanionFacing::right, 0.1, {{0.3, 0.5}}, 0.8},
        PlacementCase{"facingRightTakesTheUpperEdge",
                      0.5,
                      0.2,
                      DesktopCompanionFacing::right,
                      0.1,
                      {{0.3333, 0.6667}},
                      0.6677},
        PlacementCase{"facingLeftTakesTheLowerEdge",
                      0.5,
                      0.2,
                      DesktopCompanionFacing::left,
                      0.1,
                      {{0.3333, 0.6667}},
                      0.3323},
        PlacementCase{"targetBeyondTheFloorIsClamped", 1.4, 0.2, DesktopCompanionFacing::right, 0.1, {}, 1},
        PlacementCase{
            "tooCloseFallsBackToTheOnlyFarEnd", 1.4, 0.95, DesktopCompanionFacing::right, 0.1, {}, 0},
        PlacementCase{"wholeFloorExcludedGivesTheClampedTarget",
                      -0.3,
                      0.5,
                      DesktopCompanionFacing::left,
                      0.1,
                      {{0, 1}},
                      0},
        PlacementCase{"targetOnABoundIsInsideTheBand",
                      0.3,
                      0.9,
                      DesktopCompanionFacing::left,
                      0.1,
                      {{0.3, 0.4}},
                      0.299},
        PlacementCase{"noFarCandidateUsesTheNearOnes",
                      0.5,
                      0.5,
                      DesktopCompanionFacing::right,
                      5,
                      {{0.4, 0.6}},
                      0.601}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
