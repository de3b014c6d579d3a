// Lines mouthed without audio on the real model: the silent conversation lip sync, notch
// phrases and desktop thoughts, each on the silent clock.

#include "PlumoraApp/Chat/CompanionSpeechDurationEstimate.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Speech/CompanionMouthTimelineEstimate.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/CompanionRuntimeState.h"
#include "PlumoraCore/Stage/WindowSnapHoverDetector.h"
#include "TestSupport/QtPrinters.h"

namespace plumora::testing {
namespace {

using SilentSpeech = CompanionSpeechOnTheModel;

// The companion in the band: with nooks on, its room takes the band's place and says nothing.
class SilentSpeechInTheBand : public CompanionSpeechOnTheModel
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.nooks = PlumoraFeatureAvailability::off;
        CompanionSpeechOnTheModel::SetUp();
    }
};

const QString phrase = QStringLiteral("Papa made a map");

TEST_F(SilentSpeech, ASilentReplyMouthsOnTheSilentClockUntilItsBeatEndsIt)
{
    const auto timeline = estimatedCompanionMouthTimeline(phrase, *speech->selectedPackMouthManifest(),
                                                          estimatedCompanionSpeechDuration(phrase));
    ASSERT_TRUE(timeline);
    const CompanionAnimationPlayback base{baseClip(), true, {}, {}, QStringLiteral("speak")};
    ASSERT_TRUE(
        speech->startSilentConversationLipSync(phrase, base, CompanionSpeechSurface::desktopConversation));
    EXPECT_TRUE(speech->desktopIsSpeaking());
    EXPECT_TRUE(model->speechParts().companionSpeech->activeSilentSpeechClock());
    EXPECT_TRUE(synthesis.requests.empty());
    EXPECT_EQ(sim.speechPlayer->lastPlayer(), nullptr);

    double now = 0;
    expectMouthFollows(*timeline, now);

    speech->endSilentConversationSpeechIfActive();
    EXPECT_FALSE(speech->desktopIsSpeaking());
    EXPECT_FALSE(speech->activeSpeechSurface());
    EXPECT_TRUE(speech->activeSpeechMouthAnimationName().isEmpty());
    EXPECT_EQ(mouthClip(), std::nullopt);
}

TEST_F(SilentSpeech, EndingASilentReplyLeavesOtherSpeechAlone)
{
    const CompanionAnimationPlayback base{baseClip(), true, {}, {}, QStringLiteral("speak")};
    ASSERT_TRUE(
        speech->startSilentConversationLipSync(phrase, base, CompanionSpeechSurface::desktopConversation));
    // A spoken reply takes the slot; the silent one's end must not stop it.
    ASSERT_EQ(*speakReply(QStringLiteral("Hello world!")), Result::started);
    speech->endSilentConversationSpeechIfActive();
    EXPECT_TRUE(speech->desktopIsSpeaking());
    EXPECT_TRUE(sim.speechPlayer->lastPlayer()->isPlaying());
}

TEST_F(SilentSpeechInTheBand, ANotchPhraseIsMouthedOnTheSilentClockAndRestoresTheNotchPose)
{
    moveToNotch();
    const auto timeline = estimatedCompanionMouthTimeline(phrase, *speech->selectedPackMouthManifest(),
                                                          estimatedCompanionSpeechDuration(phrase));
    ASSERT_TRUE(timeline);
    speakInNotch(phrase, true);
    EXPECT_TRUE(speech->notchIsSpeaking());
    const auto speakingPose = baseClip();
    EXPECT_EQ(speech->activeSpeechSurface(), CompanionSpeechSurface::notchPresence);
    EXPECT_EQ(autonomy.lastAmbientSpeechAt, clock.now());
    EXPECT_TRUE(synthesis.requests.empty());

    double now = 0;
    expectMouthFollows(*timeline, now);
    EXPECT_TRUE(speech->notchIsSpeaking());

    autonomy.presence = NotchPresenceState::crown;
    clock.advance(seconds(estimatedCompanionSpeechDuration(phrase) - now + 0.01));
    EXPECT_FALSE(speech->notchIsSpeaking());
    EXPECT_FALSE(speech->activeSpeechSurface());
    EXPECT_EQ(mouthClip(), std::nullopt);
    // The crown's clip is drawn at random; its emote is not.
    const auto crown = model->companionParts().animationParts.get()->notch()->notchPresencePlayback(
        NotchPresenceState::crown);
    EXPECT_NE(baseClip(), speakingPose);
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, crown.emote);
}

