#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/NotchFlightAnimations.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/PlacementTestParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// A pack whose one jump names its three phases.
CompanionPack hoppingPack()
{
    return desktopTestPack("mossy", "Mossy",
                           desktopTestAnimations({{"jump", Json::array({{{"name", "hop"},
                                                                         {"weight", 1},
                                                                         {"phase1", "jump_up"},
                                                                         {"phase2", "jump_glide"},
                                                                         {"phase3", "jump_land"},
                                                                         {"distance", 0},
                                                                         {"speed", 0},
                                                                         {"height", 0}}})}}));
}

// The flight into the notch and the drop out of it, on the real placement, landing and response
// parts over recording neighbours and a Sim screen.
class NotchFlights : public DesktopPartsTest
{
protected:
    NotchFlights() { selectPack(hoppingPack()); }

    double progress() const { return stage.desktopCompanionProgress(); }
    double lift() const { return stage.desktopCompanionLift(); }

    SimScreenProvider screens;
    SeededRandomSource random{11};
    SeededRandomSource landingRandom{3};
    DesktopResponseController responses{{stage, scene, chat, playback, status, fakes.animationChoice,
                                         fakes.locomotion, fakes.performances, fakes.autonomy,
                                         fakes.conditions}};
    DesktopLandingController landing{{stage, scene, chat, playback, responses, status, landingRandom,
                                      fakes.animationChoice, fakes.animationChoice, fakes.locomotion,
                                      fakes.performances, fakes.performances, fakes.autonomy,
                                      autonomyRequests}};
    PlacementTestParts placementParts{*this};
    PlacementModel placement{placementParts.parts(
        {.random = &random, .responses = &responses, .landing = &landing, .screens = &screens})};
};

TEST_F(NotchFlights, TheToggleLeapsGlidesAndSettlesIntoTheNotch)
{
    stage.setDesktopCompanionProgress(0.2);
    stage.setDesktopCompanionProgress(0.2);
    stage.setDesktopActionMenuVisible(true);
    stage.setDesktopPresenceMessage(QStringLiteral("hello"));
    placement.togglePlacement();

    ASSERT_TRUE(placement.placementTransition());
    EXPECT_EQ(placement.placementTransition()->direction, CompanionPlacementTransitionDirection::toNotch);
    EXPECT_EQ(placement.placementTransition()->duration, NotchFlight::minimumTransitionSeconds);
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("notch"));
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("jump_up"));
    EXPECT_FALSE(stage.desktopActionMenuVisible());
    EXPECT_FALSE(stage.desktopPresenceMessage());
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(1.2));
    EXPECT_TRUE(fakes.journal.contains("stopCompanionSpeechPlayback(0)"));
    EXPECT_TRUE(fakes.journal.contains("holdDesktopPosition"));

    advanceSeconds(0.43);
    EXPECT_TRUE(stage.desktopIsAirborne());
    EXPECT_GT(progress(), 0.2);
    EXPECT_LT(progress(), 0.5);
    EXPECT_GT(lift(), 0);
    EXPECT_EQ(scene.activePlacement(), CompanionPlacement::desktop);

    advanceSeconds(0.5);
    EXPECT_FALSE(placement.placementTransition());
    EXPECT_EQ(scene.activePlacement(), CompanionPlacement::notch);
    EXPECT_EQ(defaults->string("plumora.activePlacement"), QStringLiteral("notch"));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Mossy settled into the notch"));
    EXPECT_DOUBLE_EQ(progress(), 0.5);
    EXPECT_EQ(lift(), 0);
    EXPECT_FALSE(stage.desktopIsAirborne());
    // The companion shows in its room, not in the band: no greeting is due.
    EXPECT_FALSE(placement.notchAmbient().notchGreetingPending());
    EXPECT_EQ(fakes.journal.count("rebuildOverlay"), 2);
}

TEST_F(NotchFlights, AnArrivalAskedToEditOpensTheEditorOnceAndTheEntryWaits)
{
    NookPresentationModel& nook = placementParts.nook;
    nook.setPendingNookEditEntry(true);
    QSignalSpy editing(&placement, &PlacementModel::nookEditEntryArrived);
    placement.togglePlacement();
    EXPECT_TRUE(placement.shouldRenderActiveNookSurface()) << "the room shows while the companion goes up";
    advanceSeconds(1.0);
    ASSERT_EQ(scene.activePlacement(), CompanionPlacement::notch);
    EXPECT_EQ(editing.count(), 1);
    EXPECT_FALSE(nook.pendingNookEditEntry()) << "the request does not outlive the arrival";
    EXPECT_TRUE(nook.pendingNookEntryPlayback());
}

