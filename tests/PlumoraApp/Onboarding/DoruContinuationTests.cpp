#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/OnboardingTestCompanion.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraApp/UserState/UserStateModel.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The doru script after the sign-in on the production composition, in an automation run's short
// times, with the radial menu already open so the tour goes on by itself.
class DoruContinuationOnTheModel : public CompanionSpeechOnTheModel
{
public:
    void SetUp() override
    {
        CompanionSpeechOnTheModel::SetUp();
        model->settingsParts().settings->setVoiceOutputVolume(0);
        const CompanionPack* found = session().packForOnboarding(QStringLiteral("doru"));
        ASSERT_TRUE(found);
        doru.emplace(*found);
        ASSERT_TRUE(userState().stateUserKey()) << "nobody is signed in";
        userKey = *userState().stateUserKey();
        QObject::connect(&session(), &OnboardingSession::presentationChanged, &session(), [this] {
            bodies.push_back(session().presentation().body);
            if (bodies.back() == DoruPostAuthContinuation::doruHotkeyLine() && !hotkeyLineAt)
                hotkeyLineAt = stage().desktopCompanionProgress();
        });
        QObject::connect(&stage(), &DesktopStageModel::desktopCompanionProgressChanged, &stage(),
                         [this] { farthest = std::max(farthest, stage().desktopCompanionProgress()); });
    }

    OnboardingParts& parts() { return model->onboardingParts(); }
    OnboardingSession& session() { return *parts().session; }
    UserStateModel& userState() { return *model->stateParts().userState; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }

    void show(const QString& packID)
    {
        ASSERT_TRUE(selectOnboardingTestCompanion(*model, packID));
        CompanionSceneModel& scene = *model->companionParts().companionScene;
        ASSERT_TRUE(waitUntil(
            [&] {
                const CompanionPack* pack = scene.selectedPack();
                return pack && pack->id() == packID && scene.companionScene() &&
                       !scene.companionSceneLoadPending();
            },
            std::chrono::seconds(20)));
        session().suppressVoicePlayback = true;
        stage().setDesktopCompanionProgress(0.5);
        stage().setDesktopActionMenuVisible(true);
    }

    void continueAfterSignIn()
    {
        const std::uint64_t generation = ++session().generation;
        startTask(clock, &session(), QStringLiteral("test continuation"),
                  [this, generation](TaskContext context) -> QCoro::Task<> {
                      auto running = parts().doruContinuation->runDoruPostAuthContinuation(
                          context, *doru, userKey, generation);
                      result = co_await running;
                  });
    }

    bool saw(const QString& body) const
    {
        return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
    }

    void runUntilEnded(double limit = 90)
    {
        for (double passed = 0; passed < limit && !result; passed += 0.02)
            advanceSeconds(0.02);
    }

    std::optional<CompanionPack> doru;
    QString userKey;
    std::vector<QString> bodies;
    double farthest = 0;
    // Where the figure stood when the hotkey line came: the end of the walk back.
    std::optional<double> hotkeyLineAt;
    std::optional<bool> result;
};

TEST_F(DoruContinuationOnTheModel, DoruGlitchesOutWalksBackToursItsMenuAndLeavesItsQuestionForTheChat)
{
    show(QStringLiteral("doru"));
    continueAfterSignIn();
    runUntilEnded();
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result);
    EXPECT_TRUE(
        saw(QStringLiteral("Nice to meet you, i'm Doru Doru Doru Sahur. nice spot, i'm just gonna vibe "
                           "here. i'll show you the basics first. won't take long.")));
    EXPECT_TRUE(saw(QStringLiteral(
        "as I was saying.... you can press control and alt once whenever you wanna talk to me.")));
    EXPECT_TRUE(saw(QStringLiteral("mute turns my voice off, so i'll use speech bubbles.")));
    EXPECT_TRUE(saw(QStringLiteral("okay, tour done. where are you from?")));
    EXPECT_NEAR(farthest, 1.12, 1e-9) << "the walk back starts past the floor's right end";
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
    ASSERT_TRUE(hotkeyLineAt);
    EXPECT_NEAR(*hotkeyLineAt, 0.7, 1e-6);
    EXPECT_EQ(session().seededChatPrompt, QStringLiteral("where are you from?"));
    EXPECT_FALSE(session().suppressVoicePlayback);
    EXPECT_FALSE(session().task.isRunning()) << "the run is still the session's";
    EXPECT_TRUE(session().presentation().instruction &&
                session().presentation().instruction->contains(QStringLiteral("Ctrl + Alt")));
}

