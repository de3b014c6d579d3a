#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/PlacementTestParts.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class PlacementTest : public DesktopPartsTest
{
protected:
    PlacementTest() { selectPack(desktopTestPack("mossy", "Mossy")); }

    void queueReminder()
    {
        scene.updateState([this](CompanionRuntimeState& state) {
            state.queuedReminder =
                ReminderItem{QUuid::createUuid(), QStringLiteral("Stretch"), std::nullopt, clock.now()};
        });
    }

    // One screen under a 24-point top panel: a band to settle into.
    SimScreenProvider screens;
    PlacementTestParts placementParts{*this};
    PlacementModel placement{placementParts.parts({.screens = &screens})};
};

using PlacementToggle = PlacementTest;

TEST_F(PlacementToggle, DoesNothingWhileAMoveRunsNotEvenTheSignInCheck)
{
    fakes.access.unlocked = false;
    placement.beginPlacementTransition(CompanionPlacementTransitionDirection::toNotch, 0.86, clock.now());
    placement.togglePlacement();
    EXPECT_TRUE(fakes.registrationGate.presented.empty());
    EXPECT_TRUE(fakes.journal.isEmpty());
}

TEST_F(PlacementToggle, SignedOutUserGetsTheSignInSheetAndTheCompanionStays)
{
    fakes.access.unlocked = false;
    placement.togglePlacement();
    ASSERT_EQ(fakes.registrationGate.presented.size(), 1u);
    EXPECT_EQ(fakes.registrationGate.presented.front(),
              QStringLiteral("Create an account to move Mossy between the desktop and the notch."));
    EXPECT_FALSE(placement.placementTransition());
}

// A gift's delivery shown on the desktop, or none.
struct GiftDeliveryShown final : PlacementGiftDeliveries
{
    bool friendGiftDeliveryPresented() const override { return presented; }
    bool presented = true;
};

TEST_F(PlacementToggle, AGiftDeliveryOnTheDesktopHoldsTheCompanionThere)
{
    GiftDeliveryShown gift;
    const PlacementGiftDeliveriesRelay::Joined shown(placementParts.giftDeliveries, gift);
    placement.togglePlacement();
    EXPECT_EQ(status.statusMessage(),
              QStringLiteral("Finish the gift delivery before moving Mossy to the nook."));
    EXPECT_EQ(fakes.journal, QStringList{"focusOverlayForDesktopInteraction"});
    EXPECT_FALSE(placement.placementTransition());
}

TEST_F(PlacementToggle, AGiftDeliveryDoesNotKeepTheCompanionInTheNotch)
{
    GiftDeliveryShown gift;
    const PlacementGiftDeliveriesRelay::Joined shown(placementParts.giftDeliveries, gift);
    placeIn(CompanionPlacement::notch);
    placement.togglePlacement();
    EXPECT_EQ(scene.activePlacement(), CompanionPlacement::desktop);
}

TEST_F(PlacementToggle, SendsTheCompanionUpToTheNotch)
{
    placement.togglePlacement();
    ASSERT_TRUE(placement.placementTransition());
    EXPECT_EQ(placement.placementTransition()->direction, CompanionPlacementTransitionDirection::toNotch);
}

using NotchGreeting = PlacementTest;

TEST_F(NotchGreeting, ANewCompanionInTheNotchGreetsOnlyWhereItsRoomIsNotDrawn)
{
    placeIn(CompanionPlacement::notch);
    placement.armNotchGreetingAfterCompanionSwitch();
    EXPECT_FALSE(placement.notchAmbient().notchGreetingPending()) << "the room takes the band's place";

    PlumoraFeatureFlags flags = settings.featureFlags();
    flags.nooks = PlumoraFeatureAvailability::off;
    settings.setFeatureFlags(flags);
    placement.armNotchGreetingAfterCompanionSwitch();
    EXPECT_TRUE(placement.notchAmbient().notchGreetingPending());
}

using RevealFromNotch = PlacementTest;

