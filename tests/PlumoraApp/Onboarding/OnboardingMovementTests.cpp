#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"

#include <gtest/gtest.h>

#include <chrono>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

// Moves of the companion with the default pack's scene loaded, on the virtual clock.
class OnboardingMoves : public CompanionSpeechOnTheModel
{
protected:
    OnboardingSession& session() { return *model->onboardingParts().session; }
    OnboardingCompanionMovement& movement() { return *model->onboardingParts().movement; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    QString lastEmote() const { return model->companionParts().companionScene->state().lastEmote; }

    void move(double to, double duration, std::optional<double> settleLead = std::nullopt)
    {
        done = false;
        started = clock.monotonicNow();
        const std::uint64_t generation = session().generation;
        const QString walk = movement().onboardingMovementAnimationName(OnboardingMovementKind::walk);
        startTask(clock, nullptr, QStringLiteral("move under test"),
                  [this, to, duration, settleLead, generation, walk](TaskContext context) -> QCoro::Task<> {
                      auto moving = movement().moveOnboardingCompanion(
                          context, to, duration, walk, QStringLiteral("walk"), settleLead, generation);
                      co_await moving;
                      done = true;
                      finished = clock.monotonicNow();
                  });
    }
    // Advances in 5 ms steps to `seconds` after the move began.
    void runTo(double seconds)
    {
        while (std::chrono::duration<double>(clock.monotonicNow() - started).count() + 1e-9 < seconds)
            advanceSeconds(0.005);
    }
    double secondsTaken() const { return std::chrono::duration<double>(finished - started).count(); }

    bool done = false;
    Duration started{0};
    Duration finished{0};
};

TEST_F(OnboardingMoves, AMoveEasesInAndOutAndEndsExactlyAtItsTarget)
{
    stage().setDesktopCompanionProgress(0.2);
    move(0.8, 1);
    EXPECT_TRUE(stage().desktopIsWalking());
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::right);
    EXPECT_EQ(lastEmote(), QStringLiteral("walk"));
    runTo(0.25);
    EXPECT_NEAR(stage().desktopCompanionProgress(), 0.29, 0.02);
    runTo(0.5);
    EXPECT_NEAR(stage().desktopCompanionProgress(), 0.5, 0.02);
    runTo(1.05);
    ASSERT_TRUE(done);
    EXPECT_EQ(stage().desktopCompanionProgress(), 0.8);
    EXPECT_FALSE(stage().desktopIsWalking());
}

TEST_F(OnboardingMoves, AMoveFacesItsTargetAndAMoveInPlaceFacesRight)
{
    stage().setDesktopCompanionProgress(0.6);
    move(0.3, 0.5);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
    runTo(0.6);
    move(0.3, 0.5);
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::right);
}

TEST_F(OnboardingMoves, TheIdleLoopTakesOverTheSettleLeadBeforeArrival)
{
    stage().setDesktopCompanionProgress(0.1);
    move(0.9, 2, 0.35);
    runTo(1.6);
    EXPECT_EQ(lastEmote(), QStringLiteral("walk"));
    runTo(1.7);
    EXPECT_EQ(lastEmote(), QStringLiteral("idle"));
    runTo(2.1);
    EXPECT_TRUE(done);
    EXPECT_EQ(lastEmote(), QStringLiteral("idle")) << "the switch is never undone";
}

TEST_F(OnboardingMoves, TheAutomationRunShortensAMove)
{
    session().suppressVoicePlayback = true;
    stage().setDesktopCompanionProgress(0.1);
    move(0.9, 3);
    runTo(0.5);
    ASSERT_TRUE(done);
    EXPECT_NEAR(secondsTaken(), 0.24, 0.02);
}

TEST_F(OnboardingMoves, ASupersededMoveEndsWithinAFrameAtItsTarget)
{
    stage().setDesktopCompanionProgress(0.1);
    move(0.9, 2);
    runTo(0.5);
    ++session().generation;
    runTo(0.5 + OnboardingCompanionMovement::frameSeconds + 0.005);
    EXPECT_TRUE(done);
    EXPECT_EQ(stage().desktopCompanionProgress(), 0.9);
    EXPECT_FALSE(stage().desktopIsWalking());

    ++session().generation;
    const std::uint64_t stale = session().generation - 1;
    bool staleDone = false;
    startTask(clock, nullptr, QStringLiteral("stale move"), [&](TaskContext context) -> QCoro::Task<> {
        auto moving = movement().moveOnboardingCompanion(context, 0.2, 1, QStringLiteral("walk"),
                                                         QStringLiteral("walk"), std::nullopt, stale);
        co_await moving;
        staleDone = true;
    });
    EXPECT_TRUE(staleDone);
    EXPECT_EQ(stage().desktopCompanionProgress(), 0.9) << "a stale move does nothing";
}

TEST_F(OnboardingMoves, PlaybacksNameOnlyClipsTheSceneHas)
{
    const auto scene = model->companionParts().companionScene->companionScene();
    ASSERT_TRUE(scene);
    const std::optional<QString> fallback =
        movement().onboardingAnimationName(QStringLiteral("no-such-clip"));
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(scene->containsAnimation(*fallback));
    const CompanionAnimationPlayback playback = movement().onboardingPlayback(
        QStringLiteral("no-such-clip"), true, QStringLiteral("talk"),
        {{.animationName = QStringLiteral("no-such-clip")}, {.animationName = *fallback}});
    ASSERT_TRUE(playback.animationName);
    EXPECT_TRUE(scene->containsAnimation(*playback.animationName)) << "a fallback loop (picked at random)";
    ASSERT_EQ(playback.queuedAnimations.size(), 1u);
    EXPECT_EQ(playback.queuedAnimations.front().animationName, *fallback);
    const CompanionAnimationPlayback talk =
        movement().onboardingTalkPlayback(QStringLiteral("x"), QStringLiteral("talk"));
    EXPECT_TRUE(talk.loops);
    EXPECT_TRUE(scene->containsAnimation(talk.animationName.value_or(QString())));
}

TEST_F(OnboardingMoves, AReplayIsHeard)
{
    AppSettingsModel& settings = *model->settingsParts().settings;
    const CompanionSpeechPlaybackController* player = model->speechParts().speechPlayback.get();
    ASSERT_TRUE(player);
    settings.setVoiceOutputVolume(0);
    settings.setVoiceResponsesEnabled(false);
    movement().restoreVoiceOutputForOnboardingReplayIfNeeded();
    EXPECT_DOUBLE_EQ(settings.voiceOutputVolume(), 0.82);
    EXPECT_TRUE(settings.voiceResponsesEnabled());
    EXPECT_FLOAT_EQ(player->outputVolume(), 0.82f);

    settings.setVoiceOutputVolume(0.2);
    movement().restoreVoiceOutputForOnboardingReplayIfNeeded();
    EXPECT_DOUBLE_EQ(settings.voiceOutputVolume(), 0.2);
    EXPECT_FLOAT_EQ(player->outputVolume(), 0.32f);
}

TEST(OnboardingExtendedArrival, IsForZuvaAndDizoOnly)
{
    EXPECT_EQ(OnboardingCompanionMovement::extendedOnboardingCompanionIDs(),
              (QSet<QString>{QStringLiteral("zuva"), QStringLiteral("dizo")}));
}

} // namespace
} // namespace plumora::testing
