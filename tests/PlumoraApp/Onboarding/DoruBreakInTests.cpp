#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingLifecycle.h"
#include "PlumoraApp/Onboarding/Values/CompanionOnboardingScript.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The doru companion's break-in on the production composition, for a guest with the picker open.
class DoruBreakInOnTheModel : public CompanionSpeechOnTheModel
{
public:
    void SetUp() override
    {
        CompanionSpeechOnTheModel::SetUp();
        model->stateParts().access->setUserProfile(PlumoraUserProfile{});
        model->stateParts().access->setAppAccessState(
            AccessModel::resolveAppAccessState(PlumoraUserProfile{}, false));
        ASSERT_TRUE(parts().picker->maybePresentPreAuthOnboardingCompanionSelection());
        const CompanionPack* found = session().packForOnboarding(QStringLiteral("doru"));
        ASSERT_TRUE(found) << "no doru pack among the build's packs";
        doru.emplace(*found);
        QObject::connect(&session(), &OnboardingSession::preAuthIntroStageChanged, [this] {
            if (session().preAuthIntroStage() == PreAuthOnboardingIntroStage::doruBreakIn && !started)
                started = clock.monotonicNow();
        });
        QObject::connect(&session(), &OnboardingSession::stageImpactShakeAtChanged, [this] {
            if (session().stageImpactShakeAt())
                shakes.push_back(sinceStart());
        });
        QObject::connect(&stage(), &DesktopStageModel::desktopCompanionProgressChanged,
                         [this] { farthest = std::max(farthest, stage().desktopCompanionProgress()); });
    }

    OnboardingParts& parts() { return model->onboardingParts(); }
    OnboardingSession& session() { return *parts().session; }
    DoruLayeredPlayback& layered() { return *parts().doruLayered; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    CompanionSceneModel& scene() { return *model->companionParts().companionScene; }
    const DesktopLocomotionController& locomotion()
    {
        return *model->desktopSubsystemParts().locomotion->desktopLocomotion;
    }

    double sinceStart() const
    {
        return started ? std::chrono::duration<double>(clock.monotonicNow() - *started).count() : -1;
    }

    bool advanceUntil(const std::function<bool()>& done, double limit, double step = 0.01)
    {
        for (double passed = 0; passed < limit; passed += step) {
            if (done())
                return true;
            advanceSeconds(step);
        }
        return done();
    }

    // The doru pack shown on the desktop, its scene loaded.
    void showDoru()
    {
        model->companionParts().companionSelection->setSelectedPack(*doru, std::nullopt, true);
        // The scene loads on a worker: real time, not the virtual clock's.
        ASSERT_TRUE(waitUntil(
            [&] {
                const CompanionPack* pack = scene().selectedPack();
                return pack && pack->id() == QStringLiteral("doru") && scene().companionScene() &&
                       !scene().companionSceneLoadPending();
            },
            std::chrono::seconds(20)));
    }

    // The break-in by itself, as the intro and the replay run it.
    void breakIn()
    {
        const std::uint64_t generation = ++session().generation;
        startTask(clock, nullptr, QStringLiteral("test break-in"),
                  [this, generation](TaskContext context) -> QCoro::Task<> {
                      auto running = parts().doruBreakIn->runDoruPreAuthBreakIn(context, *doru, generation);
                      result = co_await running;
                  });
    }

    // A hold of `playback` for `seconds` on a task of its own; the answer lands in `held`.
    void hold(const CompanionAnimationPlayback& playback, double seconds, std::function<bool()> isCurrent)
    {
        startTask(clock, nullptr, QStringLiteral("test hold"),
                  [this, playback, seconds, isCurrent](TaskContext context) -> QCoro::Task<> {
                      auto holding = layered().holdDoruLayeredBeat(context, playback, seconds, isCurrent);
                      held = co_await holding;
                  });
    }

    std::optional<CompanionPack> doru;
    std::optional<Duration> started;
    std::vector<double> shakes;
    double farthest = 0;
    std::optional<bool> result;
    std::optional<bool> held;
};

TEST(DoruStroll, TheStrollGoesTheWayItFacesWithinTheFloorsMargins)
{
    struct Row
    {
        double start;
        bool facingRight;
        double end;
    };
    for (const Row& row : {Row{0.85, true, 0.92}, Row{0.95, true, 0.92}, Row{0.15, false, 0.08},
                           Row{0.5, false, 0.38}, Row{0.5, true, 0.62}}) {
        SCOPED_TRACE(row.start);
        EXPECT_NEAR(DoruBreakIn::strollTarget(row.start, row.facingRight), row.end, 1e-12);
    }
}

TEST(DoruStroll, EveryShakeStartsJustBeforeItsImpact)
{
    const std::vector<double> hits = DoruBreakIn::doruAppearHitSeconds();
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0], 0.75, 1e-12);
    EXPECT_NEAR(hits[1], 3.25, 1e-12);
    EXPECT_NEAR(hits[2], 5.7833, 1e-12);
}

