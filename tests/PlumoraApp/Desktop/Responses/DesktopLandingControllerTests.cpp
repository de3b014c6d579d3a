#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class DesktopLandingTest : public DesktopPartsTest
{
protected:
    DesktopLandingTest()
    {
        selectPack(desktopTestPack("mossy", "Mossy"));
        stage.setDesktopCompanionProgress(0.5);
    }

    ScriptedRandomSource random;
    DesktopResponseController responses{{stage, scene, chat, playback, status, fakes.animationChoice,
                                         fakes.locomotion, fakes.performances, fakes.autonomy,
                                         fakes.conditions}};
    DesktopLandingController landing{{stage, scene, chat, playback, responses, status, random,
                                      fakes.animationChoice, fakes.animationChoice, fakes.locomotion,
                                      fakes.performances, fakes.performances, fakes.autonomy,
                                      autonomyRequests}};
};

using LandingResponse = DesktopLandingTest;

TEST_F(LandingResponse, DuringAConversationTheCompanionOnlySettlesBriefly)
{
    fakes.animationChoice.conversationEngaged = true;
    landing.triggerLandingResponse(DesktopLandingResponseContext::toss, true);
    EXPECT_EQ(fakes.journal, (QStringList{"holdDesktopPosition", "restoreDesktopIdlePose(0,1)",
                                          "refreshConversationCompositeForBaseChangeIfActive"}));
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(1.2));
    EXPECT_EQ(fakes.autonomy.userHotspotProgress, 0.5);
    EXPECT_TRUE(stage.desktopPendingFullBodyIdleRecovery());
    EXPECT_EQ(random.remaining(), 0u);
}

TEST_F(LandingResponse, AGentleLandingRecoversQuietlyOnTheUpperHalfOfTheDraw)
{
    status.setStatusMessage(QStringLiteral("before"));
    random.push(0.5);
    landing.triggerLandingResponse(DesktopLandingResponseContext::gentle, true);
    EXPECT_EQ(status.statusMessage(), QString());
    EXPECT_EQ(scene.state().emotion.mood, CompanionEmotionMood::neutral);
    EXPECT_TRUE(fakes.journal.contains("restoreDesktopIdlePose(1,1)"));
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(1.2));
    EXPECT_FALSE(stage.desktopResponseAnimationExpiresAt());
}

TEST_F(LandingResponse, AGentleLandingReactsWithALineOnTheLowerHalf)
{
    fakes.autonomy.linePool = {QStringLiteral("Soft landing!"), QStringLiteral("Whee!")};
    random.push(0.49); // react
    random.push(0.9);  // the second line
    landing.triggerLandingResponse(DesktopLandingResponseContext::gentle, true);
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("happy_hop"));
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("landing-gentle"));
    EXPECT_EQ(stage.desktopPresenceMessage(), QStringLiteral("Whee!"));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Whee!"));
    // A one-shot clip (1.2 s without a scene) plus 1.1 s outlasts the gentle hold of 2 s.
    EXPECT_EQ(stage.desktopResponseAnimationExpiresAt(), secondsFromNow(2.3));
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(2.3));
}

TEST_F(LandingResponse, AWithheldLineFallsBackToTheLandedSafelyStatus)
{
    fakes.autonomy.linePool = {QStringLiteral("Whee!")};
    fakes.autonomy.commentaryAllowed = false;
    fakes.animationChoice.landingPlayback = {QStringLiteral("bounce_loop"), true, {}, {}, {}};
    random.push(0.1);
    random.push(0.0);
    landing.triggerLandingResponse(DesktopLandingResponseContext::toss, true);
    EXPECT_FALSE(stage.desktopPresenceMessage());
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Mossy landed safely"));
    // Nothing one-shot: the reaction may end 0.9 s on, autonomy waits the toss's 2.4 s.
    EXPECT_EQ(stage.desktopResponseAnimationExpiresAt(), secondsFromNow(0.9));
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(2.4));
}

