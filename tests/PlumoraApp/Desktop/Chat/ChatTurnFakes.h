#pragma once

#include "PlumoraApp/Companion/CompanionActivityWindDown.h"
#include "PlumoraApp/Companion/CompanionChatReactionChoice.h"
#include "PlumoraApp/Companion/CompanionReplyBeats.h"
#include "PlumoraApp/Companion/CompanionSpeakingPose.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnPorts.h"
#include "PlumoraApp/Speech/CompanionReplySpeaker.h"
#include "PlumoraApp/Speech/SpeechCaptureControl.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace plumora::testing {

// Speech, the microphone and the figure as a turn asks for them: lines are recorded, and a line that
// "plays" keeps its completion until the test ends it.
class FakeChatTurnHost final : public SpeechCaptureControl,
                               public CompanionReplySpeaker,
                               public CompanionReplyBeats,
                               public CompanionSpeakingPose,
                               public CompanionChatReactionChoice,
                               public CompanionActivityWindDown
{
public:
    struct Spoken
    {
        QString text;
        CompanionConversationState state;
        std::function<void()> onFinished;
    };

    QCoro::Task<bool> speakDesktopConversationReply(QString text, std::uint64_t, std::optional<QString>,
                                                    CompanionAnimationPlayback,
                                                    CompanionConversationState state,
                                                    std::function<void()> onPlaybackFinished) override
    {
        spoken.push_back(
            {text, state, speechPlays ? std::move(onPlaybackFinished) : std::function<void()>()});
        co_return speechPlays;
    }
    // Ends the oldest line still playing.
    void finishNextLine()
    {
        for (Spoken& line : spoken) {
            if (line.onFinished) {
                std::function<void()> finished = std::exchange(line.onFinished, {});
                finished();
                return;
            }
        }
    }
    QStringList spokenTexts() const
    {
        QStringList texts;
        for (const Spoken& line : spoken)
            texts << line.text;
        return texts;
    }
    void stopCompanionSpeechPlayback(bool) override { ++speechStops; }

    bool desktopContinuousListening() const override { return continuousListening; }
    bool desktopIsListening() const override { return listening; }
    const std::optional<SpeechCaptureFocusSurface>& activeSpeechCaptureFocusSurface() const override
    {
        return focusSurface;
    }
    void disableContinuousSpeechListening() override { continuousListening = false; }
    QCoro::Task<std::optional<QString>> stopSpeechCapture(bool, bool) override
    {
        listening = false;
        co_return std::nullopt;
    }

    CompanionAnimationPlayback speakingPlayback() override
    {
        return {QStringLiteral("talk"), true, {}, {}, {}};
    }
    CompanionAnimationPlayback chatReactionPlayback(const QString&, const QString&) const override
    {
        return {QStringLiteral("happy"), false, {}, {}, QStringLiteral("happy")};
    }
    bool startSilentDesktopConversationTalkingBeat(const QString& response, CompanionConversationState,
                                                   bool) override
    {
        silentBeats << response;
        return true;
    }
    void stopThinkingConversationBeat() override { ++thinkingBeatStops; }
    void playDeferredThinkingAnimation() override { ++thinkingAnimations; }
    bool conversationBaseIsExternallyOwned() const override { return false; }
    bool currentActivityWindsDownForConversationReply() const override { return false; }

    bool speechPlays = false;
    bool continuousListening = false;
    bool listening = false;
    std::optional<SpeechCaptureFocusSurface> focusSurface;
    std::vector<Spoken> spoken;
    QStringList silentBeats;
    int speechStops = 0;
    int thinkingBeatStops = 0;
    int thinkingAnimations = 0;
};

// Hands-free listening's restarts, recorded.
class FakeChatTurnListening final : public ChatTurnListening
{
public:
    QCoro::Task<> startSpeechListening(SpeechCaptureFocusSurface surface) override
    {
        starts.push_back(surface);
        co_return;
    }
    std::vector<SpeechCaptureFocusSurface> starts;
};

// Autonomy's side of a conversation, counted; `toleranceDepth` is what the in-place activities
// answer.
class FakeChatTurnAutonomy final : public ChatTurnAutonomy
{
public:
    void suspendNotchPresenceIfNeeded() override { ++notchSuspensions; }
    void settleDesktopAutonomyMovementIfNeeded() override { ++settlings; }
    void holdDesktopRestingPoseForConversationIfNeeded() override { ++restingPoseHolds; }
    void windDownDesktopPhasedActivityForConversationIfNeeded() override { ++windDowns; }
    int inPlaceActivityConversationToleranceDepth() const override { return toleranceDepth; }

    int toleranceDepth = 0;
    int notchSuspensions = 0;
    int settlings = 0;
    int restingPoseHolds = 0;
    int windDowns = 0;
};

} // namespace plumora::testing