TEST_F(NotchFlights, WithNooksOffTheArrivalOwesTheBandsGreetingAndNoEntry)
{
    PlumoraFeatureFlags flags = settings.featureFlags();
    flags.nooks = PlumoraFeatureAvailability::off;
    settings.setFeatureFlags(flags);
    placement.togglePlacement();
    EXPECT_FALSE(placement.shouldRenderActiveNookSurface());
    advanceSeconds(1.0);
    ASSERT_EQ(scene.activePlacement(), CompanionPlacement::notch);
    EXPECT_TRUE(placement.notchAmbient().notchGreetingPending());
    EXPECT_FALSE(placementParts.nook.pendingNookEntryPlayback());
}

TEST_F(NotchFlights, TheFigureRisesToThePortalLiftOnItsLastFrame)
{
    placement.sendDesktopCompanionToNotch();
    const auto screen = placement.currentStageScreen();
    ASSERT_TRUE(screen);
    const double portal = placement.notchPortalLift(screen, screen->visibleFrame.size(),
                                                    placement.desktopAvatarSize(scene.selectedPack()));
    QList<double> lifts;
    QObject::connect(&stage, &DesktopStageModel::desktopCompanionLiftChanged, [&] { lifts << lift(); });
    advanceSeconds(1);
    ASSERT_GE(lifts.size(), 2);
    EXPECT_DOUBLE_EQ(lifts.at(lifts.size() - 2), portal);
    EXPECT_EQ(lifts.back(), 0);
}

TEST_F(NotchFlights, WithOnlyABottomPanelTheCompanionStillGoesUpUnderTheWorkAreasTop)
{
    screens.setScreens({SimScreenProvider::makeScreen(QStringLiteral("bare"), QRectF(0, 0, 1440, 900),
                                                      EdgeInsets{.bottom = 40})});
    EXPECT_TRUE(placement.notchBandAvailable());
    placement.togglePlacement();
    ASSERT_TRUE(placement.placementTransition());
    EXPECT_EQ(placement.placementTransition()->direction, CompanionPlacementTransitionDirection::toNotch);
    advanceSeconds(2);
    EXPECT_EQ(scene.activePlacement(), CompanionPlacement::notch);
}

TEST_F(NotchFlights, AReportedNotchIsABandEvenWithoutATopPanel)
{
    screens.setScreens({SimScreenProvider::makeScreen(QStringLiteral("laptop"), QRectF(0, 0, 1440, 900))});
    QSignalSpy bandChanged(&placement, &PlacementModel::notchBandAvailableChanged);
    screens.reportNotch(QStringLiteral("laptop"), 200, 32);
    EXPECT_GE(bandChanged.count(), 1);
    EXPECT_TRUE(placement.notchBandAvailable());
}

TEST_F(NotchFlights, CallsWhileInTheNotchOrDuringAMoveChangeNothing)
{
    placement.beginPlacementTransition(CompanionPlacementTransitionDirection::fromNotch, 0.86, clock.now());
    placement.sendDesktopCompanionToNotch();
    EXPECT_EQ(placement.placementTransition()->direction, CompanionPlacementTransitionDirection::fromNotch);
    EXPECT_TRUE(fakes.journal.isEmpty());

    placement.clearPlacementTransition(std::nullopt);
    placeIn(CompanionPlacement::notch);
    placement.sendDesktopCompanionToNotch();
    EXPECT_FALSE(placement.placementTransition());
    EXPECT_TRUE(fakes.journal.isEmpty());
}

TEST_F(NotchFlights, AThrowThatTakesTheFigureMidFlightLeavesItOnTheDesktop)
{
    placement.sendDesktopCompanionToNotch();
    advanceSeconds(0.4);
    fakes.journal.clear();
    landing.launchDesktopThrow(DesktopThrowRelease{});
    advanceSeconds(2);
    EXPECT_EQ(scene.activePlacement(), CompanionPlacement::desktop);
    EXPECT_FALSE(placement.placementTransition());
    EXPECT_FALSE(defaults->contains("plumora.activePlacement"));
    EXPECT_NE(status.statusMessage(), QStringLiteral("Mossy settled into the notch"));
    EXPECT_TRUE(fakes.journal.contains("rebuildOverlay"));
}

TEST_F(NotchFlights, CancellingThePhysicsMidFlightRecoversWithoutMovingTheFigure)
{
    placement.sendDesktopCompanionToNotch();
    advanceSeconds(0.5);
    const double liftThen = lift();
    fakes.journal.clear();
    landing.cancelDesktopPhysics();
    EXPECT_FALSE(placement.placementTransition());
    EXPECT_FALSE(stage.desktopIsAirborne());
    EXPECT_TRUE(fakes.journal.contains("rebuildOverlay"));
    advanceSeconds(1);
    EXPECT_EQ(scene.activePlacement(), CompanionPlacement::desktop);
    EXPECT_EQ(lift(), liftThen);
}

using NotchDrop = NotchFlights;