TEST_F(LandingResponse, TheDropFromTheNotchAlwaysReactsAndIgnoresTheConversation)
{
    fakes.animationChoice.conversationEngaged = true;
    landing.triggerLandingResponse(DesktopLandingResponseContext::notchDrop, true);
    EXPECT_FALSE(fakes.autonomy.userHotspotProgress.has_value());
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("landing-notchDrop"));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Mossy landed safely"));
    EXPECT_EQ(random.remaining(), 0u); // no draw
}

struct HardCase
{
    const char* name;
    bool touchdownPlayed;
    std::optional<QString> upset;
    std::optional<QString> impact;
    std::optional<QString> idle;
    bool packHasFallDown;
    std::optional<QString> expected;
};

class HardLanding : public DesktopLandingTest, public ::testing::WithParamInterface<HardCase>
{
};

TEST_P(HardLanding, ChoosesTheFirstClipOfItsChain)
{
    const auto& row = GetParam();
    if (row.packHasFallDown)
        selectPack(desktopTestPack(
            "mossy", "Mossy",
            desktopTestAnimations({{"pickup", Json::array({{{"name", "a"},
                                                            {"weight", 1.0},
                                                            {"up", "pick/up"},
                                                            {"idle", "pick/idle"},
                                                            {"fall", "pick/fall"},
                                                            {"fallDown", "pick/fall_down"}}})}})));
    fakes.animationChoice.upsetName = row.upset;
    fakes.animationChoice.impactName = row.impact;
    fakes.animationChoice.idleName = row.idle;
    landing.triggerLandingResponse(DesktopLandingResponseContext::hardImpact, row.touchdownPlayed);
    EXPECT_EQ(scene.companionAnimationName(), row.expected);
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("sad"));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Mossy landed hard"));
    EXPECT_GE(*stage.desktopInteractionHoldUntil(), secondsFromNow(2.8));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HardLanding,
    ::testing::Values(
        HardCase{"afterATouchdownAnUpsetClip", true, "sad_slump", "impact", "idle", true, "sad_slump"},
        HardCase{"afterATouchdownWithoutUpsetAnIdle", true, std::nullopt, "impact", "idle", true, "idle"},
        HardCase{"withoutTouchdownTheImpactClip", false, "sad_slump", "impact", "idle", true, "impact"},
        HardCase{"thenThePacksFallDown", false, "sad_slump", std::nullopt, "idle", true, "pick/fall_down"},
        HardCase{"thenAnUpsetClip", false, "sad_slump", std::nullopt, "idle", false, "sad_slump"},
        HardCase{"thenAnIdle", false, std::nullopt, std::nullopt, "idle", false, "idle"}),
    [](const auto& info) { return std::string(info.param.name); });

using DesktopThrow = DesktopLandingTest;

const DesktopThrowRelease kThrow{.thrown = true,
                                 .horizontalVelocity = 1,
                                 .releaseVerticalVelocity = 50,
                                 .minimumVerticalVelocity = 300,
                                 .stageSize = {1000, 600},
                                 .avatarSize = {200, 200}};

TEST_F(DesktopThrow, LaunchFreezesTheFigurePlaysTheLaunchAndHandsTheFlightItsPlan)
{
    fakes.performances.launchName = QStringLiteral("throw_launch");
    fakes.performances.glideName = QStringLiteral("throw_glide");
    stage.setDesktopCompanionLift(20);
    const auto before = stage.desktopMotionSequenceID();

    landing.launchDesktopThrow(kThrow);

    EXPECT_TRUE(stage.desktopIsAirborne());
    EXPECT_TRUE(landing.desktopPhysicsRunning());
    EXPECT_EQ(stage.desktopCompanionProgress(), 0.5);
    EXPECT_EQ(stage.desktopCompanionLift(), 20);
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(4.8));
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("throw_launch"));
    EXPECT_FALSE(scene.companionAnimationLoops());
    ASSERT_EQ(fakes.performances.flights.size(), 1u);
    const auto& flight = fakes.performances.flights.front();
    EXPECT_EQ(flight.sequenceID, before + 1);
    EXPECT_TRUE(flight.thrown);
    EXPECT_EQ(flight.glideAnimationName, QStringLiteral("throw_glide"));
    EXPECT_DOUBLE_EQ(flight.launch.x, 424);
    EXPECT_DOUBLE_EQ(flight.launch.throwVelocityY, 150);
    EXPECT_DOUBLE_EQ(flight.launch.launchHoldSeconds, 0.28);
}