TEST_F(SilentSpeechInTheBand, NotchPhrasesNeedTheNotchItsSpeakingStateAndACurrentRequest)
{
    speakInNotch(phrase);
    EXPECT_FALSE(speech->notchIsSpeaking()) << "on the desktop";

    moveToNotch();
    EXPECT_FALSE(speech->notchPhraseWithheld()) << "no room is drawn in the band";
    autonomy.presence = NotchPresenceState::peek;
    speakInNotch(phrase);
    EXPECT_FALSE(speech->notchIsSpeaking()) << "peeking";

    autonomy.presence = NotchPresenceState::speaking;
    const std::uint64_t stale = model->companionParts().desktopChat->notchSpeechGeneration();
    model->companionParts().desktopChat->invalidateNotchSpeech();
    startTask(clock, nullptr, QStringLiteral("stale"), [&](TaskContext) -> QCoro::Task<> {
        co_await speech->speakNotchPhraseIfAvailable(phrase, stale, packID(), false);
    });
    EXPECT_FALSE(speech->notchIsSpeaking()) << "a newer request was made";

    model->settingsParts().settings->setVoiceOutputVolume(0.005);
    speakInNotch(phrase);
    EXPECT_FALSE(speech->notchIsSpeaking()) << "silent volume";
}

TEST_F(SilentSpeech, InItsRoomUnderTheNotchTheCompanionMouthsNoPhrase)
{
    moveToNotch();
    EXPECT_TRUE(speech->notchPhraseWithheld()) << "the chat asks for no phrase either";
    autonomy.presence = NotchPresenceState::speaking;
    speakInNotch(phrase, true);
    EXPECT_FALSE(speech->notchIsSpeaking());
    EXPECT_FALSE(speech->activeSpeechSurface());
    EXPECT_FALSE(autonomy.lastAmbientSpeechAt);
}

TEST_F(SilentSpeechInTheBand, ADesktopSpeechStartedDuringANotchPhraseOutlivesThePhrasesEnd)
{
    moveToNotch();
    speakInNotch(phrase);
    ASSERT_TRUE(speech->notchIsSpeaking());
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    sim.speechPlayer->setClipLength(seconds(30));
    ASSERT_EQ(*speakReply(QStringLiteral("Hello world!")), Result::started);
    clock.advance(seconds(estimatedCompanionSpeechDuration(phrase) + 0.5));
    EXPECT_TRUE(speech->desktopIsSpeaking());
    EXPECT_EQ(speech->activeSpeechSurface(), CompanionSpeechSurface::desktopConversation);
}

TEST_F(SilentSpeech, AThoughtIsMouthedInTheTalkingBeatWhichEndsWithIt)
{
    const auto& beats = *model->companionParts().animationParts->conversation();
    speakThought(phrase);
    EXPECT_TRUE(speech->desktopIsSpeaking());
    EXPECT_EQ(speech->activeSpeechSurface(), CompanionSpeechSurface::desktopThought);
    EXPECT_TRUE(model->speechParts().companionSpeech->activeSilentSpeechClock());
    // The default pack has conversation overlays: the beat carries the pose and its end.
    EXPECT_TRUE(beats.conversationBeatState());
    EXPECT_FALSE(model->speechParts().companionSpeech->activeSpeechRestorePlayback());
    clock.advance(seconds(estimatedCompanionSpeechDuration(phrase) + 0.01));
    EXPECT_FALSE(speech->desktopIsSpeaking());
    EXPECT_FALSE(speech->activeSpeechSurface());
    EXPECT_FALSE(beats.conversationBeatState());
    EXPECT_EQ(mouthClip(), std::nullopt);
}

TEST_F(SilentSpeech, AThoughtDuringAnInPlaceActivityLeavesThePoseAlone)
{
    autonomy.menuDepth = 1;
    const auto before = baseClip();
    speakThought(phrase);
    ASSERT_TRUE(speech->desktopIsSpeaking());
    EXPECT_FALSE(model->speechParts().companionSpeech->activeSpeechRestorePlayback());
    EXPECT_EQ(baseClip(), before);
    clock.advance(seconds(estimatedCompanionSpeechDuration(phrase)));
    EXPECT_FALSE(speech->desktopIsSpeaking());
    EXPECT_EQ(baseClip(), before);
}

TEST_F(SilentSpeech, AThoughtGivesWayToWhatMatchesMore)
{
    struct Row
    {
        const char* name;
        std::function<void()> setUp;
    };
    const std::vector<Row> rows{
        {"a reply is spoken", [this] { ASSERT_EQ(*speakReply(QStringLiteral("Hello")), Result::started); }},
        {"in the notch", [this] { moveToNotch(); }},
        {"autonomy forbids it", [this] { autonomy.thoughtsAllowed = false; }},
        {"a newer thought was queued",
         [this] {
             (*model->desktopSubsystemParts().responses->desktopResponses).invalidateDesktopThoughtSpeech();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        speech->stopCompanionSpeechPlayback(false);
        model->companionParts().companionScene->updateState(
            [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
        autonomy.thoughtsAllowed = true;
        const std::uint64_t requestGeneration =
            (*model->desktopSubsystemParts().responses->desktopResponses).desktopThoughtSpeechGeneration();
        row.setUp();
        const auto surfaceBefore = speech->activeSpeechSurface();
        startTask(
            clock, nullptr, QStringLiteral("thought"), [&, requestGeneration](TaskContext) -> QCoro::Task<> {
                co_await speech->speakDesktopThoughtIfAvailable(phrase, requestGeneration, packID(), false);
            });
        EXPECT_EQ(speech->activeSpeechSurface(), surfaceBefore);
    }
}

} // namespace
} // namespace plumora::testing
