// Spoken replies on the real model: the slot, the talking pose, the mouth in step with the
// player, the end of the speech and the pose it restores.

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "TestSupport/QtPrinters.h"

namespace plumora::testing {
namespace {

using ReplySpeech = CompanionSpeechOnTheModel;

TEST_F(ReplySpeech, ATimedReplyMouthsTheAlignedVisemesAtTheirTimesAndRestoresThePose)
{
    sim.speechPlayer->setClipLength(seconds(1.0));
    const auto expected = CompanionMouthTimelineBuilder::build(*helloWorldTimedSpeech().normalizedAlignment,
                                                               *speech->selectedPackMouthManifest());
    ASSERT_TRUE(expected);
    int finished = 0;

    const auto result = speakReply(QStringLiteral("Hello world!"), [&] { ++finished; });
    ASSERT_EQ(*result, Result::started);
    EXPECT_TRUE(speech->desktopIsSpeaking());
    EXPECT_EQ(speech->activeSpeechSurface(), CompanionSpeechSurface::desktopConversation);
    ASSERT_EQ(synthesis.requests.size(), 1u);
    EXPECT_EQ(synthesis.requests[0].surface, QStringLiteral("desktopConversation"));
    EXPECT_EQ(synthesis.requests[0].companionID, packID());
    EXPECT_EQ(sim.speechPlayer->lastPlayer()->audioData(), helloWorldTimedSpeech().audioData);

    double now = 0;
    for (const CompanionMouthCue& cue : expected->cues) {
        // Just after the cue starts (the mouth looks every 12 ms), before it ends.
        const double at = cue.startTimeSeconds + 0.02;
        advanceSeconds(at - now);
        now = at;
        SCOPED_TRACE(cue.viseme.toStdString());
        EXPECT_EQ(speech->activeSpeechMouthAnimationName(), cue.animationName.value_or(QString()));
        EXPECT_EQ(mouthClip(), cue.animationName);
    }
    EXPECT_EQ(finished, 0);

    // Durations are whole nanoseconds, so the steps above may fall just short of the clip's end.
    advanceSeconds(1.0 - now + 0.01);
    EXPECT_FALSE(speech->desktopIsSpeaking());
    EXPECT_FALSE(speech->activeSpeechSurface());
    EXPECT_EQ(mouthClip(), std::nullopt);
    EXPECT_FALSE(model->companionParts().animationParts.get()->conversation()->activeSpeechBasePlayback());
    EXPECT_EQ(finished, 1);
}

// An onboarding beat that holds its pose past the line keeps the speaking pose; otherwise the
// end of the reply puts the idle pose back.
TEST_F(ReplySpeech, TheEndOfAReplyLeavesAHeldPoseAlone)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        sim.speechPlayer->setClipLength(seconds(1.0));
        speech->pose().setHoldsPoseAcrossSpeechCompletion(held);
        const auto result = speakReply(QStringLiteral("Hello world!"));
        ASSERT_EQ(*result, Result::started);
        const std::optional<QString> speakingPose = baseClip();
        advanceSeconds(1.01);
        ASSERT_FALSE(speech->desktopIsSpeaking());
        if (held) {
            EXPECT_EQ(baseClip(), speakingPose);
        } else {
            EXPECT_NE(baseClip(), speakingPose);
        }
    }
    speech->pose().setHoldsPoseAcrossSpeechCompletion(false);
}