TEST_F(DesktopThrow, ADropGlidesOnALoopAndFallsBackToTheJump)
{
    fakes.animationChoice.jumpName = QStringLiteral("jump_big");
    landing.launchDesktopThrow({.thrown = false, .stageSize = {1000, 600}, .avatarSize = {200, 200}});
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("jump_big"));
    EXPECT_TRUE(scene.companionAnimationLoops());
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(3.8));
}

TEST_F(DesktopThrow, ALandedThrowDeliversTheTossLanding)
{
    random.push(0.9); // a quiet recovery
    landing.launchDesktopThrow(kThrow);
    advanceSeconds(1);
    EXPECT_FALSE(landing.desktopPhysicsRunning());
    EXPECT_TRUE(fakes.journal.contains("restoreDesktopIdlePose(1,1)"));
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(1.2));
}

TEST_F(DesktopThrow, AHardLandingSpeaksItsLineWhenAutonomyAllows)
{
    fakes.performances.hardLanding = true;
    fakes.autonomy.linePool = {QStringLiteral("Ouch.")};
    random.push(0.0);
    landing.launchDesktopThrow(kThrow);
    advanceSeconds(1);
    clock.runDue();
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Ouch."));
    ASSERT_EQ(fakes.performances.spokenThoughts.size(), 1u);
    EXPECT_EQ(fakes.performances.spokenThoughts.front().line, QStringLiteral("Ouch."));
    EXPECT_TRUE(fakes.performances.spokenThoughts.front().marks);
}

TEST_F(DesktopThrow, ANewerMotionTakesTheFigureAndTheFlightDeliversNothing)
{
    random.push(0.9); // a delivered landing would recover quietly and blank the status
    landing.launchDesktopThrow(kThrow);
    responses.triggerDesktopResponse({QStringLiteral("wave"), false, {}, {}, "excited"},
                                     QStringLiteral("waving"), std::nullopt, 1, false);
    advanceSeconds(1);
    EXPECT_EQ(status.statusMessage(), QStringLiteral("waving"));
    EXPECT_EQ(random.remaining(), 1u);
}

TEST_F(DesktopThrow, CancellingThePhysicsEndsTheFlightOnTheSurface)
{
    random.push(0.9);
    landing.launchDesktopThrow(kThrow);
    fakes.journal.clear();
    landing.cancelDesktopPhysics();
    EXPECT_FALSE(landing.desktopPhysicsRunning());
    EXPECT_FALSE(stage.desktopIsAirborne());
    EXPECT_EQ(fakes.journal, QStringList{"settleLiftAfterFlight"});
    advanceSeconds(2);
    EXPECT_EQ(status.statusMessage(), QString::fromLatin1(AppStatusModel::initialStatusMessage));
    EXPECT_EQ(random.remaining(), 1u);
}

TEST_F(DesktopThrow, APartDestroyedWithItsFlightInTheAirIsClean)
{
    random.push(0.9);
    auto doomed = std::make_unique<DesktopLandingController>(DesktopLandingController::Parts{
        stage, scene, chat, playback, responses, status, random, fakes.animationChoice, fakes.animationChoice,
        fakes.locomotion, fakes.performances, fakes.performances, fakes.autonomy, autonomyRequests});
    doomed->launchDesktopThrow(kThrow);
    doomed.reset();
    advanceSeconds(2);
    EXPECT_EQ(status.statusMessage(), QString::fromLatin1(AppStatusModel::initialStatusMessage));
    EXPECT_EQ(random.remaining(), 1u);
}

} // namespace
} // namespace plumora::testing
