#include "PlumoraCore/Stage/OverlayLayerSlots.h"

#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace plumora {
namespace {

using OverlayLayerSlots::RootFacts;
using OverlayLayerSlots::StageFacts;
using RootSlot = OverlayRootSlot;
using StageSlot = DesktopStageLayerSlot;

RootFacts visibleOnDesktop()
{
    RootFacts facts;
    facts.overlayShouldBeVisible = true;
    return facts;
}

struct RootSlotCase
{
    const char* name;
    RootFacts facts;
    std::vector<RootSlot> expected;
};

class OverlayRootSlots : public ::testing::TestWithParam<RootSlotCase>
{
};

TEST_P(OverlayRootSlots, MountTheirChildrenInDrawingOrder)
{
    EXPECT_EQ(OverlayLayerSlots::mountedRootSlots(GetParam().facts), GetParam().expected);
}

RootFacts rootFacts(std::initializer_list<bool RootFacts::*> set, RootFacts base = visibleOnDesktop())
{
    for (bool RootFacts::*fact : set)
        base.*fact = true;
    return base;
}

RootFacts hiddenButSuppressed()
{
    RootFacts facts = rootFacts({&RootFacts::suppressionTrackPresent});
    facts.overlayShouldBeVisible = false;
    return facts;
}

RootFacts inTransition()
{
    RootFacts facts = rootFacts({&RootFacts::placementTransitionPresent});
    facts.placementIsDesktop = false;
    return facts;
}

RootFacts atTheNotch()
{
    RootFacts facts = visibleOnDesktop();
    facts.placementIsDesktop = false;
    return facts;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayRootSlots,
    ::testing::Values(RootSlotCase{"nothingVisible", RootFacts{}, {}},
                      RootSlotCase{"theStageOnTheDesktop", visibleOnDesktop(), {RootSlot::desktopStage}},
                      RootSlotCase{"theScreensaverLeavesTheStage",
                                   rootFacts({&RootFacts::screensaverSystemActive}),
                                   {RootSlot::desktopStage}},
                      RootSlotCase{"soDoesACameraRecording",
                                   rootFacts({&RootFacts::cameraRecordingPresent}),
                                   {RootSlot::desktopStage}},
                      RootSlotCase{"suppressionAloneMountsNoStage", hiddenButSuppressed(), {}},
                      RootSlotCase{"theNotchMountsNoStage", atTheNotch(), {}},
                      RootSlotCase{"aTransitionKeepsTheStage", inTransition(), {RootSlot::desktopStage}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StageLayerCase
{
    const char* name;
    StageFacts facts;
    std::vector<StageSlot> expected;
};

class DesktopStageLayers : public ::testing::TestWithParam<StageLayerCase>
{
};

TEST_P(DesktopStageLayers, MountTheirLayersInDrawingOrder)
{
    EXPECT_EQ(OverlayLayerSlots::mountedStageLayers(GetParam().facts), GetParam().expected);
}

StageFacts stageFacts(std::initializer_list<bool StageFacts::*> set)
{
    StageFacts facts;
    for (bool StageFacts::*fact : set)
        facts.*fact = true;
    return facts;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopStageLayers,
    ::testing::Values(StageLayerCase{"plainStage",
                                     {},
                                     {StageSlot::clearBackdrop, StageSlot::companion, StageSlot::petFloat,
                                      StageSlot::xpGainFloat, StageSlot::levelUpFloat}},
                      StageLayerCase{"aRaisedCompanionDrawsAboveTheMiddleLayers",
                                     stageFacts({&StageFacts::companionRaised}),
                                     {StageSlot::clearBackdrop, StageSlot::petFloat, StageSlot::xpGainFloat,
                                      StageSlot::companion, StageSlot::levelUpFloat}},
                      StageLayerCase{"aCompanionCarriedOffWithItsFloatsHeldLeavesNoFigureBubblesOrFloats",
                                     stageFacts({&StageFacts::companionCarriedOff, &StageFacts::floatsHeld,
                                                 &StageFacts::sleepZsFloat}),
                                     {StageSlot::clearBackdrop}},
                      StageLayerCase{"theSleepZsFloatWhenAsked",
                                     stageFacts({&StageFacts::sleepZsFloat}),
                                     {StageSlot::clearBackdrop, StageSlot::companion, StageSlot::petFloat,
                                      StageSlot::xpGainFloat, StageSlot::sleepZFloat,
                                      StageSlot::levelUpFloat}},
                      StageLayerCase{"suppressedChromeDropsTheFloats",
                                     stageFacts({&StageFacts::chromeSuppressed}),
                                     {StageSlot::clearBackdrop, StageSlot::companion}},
                      StageLayerCase{"aCompanionCarriedOffLeavesTheFloats",
                                     stageFacts({&StageFacts::companionCarriedOff}),
                                     {StageSlot::clearBackdrop, StageSlot::petFloat, StageSlot::xpGainFloat,
                                      StageSlot::levelUpFloat}},
                      StageLayerCase{"heldFloatsGo",
                                     stageFacts({&StageFacts::floatsHeld}),
                                     {StageSlot::clearBackdrop, StageSlot::companion}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RootConditionCase
{
    const char* name;
    RootFacts facts;
    bool overlayShown;
    bool overlayShownOnTheDesktop;
    bool companionSurfacesMountable;
    bool companionAtTheNotch;
};

class RegisteredRootConditions : public ::testing::TestWithParam<RootConditionCase>
{
};

TEST_P(RegisteredRootConditions, HoldOnlyWhereTheFactsLetThem)
{
    const RootFacts& facts = GetParam().facts;
    EXPECT_TRUE(OverlayLayerSlots::rootConditionHolds(OverlayRootCondition::none, facts));
    EXPECT_EQ(OverlayLayerSlots::rootConditionHolds(OverlayRootCondition::overlayShown, facts),
              GetParam().overlayShown);
    EXPECT_EQ(OverlayLayerSlots::rootConditionHolds(OverlayRootCondition::overlayShownOnTheDesktop, facts),
              GetParam().overlayShownOnTheDesktop);
    EXPECT_EQ(OverlayLayerSlots::rootConditionHolds(OverlayRootCondition::companionSurfacesMountable, facts),
              GetParam().companionSurfacesMountable);
    EXPECT_EQ(OverlayLayerSlots::rootConditionHolds(OverlayRootCondition::companionAtTheNotch, facts),
              GetParam().companionAtTheNotch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegisteredRootConditions,
    ::testing::Values(
        RootConditionCase{"hiddenOverlay", RootFacts{}, false, false, false, false},
        RootConditionCase{"shownOnTheDesktop", visibleOnDesktop(), true, true, true, false},
        RootConditionCase{"aTransitionLeavesTheDesktopOnlyRowsOutAndShowsTheNotch", inTransition(), true,
                          false, true, true},
        RootConditionCase{"theScreensaverTakesOnlyTheCompanionsSurfaces",
                          rootFacts({&RootFacts::screensaverSystemActive}), true, true, false, false},
        RootConditionCase{"soDoesARecording", rootFacts({&RootFacts::cameraRecordingPresent}), true, true,
                          false, false},
        RootConditionCase{"theCompanionLivingAtTheNotch", atTheNotch(), true, false, true, true},
        RootConditionCase{"theSubstituteFigureKeepsTheNotchWhileTheOverlayIsHidden", hiddenButSuppressed(),
                          false, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegisteredStageConditions, HoldOnlyWhereTheFactsLetThem)
{
    StageFacts facts;
    EXPECT_TRUE(OverlayLayerSlots::stageConditionHolds(OverlayStageCondition::none, facts));
    EXPECT_TRUE(OverlayLayerSlots::stageConditionHolds(OverlayStageCondition::chromeShown, facts));
    facts.chromeSuppressed = true;
    EXPECT_TRUE(OverlayLayerSlots::stageConditionHolds(OverlayStageCondition::none, facts));
    EXPECT_FALSE(OverlayLayerSlots::stageConditionHolds(OverlayStageCondition::chromeShown, facts));
}

TEST(OverlayLayerSlotTable, RowsAreIndexedByTheirSlotAndLeaveHitsWhereTheTableSays)
{
    for (std::size_t i = 0; i < OverlayLayerSlots::rootRows().size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(OverlayLayerSlots::rootRows()[i].slot), i);
    for (std::size_t i = 0; i < OverlayLayerSlots::stageRows().size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(OverlayLayerSlots::stageRows()[i].slot), i);
    EXPECT_EQ(OverlayLayerSlots::row(StageSlot::companion).hits, OverlayLayerHits::on);
    EXPECT_EQ(OverlayLayerSlots::row(StageSlot::clearBackdrop).hits, OverlayLayerHits::off);
    EXPECT_EQ(OverlayLayerSlots::row(RootSlot::desktopStage).hits, OverlayLayerHits::own);
}

} // namespace
} // namespace plumora