TEST_F(DoruContinuationOnTheModel, AnotherUserDuringTheTourEndsItWithoutTheMicrophoneOrTheHandOff)
{
    show(QStringLiteral("doru"));
    stage().setDesktopActionMenuVisible(false);
    continueAfterSignIn();
    // The tour waits without a limit for the menu.
    for (int i = 0; i < 6000 && session().presentation().phase != PlumoraOnboardingPhase::openRadialMenu; ++i)
        advanceSeconds(0.02);
    ASSERT_EQ(session().presentation().phase, PlumoraOnboardingPhase::openRadialMenu);
    userState().setStateUserKey(QStringLiteral("someone-else"));
    stage().setDesktopActionMenuVisible(true);
    runUntilEnded();
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_FALSE(saw(QStringLiteral("okay, tour done. where are you from?")));
    EXPECT_FALSE(session().seededChatPrompt);
    EXPECT_NE(session().presentation().phase, PlumoraOnboardingPhase::chatHandoff);
}

TEST_F(DoruContinuationOnTheModel, ACompanionWithoutTheGlitchOrClosingClipsStillSeedsTheQuestionAndParks)
{
    // Mochi's scene has none of doru's clips: no glitch hold before the jump to 1.12, the plain
    // walk back, and no closing clip.
    show(QStringLiteral("mochi"));
    std::optional<double> jumped;
    const Duration begun = clock.monotonicNow();
    QObject::connect(&stage(), &DesktopStageModel::desktopCompanionProgressChanged, &stage(), [&] {
        if (stage().desktopCompanionProgress() > 1.1 && !jumped)
            jumped = std::chrono::duration<double>(clock.monotonicNow() - begun).count();
    });
    continueAfterSignIn();
    runUntilEnded();
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result);
    ASSERT_TRUE(jumped);
    // The intro line alone: its short time and pause, no 8.13 s clip (nor its short 0.25 s).
    EXPECT_LT(*jumped, 0.25 + 0.03 + 0.1);
    ASSERT_TRUE(hotkeyLineAt);
    EXPECT_NEAR(*hotkeyLineAt, 0.7, 1e-6);
    EXPECT_EQ(session().seededChatPrompt, QStringLiteral("where are you from?"));
}

TEST_F(DoruContinuationOnTheModel, AReplayWithNobodySignedInEndsBeforeTheBreakIn)
{
    show(QStringLiteral("doru"));
    userState().setStateUserKey(std::nullopt);
    std::optional<bool> replayed;
    const std::uint64_t generation = ++session().generation;
    startTask(clock, &session(), QStringLiteral("test replay"),
              [&, generation](TaskContext context) -> QCoro::Task<> {
                  auto running =
                      parts().doruContinuation->runDoruOnboardingReplay(context, *doru, generation);
                  replayed = co_await running;
              });
    advanceSeconds(0.05);
    ASSERT_TRUE(replayed);
    EXPECT_FALSE(*replayed);
    EXPECT_EQ(session().preAuthIntroStage(), PreAuthOnboardingIntroStage::inactive);
    EXPECT_FALSE(session().stageImpactShakeAt());
}

// The tour's poses in real (unshortened) times on the doru scene.
class DoruTourPosesOnTheModel : public DoruContinuationOnTheModel
{
public:
    void SetUp() override
    {
        DoruContinuationOnTheModel::SetUp();
        show(QStringLiteral("doru"));
        session().suppressVoicePlayback = false;
        stage().setDesktopActionMenuVisible(false);
        stage().setDesktopCompanionFacing(DesktopCompanionFacing::right);
    }

    DoruTourChoreography& tour() { return *parts().doruTour; }
    std::optional<CompanionAnimationPlayback> pose()
    {
        return model->companionParts().animationParts->conversation()->activeSpeechBasePlayback();
    }
    bool poseHas(const QString& overlay)
    {
        const std::optional<CompanionAnimationPlayback> shown = pose();
        return shown && std::any_of(shown->overlayTracks.begin(), shown->overlayTracks.end(),
                                    [&](const NativeSpineTrackPlayback& track) {
                                        return track.animationName == overlay;
                                    });
    }
    double length(const char* animation)
    {
        return model->companionParts().companionScene->companionScene()->duration(
            QString::fromLatin1(animation));
    }
    double since(Duration from) const
    {
        return std::chrono::duration<double>(clock.monotonicNow() - from).count();
    }

    template <typename Run> void perform(Run run)
    {
        begun = clock.monotonicNow();
        const std::uint64_t generation = session().generation;
        startTask(clock, nullptr, QStringLiteral("test tour poses"),
                  [this, run, generation](TaskContext context) -> QCoro::Task<> {
                      auto performing = run(context, generation);
                      co_await performing;
                      ended = since(begun);
                  });
    }