TEST_F(ReplySpeech, ClosedGatesSpeakNothingAndTouchNothing)
{
    struct Row
    {
        const char* name;
        std::function<void()> close;
    };
    const std::vector<Row> rows{
        {"voice switched off", [this] { model->settingsParts().settings->setVoiceResponsesEnabled(false); }},
        {"volume exactly at silence",
         [this] { model->settingsParts().settings->setVoiceOutputVolume(0.005); }},
        {"another conversation began",
         [this] { model->companionParts().desktopChat->beginNewConversationState(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        model->settingsParts().settings->setVoiceResponsesEnabled(true);
        model->settingsParts().settings->setVoiceOutputVolume(0.82);
        const std::uint64_t requestGeneration = generation();
        row.close();
        auto result = std::make_shared<std::optional<Result>>();
        startTask(clock, nullptr, QStringLiteral("gated"),
                  [&, result, requestGeneration](TaskContext) -> QCoro::Task<> {
                      *result = co_await speech->speakCompanionResponseIfAvailable(
                          QStringLiteral("Hi"), requestGeneration, packID(), std::nullopt, std::nullopt,
                          CompanionSpeechSurface::desktopConversation, nullptr);
                  });
        EXPECT_EQ(*result, Result::notSpoken);
        EXPECT_TRUE(synthesis.requests.empty());
        EXPECT_FALSE(speech->isSpeaking());
    }
    const auto noPack = speakReply(QStringLiteral("Hi"), nullptr, QStringLiteral("another-pack"));
    EXPECT_EQ(*noPack, Result::notSpoken);
}

TEST_F(ReplySpeech, ASecondReplyWinsWhileTheFirstIsStillBeingSynthesised)
{
    SynthesisGate firstGate;
    synthesis.holdNextAt(firstGate);
    const auto first = speakReply(QStringLiteral("Hello world!"));
    EXPECT_FALSE(first->has_value());
    const auto second = speakReply(QStringLiteral("Hello world!"));
    ASSERT_EQ(*second, Result::started);
    SimSpeechClipPlayer* playing = sim.speechPlayer->lastPlayer();

    firstGate.open();
    ASSERT_TRUE(waitUntil([&] { return first->has_value(); }));
    EXPECT_EQ(*first, Result::notSpoken);
    EXPECT_EQ(sim.speechPlayer->lastPlayer(), playing);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_FALSE(model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage());
}

TEST_F(ReplySpeech, AFailedSynthesisShowsTheUnavailableVoiceLineOnlyWhileTheRequestIsCurrent)
{
    synthesis.failNext(ElevenLabsSpeechServiceError::rateLimited(60, QStringLiteral("minute")));
    const auto failed = speakReply(QStringLiteral("Hello"));
    EXPECT_EQ(*failed, Result::failed);
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage(),
              QStringLiteral("Voice playback is unavailable right now."));
    EXPECT_FALSE(speech->isSpeaking());

    model->desktopSubsystemParts().stage->desktopStage->setDesktopPresenceMessage(std::nullopt);
    SynthesisGate gate;
    synthesis.holdNextAt(
        gate, std::make_exception_ptr(ElevenLabsSpeechServiceError::missingAuthenticatedSession()));
    const auto stale = speakReply(QStringLiteral("Hello"));
    const auto newer = speakReply(QStringLiteral("Hello world!"));
    ASSERT_EQ(*newer, Result::started);
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return stale->has_value(); }));
    EXPECT_EQ(*stale, Result::notSpoken);
    EXPECT_FALSE(model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage());
    EXPECT_TRUE(speech->desktopIsSpeaking());
}

TEST_F(ReplySpeech, VoiceSwitchedOffDuringSynthesisReleasesTheSlotQuietly)
{
    SynthesisGate gate;
    synthesis.holdNextAt(gate);
    const auto result = speakReply(QStringLiteral("Hello world!"));
    model->settingsParts().settings->setVoiceResponsesEnabled(false);
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(*result, Result::notSpoken);
    EXPECT_FALSE(speech->isSpeaking());
    EXPECT_EQ(sim.speechPlayer->lastPlayer(), nullptr);
}

TEST_F(ReplySpeech, ADecodeErrorEndsTheSpeechWithoutTheFinishCallback)
{
    int finished = 0;
    const auto result = speakReply(QStringLiteral("Hello world!"), [&] { ++finished; });
    ASSERT_EQ(*result, Result::started);
    // QtMultimedia reports a load error after play() returned.
    sim.speechPlayer->lastPlayer()->failDecoding(QStringLiteral("bad header"));
    deliverQueuedCalls();
    EXPECT_FALSE(speech->isSpeaking());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(mouthClip(), std::nullopt);
}

TEST_F(ReplySpeech, APlayerThatRefusesToStartFails)
{
    sim.speechPlayer->refuseNextStart();
    const auto result = speakReply(QStringLiteral("Hello world!"));
    EXPECT_EQ(*result, Result::failed);
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopPresenceMessage(),
              QStringLiteral("Voice playback is unavailable right now."));
    EXPECT_FALSE(speech->isSpeaking());
}

TEST_F(ReplySpeech, ARecordedLinePlaysWithTheVoiceSwitchOffButNotAtSilence)
{
    model->settingsParts().settings->setVoiceResponsesEnabled(false);
    auto result = std::make_shared<std::optional<Result>>();
    int finished = 0;
    const auto play = [&] {
        startTask(clock, nullptr, QStringLiteral("recorded"), [&, result](TaskContext) -> QCoro::Task<> {
            *result = co_await speech->speakLocalCompanionResponseIfAvailable(
                QStringLiteral("Welcome aboard"), helloWorldTimedSpeech().audioData, generation(), packID(),
                std::nullopt, std::nullopt, [&] { ++finished; });
        });
    };
    play();
    ASSERT_EQ(*result, Result::started);
    EXPECT_TRUE(synthesis.requests.empty());
    advanceSeconds(0.4);
    EXPECT_TRUE(speech->desktopIsSpeaking());
    advanceSeconds(0.7);
    EXPECT_FALSE(speech->desktopIsSpeaking());
    EXPECT_EQ(finished, 1);

    model->settingsParts().settings->setVoiceOutputVolume(0.004);
    play();
    EXPECT_EQ(*result, Result::notSpoken);
}