TEST_F(RevealFromNotch, BringsTheCompanionDownInOrderAndRemembersTheDesktop)
{
    placeIn(CompanionPlacement::notch);
    fakes.speech.notchPlaying = true;
    NookPresentationModel& nook = placementParts.nook;
    nook.setNookExpanded(true);
    nook.setNookHovering(true);
    nook.setPendingNookEntryPlayback(true);
    QSignalSpy transitionChanged(&placement, &PlacementModel::placementTransitionChanged);
    chat.setDesktopChatExpanded(true);

    placement.togglePlacement();

    // The drop that follows adds its own steps after these; the landing's cancelled physics puts
    // the lift back first.
    EXPECT_EQ(fakes.journal.mid(0, 5),
              (QStringList{"invalidateNotchSpeech", "stopCompanionSpeechPlayback(0)", "rebuildOverlay",
                           "showNotchPresenceCrown", "settleLiftAfterFlight"}));
    EXPECT_FALSE(chat.desktopChatExpanded());
    EXPECT_FALSE(nook.nookHovering());
    EXPECT_EQ(nook.nookExpansionProgress(), 0.0);
    EXPECT_FALSE(nook.pendingNookEntryPlayback());
    EXPECT_TRUE(placement.notchPortalSnapshot());
    EXPECT_TRUE(stage.desktopIsAirborne());
    EXPECT_EQ(scene.activePlacement(), CompanionPlacement::desktop);
    EXPECT_EQ(defaults->string("plumora.activePlacement"), QStringLiteral("desktop"));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Mossy floated down from the notch"));
    ASSERT_TRUE(placement.placementTransition());
    EXPECT_EQ(placement.placementTransition()->direction, CompanionPlacementTransitionDirection::fromNotch);
    EXPECT_EQ(placement.placementTransition()->duration, 0.86);
    EXPECT_EQ(placement.placementTransition()->startedAt, clock.now());
    EXPECT_EQ(transitionChanged.count(), 1);
}

TEST_F(RevealFromNotch, LeavesSpeechAloneWhenTheNotchIsQuiet)
{
    placeIn(CompanionPlacement::notch);
    placement.revealDesktopFromNotch();
    EXPECT_FALSE(fakes.journal.contains("stopCompanionSpeechPlayback(0)"));
    EXPECT_TRUE(fakes.journal.contains("invalidateNotchSpeech"));
}

TEST_F(RevealFromNotch, IsIgnoredOnTheDesktopOrDuringAMove)
{
    placement.revealDesktopFromNotch();
    placeIn(CompanionPlacement::notch);
    placement.beginPlacementTransition(CompanionPlacementTransitionDirection::toNotch, 0.86, clock.now());
    placement.revealDesktopFromNotch();
    EXPECT_TRUE(fakes.journal.isEmpty());
    EXPECT_FALSE(placement.notchPortalSnapshot());
    EXPECT_FALSE(defaults->contains("plumora.activePlacement"));
    EXPECT_EQ(scene.activePlacement(), CompanionPlacement::notch);
}

using ActivationBanner = PlacementTest;

TEST_F(ActivationBanner, ShowsForFourSecondsAndRebuildsTheOverlayBothWays)
{
    placement.presentCompanionActivationBanner(QStringLiteral("Mossy is here"));
    ASSERT_TRUE(placement.companionActivationBanner());
    EXPECT_EQ(placement.companionActivationBanner()->message, QStringLiteral("Mossy is here"));
    EXPECT_EQ(placement.companionActivationBanner()->placement, CompanionPlacement::desktop);
    EXPECT_EQ(fakes.journal, QStringList{"rebuildOverlay"});

    advanceSeconds(3.9);
    EXPECT_TRUE(placement.activationBannerVisible());
    advanceSeconds(0.1);
    EXPECT_FALSE(placement.activationBannerVisible());
    EXPECT_EQ(fakes.journal, (QStringList{"rebuildOverlay", "rebuildOverlay"}));
}

