#include "PlumoraCore/Stage/OverlayLayerSlots.h"

#include <gtest/gtest.h>

#include <string>

namespace plumora {
namespace {

using OverlayLayerSlots::RootFacts;
using OverlayLayerSlots::StageFacts;
using Root = OverlayRootSlot;
using Stage = DesktopStageLayerSlot;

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
    std::vector<Root> expected;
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

RootFacts everyFriendOverlay()
{
    return rootFacts({&RootFacts::emojiReceiveDeliveryPresent, &RootFacts::devCourierHoldActive,
                      &RootFacts::giftDeliveryPresented, &RootFacts::helpRequestPresented,
                      &RootFacts::rewardRevealEnabled, &RootFacts::arrivalFirePerforming,
                      &RootFacts::activationBannerPresent});
}

RootFacts hiddenButSuppressed()
{
    RootFacts facts = rootFacts({&RootFacts::suppressionTrackPresent, &RootFacts::activationBannerPresent});
    facts.overlayShouldBeVisible = false;
    return facts;
}

RootFacts inTransition()
{
    RootFacts facts = rootFacts({&RootFacts::placementTransitionPresent, &RootFacts::jobChasePresent});
    facts.placementIsDesktop = false;
    return facts;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayRootSlots,
    ::testing::Values(RootSlotCase{"nothingVisible", RootFacts{}, {}},
                      RootSlotCase{"equalZIndexesDrawInListOrder",
                                   everyFriendOverlay(),
                                   {Root::desktopStage, Root::friendEmojiReceiveDelivery,
                                    Root::devCourierTuning, Root::friendGiftDelivery, Root::friendHelpRequest,
                                    Root::rewardReveal, Root::doruArrivalFire, Root::activationBanner}},
                      RootSlotCase{"screensaverUnmountsTheCompanionSurfaces",
                                   rootFacts({&RootFacts::screensaverSystemActive}, everyFriendOverlay()),
                                   {Root::desktopStage, Root::doruArrivalFire, Root::activationBanner}},
                      RootSlotCase{"cameraRecordingUnmountsThemToo",
                                   rootFacts({&RootFacts::cameraRecordingPresent}, everyFriendOverlay()),
                                   {Root::desktopStage, Root::doruArrivalFire, Root::activationBanner}},
                      RootSlotCase{"suppressionKeepsOnlyTheTrackAndTheBanner",
                                   hiddenButSuppressed(),
                                   {Root::notchDashboard, Root::activationBanner}},
                      RootSlotCase{"theSelectorReplacesTheNotchDashboard",
                                   rootFacts({&RootFacts::selectorPresented}, hiddenButSuppressed()),
                                   {Root::companionSelector, Root::activationBanner}},
                      RootSlotCase{"aTransitionMountsBothSurfacesButNotTheChase",
                                   inTransition(),
                                   {Root::desktopStage, Root::notchDashboard}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StageLayerCase
{
    const char* name;
    StageFacts facts;
    std::vector<Stage> expected;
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
    ::testing::Values(
        StageLayerCase{"plainStage",
                       {},
                       {Stage::clearBackdrop, Stage::companion, Stage::doruEvents, Stage::chatNook,
                        Stage::radialControls, Stage::petFloat, Stage::xpGainFloat, Stage::levelUpFloat,
                        Stage::cameraFlash}},
        StageLayerCase{"cloudsLiftTheCompanionAboveThem",
                       stageFacts({&StageFacts::onboardingCloudsVisible, &StageFacts::autumnLeafFalling}),
                       {Stage::clearBackdrop, Stage::doruEvents, Stage::chatNook, Stage::radialControls,
                        Stage::onboardingCloudCast, Stage::petFloat, Stage::xpGainFloat,
                        Stage::onboardingAutumnLeaf, Stage::companion, Stage::levelUpFloat,
                        Stage::cameraFlash}},
        StageLayerCase{"anEmojiOnItsWayHidesTheCompanionBubblesAndFloats",
                       stageFacts({&StageFacts::senderEmojiMotionActive, &StageFacts::waterReminderShown,
                                   &StageFacts::sleepingOnDesktop}),
                       {Stage::clearBackdrop, Stage::doruEvents, Stage::chatNook, Stage::radialControls,
                        Stage::emojiCourier, Stage::cameraFlash}},
        StageLayerCase{"theSleepZFloatsOnlyOnTheDesktop",
                       stageFacts({&StageFacts::sleepingOnDesktop}),
                       {Stage::clearBackdrop, Stage::companion, Stage::doruEvents, Stage::chatNook,
                        Stage::radialControls, Stage::petFloat, Stage::xpGainFloat, Stage::sleepZFloat,
                        Stage::levelUpFloat, Stage::cameraFlash}},
        StageLayerCase{"suppressedChromeDropsFloatsDotAndCapture",
                       stageFacts({&StageFacts::cameraChromeSuppressed, &StageFacts::browserAgentActive,
                                   &StageFacts::cameraCapturePresented}),
                       {Stage::clearBackdrop, Stage::companion, Stage::doruEvents, Stage::chatNook,
                        Stage::radialControls, Stage::cameraFlash}},
        StageLayerCase{"aRecordingHidesTheCaptureOverlay",
                       stageFacts({&StageFacts::cameraCapturePresented, &StageFacts::cameraRecordingPresent,
                                   &StageFacts::receiverEmojiDeliveryActive}),
                       {Stage::clearBackdrop, Stage::companion, Stage::doruEvents, Stage::chatNook,
                        Stage::radialControls, Stage::cameraFlash}},
        StageLayerCase{"theTrumpetReplacesThePill",
                       stageFacts({&StageFacts::voicePillFixed, &StageFacts::voiceSessionActive,
                                   &StageFacts::receiverEmojiDeliveryActive}),
                       {Stage::clearBackdrop, Stage::companion, Stage::doruEvents, Stage::chatNook,
                        Stage::radialControls, Stage::voiceTrumpet, Stage::cameraFlash}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OverlayLayerSlotTable, RowsAreIndexedByTheirSlotAndLeaveHitsWhereTheTableSays)
{
    for (std::size_t i = 0; i < OverlayLayerSlots::rootRows().size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(OverlayLayerSlots::rootRows()[i].slot), i);
    for (std::size_t i = 0; i < OverlayLayerSlots::stageRows().size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(OverlayLayerSlots::stageRows()[i].slot), i);
    EXPECT_EQ(OverlayLayerSlots::row(Stage::narratorSkip).hits, OverlayLayerHits::on);
    EXPECT_EQ(OverlayLayerSlots::row(Stage::onboardingCoachmark).hits, OverlayLayerHits::off);
    EXPECT_EQ(OverlayLayerSlots::row(Root::activationBanner).hits, OverlayLayerHits::off);
}

} // namespace
} // namespace plumora