TEST_F(DoruBreakInOnTheModel, TheDoruPackCarriesEveryClipOfItsScript)
{
    showDoru();
    const std::shared_ptr<NativeSpineScene> loaded = scene().companionScene();
    for (const char* clip : {"doru_onboarding_appear",
                             "doru_onboarding_glitch_explode",
                             "doru_onboarding_walking_loop_aura",
                             "doru_onboarding_fart",
                             "doru_0_idle_A",
                             "doru_0_walking_B_loop",
                             "doru_1_body_looking_user",
                             "doru_2_arms_hip_both",
                             "doru_2_arms_hip_right",
                             "doru_3_head_scratch_left",
                             "doru_3_look_up",
                             "doru_3_look_left",
                             "doru_3_look_user",
                             "doru_3_right_hand_gesticulate",
                             "doru_3_left_hand_sway_slow",
                             "doru_3_nod_no",
                             "doru_3_nod_yes",
                             "doru_3_thinking_B",
                             "doru_3_excited_arms",
                             "doru_3_belly_scratch",
                             "doru_idle_D",
                             "doru_idle_E",
                             "doru_idle_G",
                             "doru_happy_A",
                             "doru_tired_A",
                             "doru_dancing_A"}) {
        SCOPED_TRACE(clip);
        EXPECT_TRUE(loaded->containsAnimation(QString::fromLatin1(clip)));
    }
    EXPECT_GE(loaded->duration(QStringLiteral("doru_onboarding_appear")), 10.3333)
        << "the crash-in ends before the figure drops";
    EXPECT_NEAR(loaded->duration(QStringLiteral("doru_onboarding_glitch_explode")), 8.13, 0.01);
    EXPECT_NEAR(loaded->duration(QStringLiteral("doru_onboarding_fart")), 1.5, 0.01);
}

TEST_F(DoruBreakInOnTheModel, ALayeredPoseKeepsOnlyTheOverlaysTheSceneHasOnTheirTracks)
{
    showDoru();
    const CompanionAnimationPlayback pose =
        layered().doruLayeredPlayback(QStringLiteral("doru_0_idle_A"), QStringLiteral("curious"),
                                      {DoruLayeredPlayback::overlay(1, "doru_1_body_looking_user", true),
                                       DoruLayeredPlayback::overlay(2, "doru_3_no_such_look", false),
                                       {.trackIndex = 4, .animationName = std::nullopt},
                                       DoruLayeredPlayback::overlay(3, "doru_3_head_scratch_left", true)});
    EXPECT_EQ(pose.animationName, QStringLiteral("doru_0_idle_A"));
    EXPECT_TRUE(pose.loops);
    EXPECT_EQ(pose.emote, QStringLiteral("curious"));
    ASSERT_EQ(pose.overlayTracks.size(), 2u);
    EXPECT_EQ(pose.overlayTracks[0].trackIndex, 1);
    EXPECT_EQ(pose.overlayTracks[1].trackIndex, 3);
    EXPECT_EQ(pose.overlayTracks[1].animationName, QStringLiteral("doru_3_head_scratch_left"));

    const CompanionAnimationPlayback missingBase =
        layered().doruLayeredPlayback(QStringLiteral("doru_no_such_base"), QStringLiteral("talk"), {});
    ASSERT_TRUE(missingBase.animationName);
    EXPECT_TRUE(scene().companionScene()->containsAnimation(*missingBase.animationName))
        << "a missing base falls back to one of the pack's idles";

    EXPECT_EQ(layered().doruNameQuestionStrollPlayback(true).animationName, QStringLiteral("doru_0_idle_A"));
    EXPECT_EQ(layered().doruNameQuestionStrollPlayback(false).animationName,
              QStringLiteral("doru_0_walking_B_loop"));
    EXPECT_EQ(layered().doruNameQuestionStrollPlayback(false).overlayTracks,
              layered().doruNameQuestionStrollPlayback(true).overlayTracks);
}