TEST_F(NotchDrop, RevealingDropsTheFigureToTheFloorAndItReactsToTheLanding)
{
    placeIn(CompanionPlacement::notch);
    placement.togglePlacement();

    ASSERT_TRUE(placement.placementTransition());
    EXPECT_EQ(placement.placementTransition()->direction, CompanionPlacementTransitionDirection::fromNotch);
    ASSERT_TRUE(placement.notchPortalSnapshot());
    EXPECT_TRUE(stage.desktopIsAirborne());
    EXPECT_FALSE(stage.facingRight());
    EXPECT_DOUBLE_EQ(progress(), 0.5);
    const double startLift = lift();
    EXPECT_GT(startLift, 0);
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("jump_glide"));
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("float"));

    advanceSeconds(0.43);
    EXPECT_NEAR(lift(), startLift * 0.5, startLift * 0.05);

    // Touchdown at 0.86 s, then the landing clip holds 0.32 s (no scene to measure it).
    advanceSeconds(0.45);
    EXPECT_EQ(lift(), 0);
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("jump_land"));
    EXPECT_TRUE(placement.placementTransition());

    advanceSeconds(0.35);
    EXPECT_FALSE(placement.placementTransition());
    EXPECT_FALSE(placement.notchPortalSnapshot());
    EXPECT_FALSE(stage.desktopIsAirborne());
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("landing-notchDrop"));
    EXPECT_EQ(scene.activePlacement(), CompanionPlacement::desktop);
}

TEST_F(NotchDrop, CancellingDuringTheLandingHoldRecoversWithoutALandingResponse)
{
    placeIn(CompanionPlacement::notch);
    placement.togglePlacement();
    advanceSeconds(0.9);
    ASSERT_EQ(scene.companionAnimationName(), QStringLiteral("jump_land"));
    landing.cancelDesktopPhysics();
    advanceSeconds(1);
    EXPECT_FALSE(placement.placementTransition());
    EXPECT_FALSE(stage.desktopIsAirborne());
    EXPECT_NE(scene.state().lastEmote, QStringLiteral("landing-notchDrop"));
}

TEST_F(NotchDrop, ARecoveryOfTheOtherDirectionLeavesTheMoveAlone)
{
    placement.beginPlacementTransition(CompanionPlacementTransitionDirection::fromNotch, 0.86, clock.now());
    placement.captureNotchPortalSnapshot(clock.now());
    placement.clearPlacementTransition(CompanionPlacementTransitionDirection::toNotch);
    placement.recoverInterruptedPlacementTransition(CompanionPlacementTransitionDirection::toNotch);
    EXPECT_TRUE(placement.placementTransition());
    EXPECT_TRUE(placement.notchPortalSnapshot());
    EXPECT_TRUE(fakes.journal.isEmpty());

    placement.clearPlacementTransition(std::nullopt);
    placement.recoverInterruptedPlacementTransition(CompanionPlacementTransitionDirection::fromNotch);
    EXPECT_FALSE(fakes.journal.contains("rebuildOverlay"));
}

TEST_F(NotchDrop, EveryMoveEndsTheGags)
{
    QSignalSpy gagsEnded(&placement, &PlacementModel::placementTransitionBeginning);

    placement.sendDesktopCompanionToNotch();
    EXPECT_EQ(gagsEnded.count(), 1);
    advanceSeconds(1);
    placement.togglePlacement();
    EXPECT_EQ(gagsEnded.count(), 2);
    advanceSeconds(1.2);
    EXPECT_FALSE(placement.placementTransition());
}

TEST_F(NotchDrop, OnlyTheFlightIntoTheNotchEndsAPerch)
{
    QSignalSpy perchEnded(&placement, &PlacementModel::summonedOffThePerch);

    placement.sendDesktopCompanionToNotch();
    EXPECT_EQ(perchEnded.count(), 1);
    advanceSeconds(1);
    placement.togglePlacement();
    advanceSeconds(1.2);
    EXPECT_EQ(perchEnded.count(), 1) << "the drop back onto the desktop summons nothing";
}

using PortalSnapshot = NotchFlights;

TEST_F(PortalSnapshot, WithoutAPackTheSymbolIsSparklesAndASleepingCompanionSleepsInIt)
{
    scene.setSelectedPack(std::nullopt);
    scene.updateState([this](CompanionRuntimeState& state) {
        state.queuedReminder =
            ReminderItem{QUuid::createUuid(), QStringLiteral("Water"), std::nullopt, clock.now()};
    });
    placement.captureNotchPortalSnapshot(clock.now());
    ASSERT_TRUE(placement.notchPortalSnapshot());
    EXPECT_EQ(placement.notchPortalSnapshot()->symbolName, QStringLiteral("sparkles"));
    EXPECT_TRUE(placement.notchPortalSnapshot()->isSleeping);
    EXPECT_TRUE(placement.notchPortalSnapshot()->allowsMissingSceneFallback);
}

} // namespace
} // namespace plumora::testing
