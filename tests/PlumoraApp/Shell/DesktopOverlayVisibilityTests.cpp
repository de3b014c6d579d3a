// When the desktop overlay shows, and when its empty parts let clicks through to the windows below.

#include "DesktopOverlayControllerFixture.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// When it shows.

struct VisibilityCase
{
    const char* name;
    bool shouldBeVisible;
    bool suppressionIndicatorVisible;
    bool shown;
};

class OverlayVisibility : public DesktopOverlayControllerTest,
                          public ::testing::WithParamInterface<VisibilityCase>
{
};

TEST_P(OverlayVisibility, FollowsTheModelsVisibleCondition)
{
    controller().rebuildOverlay();
    model.shouldBeVisible = GetParam().shouldBeVisible;
    model.suppressionIndicatorVisible = GetParam().suppressionIndicatorVisible;
    controller().syncOverlayVisibility();
    EXPECT_EQ(overlayShown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Visibility, OverlayVisibility,
                         ::testing::Values(VisibilityCase{"visible", true, false, true},
                                           VisibilityCase{"suppressionIndicator", false, true, true},
                                           VisibilityCase{"neither", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A video or a game shown full screen: the companion is not drawn over it, whatever layer the
// window manager gives each, and comes back when the window leaves full screen.
TEST_F(DesktopOverlayControllerTest, StepsAsideWhileAFullScreenWindowIsInFrontOnItsScreen)
{
    controller().rebuildOverlay();
    ASSERT_TRUE(overlayShown());
    const auto showWindow = [&](QRectF frame, bool fullscreen) {
        WindowListEntry entry;
        entry.frame = frame;
        entry.isFullscreen = fullscreen;
        windows.setWindows({entry});
    };
    showWindow(kMonitor.frame, true);
    EXPECT_TRUE(overlayShown()) << "a full-screen window on another screen";
    showWindow(kLaptop.frame, true);
    EXPECT_FALSE(overlayShown());
    controller().syncOverlayVisibility();
    EXPECT_FALSE(overlayShown()) << "the model's wish to show it waits for the window";
    showWindow(kLaptop.frame, false);
    EXPECT_TRUE(overlayShown());
}

TEST_F(DesktopOverlayControllerTest, StaysHiddenWithoutCompositingUntilACompositorStarts)
{
    windowManager.compositing = false;
    controller().rebuildOverlay();
    EXPECT_FALSE(overlayShown());
    clock.advance(seconds(30));
    EXPECT_FALSE(overlayShown()) << "an opaque black overlay would hide the desktop";
    controller().focusOverlayForDesktopInteraction();
    EXPECT_FALSE(overlayShown()) << "not even to take the focus";

    windowManager.compositing = true;
    clock.advance(seconds(5));
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(clock.pendingTimerCount(), 0) << "the check stops once the overlay shows";
}

// When its empty parts let clicks through.

struct InteractionCase
{
    const char* name;
    DesktopOverlayInteractionState state;
    bool shouldBeVisible;
    bool clickThrough;
};

class OverlayInteractionMode : public DesktopOverlayControllerTest,
                               public ::testing::WithParamInterface<InteractionCase>
{
};

TEST_P(OverlayInteractionMode, DecidesWhetherEmptyPartsLetClicksThrough)
{
    controller().rebuildOverlay();
    model.interaction = GetParam().state;
    model.shouldBeVisible = GetParam().shouldBeVisible;
    model.suppressionIndicatorVisible = true; // keeps the overlay shown in every case
    controller().syncOverlayInteractionMode();
    EXPECT_EQ(controller().overlayController()->isHitPassthroughEnabled(), GetParam().clickThrough);
    EXPECT_EQ(emptyPartsLetClicksThrough(), GetParam().clickThrough);
}

INSTANTIATE_TEST_SUITE_P(
    InteractionMode, OverlayInteractionMode,
    ::testing::Values(
        InteractionCase{"nothingGoingOn", {}, true, true},
        InteractionCase{"nookHalfOpen", {.nookExpansionProgress = 0.48}, true, true},
        InteractionCase{"nookJustPastHalf", {.nookExpansionProgress = 0.49}, true, false},
        InteractionCase{"nookEditing", {.nookEditingEnabled = true}, true, false},
        InteractionCase{"rewardReveal", {.rewardRevealActive = true}, true, false},
        InteractionCase{"rewardRevealWhileOverlayNotWanted", {.rewardRevealActive = true}, false, true},
        InteractionCase{"captureFrameOpen", {.cameraCapturePresented = true}, true, false},
        InteractionCase{
            "captureFrameRecording", {.cameraCapturePresented = true, .cameraRecording = true}, true, true},
        InteractionCase{"reviewOpen", {.cameraReviewOpen = true}, true, false},
        InteractionCase{
            "reviewOpenWhileRecording", {.cameraReviewOpen = true, .cameraRecording = true}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopOverlayControllerTest, InteractionModeFollowsChangesBothWays)
{
    controller().rebuildOverlay();
    ASSERT_TRUE(emptyPartsLetClicksThrough());
    model.interaction.nookEditingEnabled = true;
    controller().syncOverlayInteractionMode();
    EXPECT_FALSE(emptyPartsLetClicksThrough());
    model.interaction.nookEditingEnabled = false;
    controller().syncOverlayInteractionMode();
    EXPECT_TRUE(emptyPartsLetClicksThrough());
}

// A gift's card and box can be clicked only on an overlay that shows with the delivery presented.
TEST_F(DesktopOverlayControllerTest, AGiftIsReadyForItsClicksOnlyOnAShownOverlayThatPresentsIt)
{
    OverlayLayerSlots::RootFacts facts;
    facts.giftDeliveryPresented = true;
    rootState.setFacts(facts);
    overlayParts.rootState = &rootState;
    EXPECT_FALSE(controller().overlayGiftInteractionReady()) << "no overlay yet";

    controller().rebuildOverlay();
    ASSERT_TRUE(overlayShown());
    EXPECT_TRUE(controller().overlayGiftInteractionReady());

    model.shouldBeVisible = false;
    controller().syncOverlayVisibility();
    ASSERT_FALSE(overlayShown());
    EXPECT_FALSE(controller().overlayGiftInteractionReady()) << "a hidden overlay";

    model.shouldBeVisible = true;
    controller().syncOverlayVisibility();
    facts.giftDeliveryPresented = false;
    rootState.setFacts(facts);
    EXPECT_FALSE(controller().overlayGiftInteractionReady()) << "nothing presented";
}

} // namespace
} // namespace plumora::testing