    Duration begun{};
    std::optional<double> ended;
};

TEST_F(DoruTourPosesOnTheModel, TheOpenOrbitWalksNodsWaitsForTheMenuAndWelcomesItUntilTheFoundLinesEnd)
{
    stage().setDesktopCompanionProgress(0.5);
    model->speechParts().speechController->pose().setHoldsPoseAcrossSpeechCompletion(true);
    perform([this](TaskContext context, std::uint64_t generation) {
        return tour().runDoruOpenOrbitChoreography(context, 4, 4, userKey, generation);
    });
    advanceSeconds(1.5);
    EXPECT_NEAR(stage().desktopCompanionProgress(), 0.56, 0.002) << "halfway through the eased walk";
    advanceSeconds(1.6);
    EXPECT_NEAR(stage().desktopCompanionProgress(), 0.62, 1e-9);
    EXPECT_TRUE(poseHas(QStringLiteral("doru_3_nod_yes")));
    ASSERT_GT(length("doru_3_nod_yes"), 0.2) << "the nod is too short to open the menu during it";
    stage().setDesktopActionMenuVisible(true);
    const Duration opened = clock.monotonicNow();
    advanceSeconds(0.08);
    EXPECT_TRUE(poseHas(QStringLiteral("doru_3_excited_arms"))) << "the menu opened during the nod";
    for (int i = 0; i < 1000 && !ended; ++i)
        advanceSeconds(0.01);
    ASSERT_TRUE(ended);
    // The found line's 4 s end 0.15 s early, unless the excited pose alone lasts longer.
    EXPECT_NEAR(since(opened),
                std::max(3.85, onboardingRuntimeDuration(length("doru_3_excited_arms"), false)), 0.1);
    EXPECT_FALSE(poseHas(QStringLiteral("doru_3_excited_arms")));
    EXPECT_FALSE(model->speechParts().speechController->pose().holdsPoseAcrossSpeechCompletion());
}

TEST_F(DoruTourPosesOnTheModel, AThreeSecondChatLineCutsTheArmsHoldAtItsDeadline)
{
    perform([this](TaskContext context, std::uint64_t generation) {
        return tour().runDoruRadialTourBeatChoreography(context, RadialTourBeat::chat, 3, userKey,
                                                        generation);
    });
    for (int i = 0; i < 1000 && !ended; ++i)
        advanceSeconds(0.01);
    ASSERT_TRUE(ended);
    EXPECT_NEAR(*ended, 2.85, 0.09);
    EXPECT_FALSE(poseHas(QStringLiteral("doru_3_left_hand_sway_slow"))) << "the sway came after the deadline";
    EXPECT_FALSE(poseHas(QStringLiteral("doru_3_look_user")));
}

TEST_F(DoruTourPosesOnTheModel, TheHookOpensEachBeatWithItsClipOrItsRestPose)
{
    const OnboardingRadialTour::BeatChoreography hook = [&] {
        OnboardingRadialTour::BeatChoreography made;
        startTask(clock, nullptr, QStringLiteral("test hook"), [&](TaskContext context) -> QCoro::Task<> {
            made = tour().doruRadialTourBeatChoreographyHook(context, userKey, session().generation);
            co_return;
        });
        advanceSeconds(0.01);
        return made;
    }();
    ASSERT_TRUE(hook) << "the doru scene has both base poses";
    const std::optional<CompanionAnimationPlayback> camera = hook(RadialTourBeat::camera, 2);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->animationName, QStringLiteral("doru_dancing_A"));
    EXPECT_FALSE(camera->loops);
    const CompanionAnimationPlayback chat = tour().doruRadialTourOpeningPlayback(RadialTourBeat::chat);
    ASSERT_EQ(chat.overlayTracks.size(), 3u);
    EXPECT_EQ(chat.overlayTracks[2].animationName, QStringLiteral("doru_3_look_up"));

    // Mochi has none of the clips: the camera beat opens on its rest pose, and there is no hook.
    show(QStringLiteral("mochi"));
    const CompanionAnimationPlayback rest = tour().doruRadialTourOpeningPlayback(RadialTourBeat::camera);
    EXPECT_NE(rest.animationName, QStringLiteral("doru_dancing_A"));
    EXPECT_TRUE(rest.loops) << "the rest pose is a looping base";
    EXPECT_FALSE(tour().doruSupportsChatHandoffChoreography());
}

} // namespace
} // namespace plumora::testing