TEST_F(DoruBreakInOnTheModel, AHoldEndsAtOnceWhenStaleOrEmptyAndLastsItsScaledTime)
{
    showDoru();
    const CompanionAnimationPlayback pose =
        layered().doruLayeredPlayback(QStringLiteral("doru_0_idle_A"), QStringLiteral("happy"), {});
    CompanionConversationBeats& conversation = *model->companionParts().animationParts->conversation();
    conversation.setActiveSpeechBasePlayback(std::nullopt);

    hold(pose, 2.4, [] { return false; });
    EXPECT_EQ(held, false) << "a stale run held on";
    EXPECT_EQ(conversation.activeSpeechBasePlayback(), std::nullopt) << "a stale hold applied its pose";

    held.reset();
    hold(pose, 0, [] { return true; });
    EXPECT_EQ(held, true) << "a hold of no time waited";

    held.reset();
    session().suppressVoicePlayback = true;
    const Duration from = clock.monotonicNow();
    hold(pose, 2.4, [] { return true; });
    ASSERT_TRUE(advanceUntil([&] { return held.has_value(); }, 1, 0.004));
    EXPECT_TRUE(*held);
    EXPECT_NEAR(std::chrono::duration<double>(clock.monotonicNow() - from).count(), 0.192, 0.005);
}

TEST_F(DoruBreakInOnTheModel, AHeldPoseComesBackWithinOneSliceWhenItsBaseIsTaken)
{
    showDoru();
    const CompanionAnimationPlayback pose =
        layered().doruLayeredPlayback(QStringLiteral("doru_0_idle_A"), QStringLiteral("happy"),
                                      {DoruLayeredPlayback::overlay(1, "doru_1_body_looking_user", true)});
    hold(pose, 3, [] { return true; });
    advanceSeconds(0.1);
    EXPECT_EQ(locomotion().currentDesktopBaseAnimationName(), QStringLiteral("doru_0_idle_A"));

    model->companionParts().companionPlayback->applyCompanionPlayback(
        {.animationName = QStringLiteral("doru_idle_D"), .loops = true, .emote = QStringLiteral("idle")},
        true);
    ASSERT_EQ(locomotion().currentDesktopBaseAnimationName(), QStringLiteral("doru_idle_D"));
    scene().updateState([](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("idle"); });
    advanceSeconds(0.081);
    EXPECT_EQ(locomotion().currentDesktopBaseAnimationName(), QStringLiteral("doru_0_idle_A"));
    EXPECT_EQ(scene().state().lastEmote, QStringLiteral("happy"));
    ASSERT_TRUE(advanceUntil([&] { return held.has_value(); }, 4, 0.05));
    EXPECT_TRUE(*held);
}

TEST_F(DoruBreakInOnTheModel, TheStageShakesThreeTimesWhileDoruHangsAtTheMiddleThenItDrops)
{
    showDoru();
    breakIn();
    ASSERT_TRUE(started);
    EXPECT_TRUE(stage().desktopIsAirborne());
    EXPECT_GT(stage().desktopCompanionLift(), 100) << "not lifted to the middle of the screen";
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), 0.5);
    EXPECT_EQ(locomotion().currentDesktopBaseAnimationName(), QStringLiteral("doru_onboarding_appear"));

    // The stage shakes from its own facts.
    ASSERT_TRUE(advanceUntil([&] { return !shakes.empty(); }, 1));
    EXPECT_TRUE(model->desktopSubsystemParts().stage->desktopStageState->facts().stageImpactShakeAt);
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStageState->facts().stageImpactShakeAt,
              session().stageImpactShakeAt());

    ASSERT_TRUE(advanceUntil([&] { return stage().desktopCompanionLift() == 0; }, 12));
    const double landed = sinceStart();
    ASSERT_EQ(shakes.size(), 3u);
    EXPECT_NEAR(shakes[0], 0.75, 0.011);
    EXPECT_NEAR(shakes[1], 3.25, 0.011);
    EXPECT_NEAR(shakes[2], 5.7833, 0.011);
    EXPECT_NEAR(landed, 10.8333, 0.05) << "the hold, its pause and the drop";
    EXPECT_FALSE(stage().desktopIsAirborne());

    // It waits where it fell, then comes running in from beyond the right edge.
    ASSERT_TRUE(advanceUntil([&] { return farthest > 1; }, 6));
    EXPECT_NEAR(sinceStart(), 10.8333 + 4.1967, 0.05);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
    const QString line = CompanionOnboardingScript::script(*doru).arrivalTwo.body;
    ASSERT_TRUE(advanceUntil([&] { return session().presentation().body == line; }, 10, 0.05));
    EXPECT_NEAR(stage().desktopCompanionProgress(), 0.5, 1e-6);
    EXPECT_EQ(session().highlightTarget(), PlumoraOnboardingHighlightTarget::desktopCompanion);
    EXPECT_EQ(stage().desktopPresenceMessage(), line);

    ASSERT_TRUE(advanceUntil([&] { return result.has_value(); }, 20, 0.05));
    EXPECT_TRUE(*result);
    EXPECT_EQ(shakes.size(), 3u);
    EXPECT_FALSE(model->speechParts().speechController->pose().holdsPoseAcrossSpeechCompletion());
}