TEST_F(ActivationBanner, ANewerBannerGetsItsFullTimeAndTheOlderDismissalNeverRuns)
{
    placement.presentCompanionActivationBanner(QStringLiteral("first"));
    advanceSeconds(1);
    placement.presentCompanionActivationBanner(QStringLiteral("second"));
    advanceSeconds(3.5);
    ASSERT_TRUE(placement.activationBannerVisible());
    EXPECT_EQ(placement.activationBannerMessage(), QStringLiteral("second"));
    advanceSeconds(0.5);
    EXPECT_FALSE(placement.activationBannerVisible());
    EXPECT_EQ(fakes.journal.count("rebuildOverlay"), 3);
}

TEST_F(ActivationBanner, ABannerClearedByAnotherPartIsLeftAlone)
{
    placement.presentCompanionActivationBanner(QStringLiteral("first"));
    placement.setCompanionActivationBanner(std::nullopt);
    QSignalSpy bannerChanged(&placement, &PlacementModel::companionActivationBannerChanged);
    advanceSeconds(5);
    EXPECT_EQ(bannerChanged.count(), 0);
    EXPECT_EQ(fakes.journal.count("rebuildOverlay"), 1);
}

TEST_F(ActivationBanner, APartDestroyedWithItsDismissalPendingIsClean)
{
    auto doomed = std::make_unique<PlacementModel>(placementParts.parts({.screens = &screens}));
    doomed->presentCompanionActivationBanner(QStringLiteral("soon gone"));
    doomed.reset();
    advanceSeconds(5);
    EXPECT_EQ(fakes.journal.count("rebuildOverlay"), 1);
}

using ReminderRest = PlacementTest;

TEST_F(ReminderRest, WithoutAReminderNothingChanges)
{
    stage.setDesktopActionMenuVisible(true);
    EXPECT_FALSE(placement.interruptReminderSleepIfNeeded(false));
    EXPECT_TRUE(stage.desktopActionMenuVisible());
    EXPECT_TRUE(fakes.journal.isEmpty());
}

TEST_F(ReminderRest, WakingDeliversTheReminderAfterClosingTheControls)
{
    queueReminder();
    stage.setDesktopActionMenuVisible(true);
    stage.setDesktopResponseAnimationExpiresAt(secondsFromNow(3));
    stage.setDesktopPendingWakeFullBodyIdleRecovery(true);
    chat.setDesktopChatExpanded(true);
    EXPECT_TRUE(placement.interruptReminderSleepIfNeeded(true));
    EXPECT_EQ(fakes.journal, (QStringList{"holdDesktopPosition", "disableContinuousSpeechListening",
                                          "cancelDesktopSleepTransition", "wakeFromQueuedReminder"}));
    EXPECT_FALSE(chat.desktopChatExpanded());
    EXPECT_FALSE(stage.desktopActionMenuVisible());
    EXPECT_FALSE(stage.desktopResponseAnimationExpiresAt());
    EXPECT_FALSE(stage.desktopPendingWakeFullBodyIdleRecovery());
}

TEST_F(ReminderRest, OtherwiseTheCompanionRestsAgainWithAHintAndKeepsItsReminder)
{
    queueReminder();
    EXPECT_TRUE(placement.interruptReminderSleepIfNeeded(false));
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("sleep"));
    EXPECT_EQ(scene.state().emotion.mood, CompanionEmotionMood::neutral);
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("sleep_loop"));
    EXPECT_TRUE(fakes.journal.contains("applyDesktopSleepCommentaryCycle"));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Tap Mossy to wake them."));
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(3.2));
    EXPECT_TRUE(scene.state().queuedReminder.has_value());
}

TEST_F(ReminderRest, InTheNotchThePresenceLineGoesAndTheNotchSleepTalkStarts)
{
    queueReminder();
    placeIn(CompanionPlacement::notch);
    stage.setDesktopPresenceMessage(QStringLiteral("zzz"));
    EXPECT_TRUE(placement.interruptReminderSleepIfNeeded(false));
    EXPECT_FALSE(stage.desktopPresenceMessage());
    EXPECT_TRUE(fakes.journal.contains("applyNotchSleepPresence(0)"));
    EXPECT_FALSE(fakes.journal.contains("applyDesktopSleepCommentaryCycle"));
}

} // namespace
} // namespace plumora::testing