// A conversation's reply is "playing" only for a line that started; its finish runs only then.
TEST_F(ReplySpeech, AConversationReplyIsPlayingOnlyWhenItsLineStarted)
{
    struct Row
    {
        const char* name;
        std::function<void()> arrange;
        bool playing;
    };
    const std::vector<Row> rows{
        {"gates open", [] {}, true},
        {"voice switched off", [this] { model->settingsParts().settings->setVoiceResponsesEnabled(false); },
         false},
        {"player refuses to start", [this] { sim.speechPlayer->refuseNextStart(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        model->settingsParts().settings->setVoiceResponsesEnabled(true);
        sim.speechPlayer->setClipLength(seconds(1.0));
        row.arrange();
        auto playing = std::make_shared<std::optional<bool>>();
        auto finished = std::make_shared<int>(0);
        const std::uint64_t requestGeneration = generation();
        startTask(clock, nullptr, QStringLiteral("conversation reply"),
                  [this, playing, finished, requestGeneration](TaskContext) -> QCoro::Task<> {
                      // Named first: no temporaries live across the suspension.
                      CompanionReplySpeaker& speaker = *speech;
                      QCoro::Task<bool> reply = speaker.speakDesktopConversationReply(
                          QStringLiteral("Hello world!"), requestGeneration, packID(),
                          model->companionParts().animationResolution->speakingPlayback(),
                          CompanionConversationState::talkingNeutral, [finished] { ++*finished; });
                      *playing = co_await std::move(reply);
                  });
        ASSERT_TRUE(waitUntil([&] { return playing->has_value(); }));
        EXPECT_EQ(**playing, row.playing);
        advanceSeconds(1.01);
        EXPECT_EQ(*finished, row.playing ? 1 : 0);
        EXPECT_FALSE(speech->isSpeaking());
    }
}

TEST_F(ReplySpeech, TheSystemPromptIntroducesTheSelectedCompanion)
{
    const QString prompt = (*model->speechParts().systemPrompt).companionConversationSystemPrompt();
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("You are ") + speech->companionName() + u','));
    EXPECT_TRUE(prompt.contains(QStringLiteral("Tone: ") +
                                model->companionParts().companionScene->selectedPack()->personality().tone));
}

TEST_F(ReplySpeech, InItsRoomTheCompanionAnswersAloudOnlyWhileAnOnboardingRuns)
{
    moveToNotch();
    OnboardingSession& onboarding = *model->onboardingParts().session;
    using Phase = PlumoraOnboardingPhase;
    const std::vector<std::pair<Phase, Result>> rows{
        {Phase::idle, Result::notSpoken},      {Phase::preparing, Result::started},
        {Phase::chatHandoff, Result::started}, {Phase::extendedWake, Result::started},
        {Phase::completed, Result::notSpoken}, {Phase::skipped, Result::notSpoken},
    };
    for (const auto& [phase, expected] : rows) {
        SCOPED_TRACE(rawValue(phase).toStdString());
        onboarding.setPresentation({.phase = phase});
        synthesis.requests.clear();
        const auto reply = speakReply(QStringLiteral("Hi"));
        deliverQueuedCalls();
        ASSERT_TRUE(reply->has_value());
        EXPECT_EQ(**reply, expected) << "a reply";
        EXPECT_EQ(synthesis.requests.empty(), expected == Result::notSpoken)
            << "nothing synthesised when held";
        speech->stopCompanionSpeechPlayback(false);

        auto recorded = std::make_shared<std::optional<Result>>();
        startTask(clock, nullptr, QStringLiteral("recorded"), [&, recorded](TaskContext) -> QCoro::Task<> {
            *recorded = co_await speech->speakLocalCompanionResponseIfAvailable(
                QStringLiteral("Welcome aboard"), helloWorldTimedSpeech().audioData, generation(), packID(),
                std::nullopt, std::nullopt, nullptr);
        });
        EXPECT_EQ(*recorded, expected) << "a recorded line";
        speech->stopCompanionSpeechPlayback(false);
    }
    onboarding.setPresentation({});
}

} // namespace
} // namespace plumora::testing