TEST_F(DoruBreakInOnTheModel, AnAutomationRunTakesTheShortTimes)
{
    showDoru();
    session().suppressVoicePlayback = true;
    breakIn();
    ASSERT_TRUE(advanceUntil([&] { return stage().desktopCompanionLift() == 0; }, 2, 0.002));
    const double landed = sinceStart();
    ASSERT_EQ(shakes.size(), 3u);
    EXPECT_NEAR(shakes[0], 0.01875, 0.0025);
    EXPECT_NEAR(shakes[1], 0.08125, 0.0025);
    EXPECT_NEAR(shakes[2], 0.1445825, 0.0025);
    // The drop's last frame comes up to one frame (1/30 s) after its 0.04 s.
    EXPECT_NEAR(landed, 0.25 + 0.03 + 0.04 + 1.0 / 60, 1.0 / 60 + 0.005);
    ASSERT_TRUE(advanceUntil([&] { return farthest > 1; }, 1, 0.002));
    EXPECT_NEAR(sinceStart() - landed, 0.25, 0.005);
}

TEST_F(DoruBreakInOnTheModel, ReduceMotionBringsNoShakesAOneStepDropAndNoPause)
{
    showDoru();
    sim.accessibility->setReduceMotion(true);
    breakIn();
    double lowestBeforeTheGround = 1e9;
    ASSERT_TRUE(advanceUntil(
        [&] {
            if (stage().desktopCompanionLift() > 0)
                lowestBeforeTheGround = std::min(lowestBeforeTheGround, stage().desktopCompanionLift());
            return farthest > 1;
        },
        12));
    EXPECT_TRUE(shakes.empty());
    EXPECT_GT(lowestBeforeTheGround, 100) << "the figure fell in steps";
    EXPECT_NEAR(sinceStart(), 10.3333, 0.05) << "a pause between the landing and the run-in";
    sim.accessibility->setReduceMotion(false);
}

TEST_F(DoruBreakInOnTheModel, ASupersededHoldStopsTheShakesAndLeavesDoruLifted)
{
    showDoru();
    breakIn();
    ASSERT_TRUE(advanceUntil([&] { return shakes.size() == 1; }, 2));
    const double lift = stage().desktopCompanionLift();
    ++session().generation;
    ASSERT_TRUE(advanceUntil([&] { return result.has_value(); }, 0.2));
    EXPECT_FALSE(*result);
    advanceSeconds(8);
    EXPECT_EQ(shakes.size(), 1u);
    EXPECT_DOUBLE_EQ(stage().desktopCompanionLift(), lift);
    EXPECT_TRUE(stage().desktopIsAirborne());
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), 0.5);
}

TEST_F(DoruBreakInOnTheModel, ConfirmingDoruBreaksInAsksItsNameAndOpensTheSignIn)
{
    showDoru();
    parts().lifecycle->confirmCompanion(*doru);
    ASSERT_TRUE(advanceUntil([&] { return started.has_value(); }, 12, 0.05)) << "no break-in";
    const QString line = CompanionOnboardingScript::script(*doru).arrivalTwo.body;
    ASSERT_TRUE(advanceUntil([&] { return session().presentation().body == line; }, 25, 0.05));
    EXPECT_EQ(session().presentation().title, QStringLiteral("Doru"));
    EXPECT_EQ(session().presentation().phase, PlumoraOnboardingPhase::preAuthWakeIntro);
    EXPECT_TRUE(model->speechParts().speechController->pose().holdsPoseAcrossSpeechCompletion())
        << "the name question owns the pose during the line";

    ASSERT_TRUE(advanceUntil(
        [&] {
            return model->settingsParts().status->statusMessage() ==
                   QString::fromLatin1(OnboardingLifecycle::signInPromptStatus);
        },
        15, 0.05))
        << "the sign-in did not follow";
    EXPECT_EQ(session().preAuthIntroStage(), PreAuthOnboardingIntroStage::inactive);
    EXPECT_EQ(session().persistedPreAuthCompletedIntroCompanionID(), QStringLiteral("doru"));
}

TEST_F(DoruBreakInOnTheModel, TheNameQuestionScratchesThinksStrollsAndEndsHandsOnHips)
{
    showDoru();
    stage().setDesktopCompanionProgress(0.5);
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::left);
    session().setPreAuthIntroStage(PreAuthOnboardingIntroStage::doruBreakIn);
    const std::uint64_t generation = ++session().generation;
    const Duration from = clock.monotonicNow();
    startTask(clock, nullptr, QStringLiteral("test name question"),
              [this, generation](TaskContext context) -> QCoro::Task<> {
                  auto asking = parts().doruBreakIn->runDoruNameQuestionChoreography(context, 8, generation);
                  co_await asking;
                  result = true;
              });
    const std::optional<CompanionAnimationPlayback>& pose =
        model->companionParts().animationParts->conversation()->activeSpeechBasePlayback();
    ASSERT_TRUE(
        advanceUntil([&] { return pose && pose->animationName == QStringLiteral("doru_idle_D"); }, 4));
    const std::shared_ptr<NativeSpineScene> loaded = scene().companionScene();
    EXPECT_NEAR(std::chrono::duration<double>(clock.monotonicNow() - from).count(),
                loaded->duration(QStringLiteral("doru_3_head_scratch_left")), 0.02);
    EXPECT_EQ(pose->emote, QStringLiteral("curious"));
    ASSERT_TRUE(advanceUntil(
        [&] { return pose && pose->animationName == QStringLiteral("doru_0_walking_B_loop"); }, 4));
    ASSERT_TRUE(advanceUntil([&] { return result.has_value(); }, 4));
    EXPECT_NEAR(stage().desktopCompanionProgress(), 0.38, 1e-6);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
    ASSERT_TRUE(pose);
    EXPECT_EQ(pose->emote, QStringLiteral("happy"));
    ASSERT_EQ(pose->overlayTracks.size(), 2u);
    EXPECT_EQ(pose->overlayTracks[1].animationName, QStringLiteral("doru_2_arms_hip_both"));
}

TEST_F(DoruBreakInOnTheModel, TheNameQuestionStopsWhereItIsOnceTheBreakInIsOver)
{
    showDoru();
    stage().setDesktopCompanionProgress(0.5);
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::left);
    session().setPreAuthIntroStage(PreAuthOnboardingIntroStage::doruBreakIn);
    const std::uint64_t generation = ++session().generation;
    startTask(clock, nullptr, QStringLiteral("test name question"),
              [this, generation](TaskContext context) -> QCoro::Task<> {
                  auto asking = parts().doruBreakIn->runDoruNameQuestionChoreography(context, 8, generation);
                  co_await asking;
                  result = true;
              });
    ASSERT_TRUE(advanceUntil([&] { return stage().desktopCompanionProgress() < 0.45; }, 8));
    session().setPreAuthIntroStage(PreAuthOnboardingIntroStage::inactive);
    advanceSeconds(0.04);
    ASSERT_TRUE(result) << "the stroll went on after the break-in";
    const double stoppedAt = stage().desktopCompanionProgress();
    advanceSeconds(3);
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), stoppedAt);
    const std::optional<CompanionAnimationPlayback>& pose =
        model->companionParts().animationParts->conversation()->activeSpeechBasePlayback();
    ASSERT_TRUE(pose);
    EXPECT_NE(pose->emote, QStringLiteral("happy")) << "the end pose came after the break-in";
}

// The choreographies beside the lines after the sign-in, for the signed-in user with Doru shown.
class DoruPostAuthOnTheModel : public CompanionSpeechOnTheModel
{
public:
    void SetUp() override
    {
        CompanionSpeechOnTheModel::SetUp();
        const CompanionPack* found = parts().session->packForOnboarding(QStringLiteral("doru"));
        ASSERT_TRUE(found);
        model->companionParts().companionSelection->setSelectedPack(*found, std::nullopt, true);
        CompanionSceneModel& scene = *model->companionParts().companionScene;
        ASSERT_TRUE(waitUntil(
            [&] {
                const CompanionPack* pack = scene.selectedPack();
                return pack && pack->id() == QStringLiteral("doru") && scene.companionScene() &&
                       !scene.companionSceneLoadPending();
            },
            std::chrono::seconds(20)));
        ASSERT_TRUE(userState().stateUserKey()) << "nobody is signed in";
        userKey = *userState().stateUserKey();
        parts().session->suppressVoicePlayback = true;
        stage().setDesktopCompanionProgress(0.5);
        stage().setDesktopCompanionFacing(DesktopCompanionFacing::left);
    }

    OnboardingParts& parts() { return model->onboardingParts(); }
    UserStateModel& userState() { return *model->stateParts().userState; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }

    double secondsSince(Duration from) const
    {
        return std::chrono::duration<double>(clock.monotonicNow() - from).count();
    }

    // Runs `choreography` on a task of its own; `ended` says when it returned.
    template <typename Run> void perform(Run run)
    {
        started = clock.monotonicNow();
        const std::uint64_t generation = parts().session->generation;
        startTask(clock, nullptr, QStringLiteral("test choreography"),
                  [this, run, generation](TaskContext context) -> QCoro::Task<> {
                      auto performing = run(context, generation);
                      co_await performing;
                      ended = secondsSince(started);
                  });
    }

    QString userKey;
    Duration started{};
    std::optional<double> ended;
};

TEST_F(DoruPostAuthOnTheModel, AShortGreetingStillWalksForASecondTheWayDoruFaces)
{
    perform([this](TaskContext context, std::uint64_t generation) {
        return parts().doruPostAuth->runDoruNiceToMeetChoreography(context, 3, userKey, generation);
    });
    for (int i = 0; i < 1000 && !ended; ++i)
        advanceSeconds(0.004);
    ASSERT_TRUE(ended);
    // The hop, the two held poses (each shortened for the automation run) and a walk of 1 s.
    const double hop = onboardingRuntimeDuration(
        model->companionParts().companionScene->companionScene()->duration(QStringLiteral("doru_happy_A")),
        true);
    EXPECT_NEAR(*ended, hop + 0.192 + 0.192 + 1.0, 0.03);
    EXPECT_NEAR(stage().desktopCompanionProgress(), 0.38, 1e-6);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left) << "the walk turned the figure";
}

TEST_F(DoruPostAuthOnTheModel, TheHotkeyIntroductionHoldsToTheLinesFixedEnd)
{
    perform([this](TaskContext context, std::uint64_t generation) {
        return parts().doruPostAuth->runDoruHotkeyIntroChoreography(context, 6, userKey, generation);
    });
    for (int i = 0; i < 1000 && !ended; ++i)
        advanceSeconds(0.004);
    ASSERT_TRUE(ended);
    EXPECT_NEAR(*ended, 1.0, 0.01) << "the line time is 0.25 s here, so the end is 1 s after the start";
    const std::optional<CompanionAnimationPlayback>& pose =
        model->companionParts().animationParts->conversation()->activeSpeechBasePlayback();
    ASSERT_TRUE(pose);
    ASSERT_EQ(pose->overlayTracks.size(), 1u);
    EXPECT_EQ(pose->overlayTracks[0].animationName, QStringLiteral("doru_1_body_looking_user"));
}

TEST_F(DoruPostAuthOnTheModel, AnotherUserSigningInStopsTheWalkWithinAFrame)
{
    parts().session->suppressVoicePlayback = false;
    perform([this](TaskContext context, std::uint64_t generation) {
        return parts().doruPostAuth->runDoruNiceToMeetChoreography(context, 12, userKey, generation);
    });
    // The hop and the two poses take about 6 s; the walk follows.
    for (int i = 0; i < 2000 && stage().desktopCompanionProgress() > 0.45; ++i)
        advanceSeconds(0.01);
    ASSERT_LT(stage().desktopCompanionProgress(), 0.5) << "the walk never began";
    userState().setStateUserKey(QStringLiteral("someone-else"));
    advanceSeconds(0.04);
    ASSERT_TRUE(ended) << "the choreography went on for another user";
    const double stoppedAt = stage().desktopCompanionProgress();
    advanceSeconds(2);
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), stoppedAt);
    EXPECT_GT(stoppedAt, 0.38);
}

} // namespace
} // namespace plumora::testing
