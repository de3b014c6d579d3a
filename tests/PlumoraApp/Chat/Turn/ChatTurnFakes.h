#pragma once

#include "PlumoraApp/Chat/Turn/DesktopChatTurnPorts.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace plumora::testing {

// Speech, listening and the figure as a turn asks for them: lines are recorded, and a line that
// "plays" keeps its completion until the test ends it.
class FakeChatTurnHost final : public ChatTurnHost
{
public:
    struct Spoken
    {
        QString text;
        CompanionConversationState state;
        std::function<void()> onFinished;
    };

    QCoro::Task<bool> speakCompanionResponseIfAvailable(QString text, std::uint64_t, std::optional<QString>,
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

    bool realtimeVoiceSessionActive() const override { return false; }
    bool desktopChatSuppressComposer() const override { return suppressComposer; }
    bool desktopContinuousListening() const override { return continuousListening; }
    bool desktopIsListening() const override { return listening; }
    std::optional<SpeechCaptureFocusSurface> activeSpeechCaptureFocusSurface() const override
    {
        return std::nullopt;
    }
    void dropContinuousSpeechAutoSubmitTask() override {}
    void disableContinuousSpeechListening() override { continuousListening = false; }
    QCoro::Task<> stopSpeechCapture(bool, bool) override
    {
        listening = false;
        co_return;
    }
    QCoro::Task<> startSpeechListening(SpeechCaptureFocusSurface surface) override
    {
        listeningStarts.push_back(surface);
        co_return;
    }
    QCoro::Task<> resyncWakeWordListening() override
    {
        ++wakeWordSyncs;
        co_return;
    }

    CompanionAnimationPlayback speakingPlayback() override
    {
        return {QStringLiteral("talk"), true, {}, {}, {}};
    }
    CompanionAnimationPlayback chatReactionPlayback(const QString&, const QString&) override
    {
        return {QStringLiteral("happy"), false, {}, {}, QStringLiteral("happy")};
    }
    void startSilentDesktopConversationTalkingBeat(const QString& response,
                                                   CompanionConversationState) override
    {
        silentBeats << response;
    }
    void stopThinkingConversationBeat() override { ++thinkingBeatStops; }
    void playDeferredThinkingAnimation() override { ++thinkingAnimations; }
    bool conversationBaseIsExternallyOwned() const override { return false; }
    bool currentActivityWindsDownForConversationReply() const override { return false; }

    bool speechPlays = false;
    bool suppressComposer = false;
    bool continuousListening = false;
    bool listening = false;
    std::vector<Spoken> spoken;
    std::vector<SpeechCaptureFocusSurface> listeningStarts;
    QStringList silentBeats;
    int speechStops = 0;
    int wakeWordSyncs = 0;
    int thinkingBeatStops = 0;
    int thinkingAnimations = 0;
};

// A signed-in user in front of a visible companion, with the tools' labels spelled out.
class FakeChatTurnContext final : public ChatTurnContext
{
public:
    bool requireVisibleCompanionInteraction() override { return visible; }
    bool companionFeaturesUnlocked() const override { return unlocked; }
    void presentRegistrationGate(const QString& message, bool, bool) override
    {
        registrationGates << message;
    }
    bool interruptReminderSleepIfNeeded(bool) override { return restingForReminder; }
    std::optional<QString> stateUserKey() const override { return userKey; }
    QString companionConversationSystemPrompt() const override { return QStringLiteral("Be brief."); }
    std::optional<QString> activeProgressionCompanionID() const override { return QStringLiteral("vavad"); }
    bool overlayShouldBeVisible() const override { return true; }
    QCoro::Task<std::optional<ScreenContextPayload>> captureScreenContextIfNeeded(QString) override
    {
        co_return std::nullopt;
    }
    QSet<QString> allowedComposioToolNames() const override { return {}; }
    std::optional<QString> seededChatPrompt() const override { return seeded; }
    QString toolProgressLabel(const QString& name) const override
    {
        return QStringLiteral("Using %1…").arg(name);
    }
    QString toolCompletedLabel(const QString& name) const override
    {
        return QStringLiteral("Used %1").arg(name);
    }
    QString toolFailedLabel(const QString& name) const override
    {
        return QStringLiteral("%1 failed").arg(name);
    }

    bool visible = true;
    bool unlocked = true;
    bool restingForReminder = false;
    std::optional<QString> userKey = QStringLiteral("user-1");
    std::optional<QString> seeded;
    QStringList registrationGates;
};

// Records what a sent message counted for.
class FakeChatTurnEngagement final : public ChatTurnEngagement
{
public:
    void noteUserText(const QString&) override {}
    void applyChatNamingDetection(const QString& message) override { namingChecks << message; }
    void applyChatQuestContentDetection(const QString&, const QDateTime&) override {}
    void applyMeaningfulChatCare(const QDateTime&) override { ++careActions; }
    void recordCompanionMessageMission(const QDateTime&) override { ++missionEvents; }
    void captureMessageSent(const QString& companionID, int length) override
    {
        messagesSent.push_back({companionID, length});
    }
    bool presentMotivationalNoteIfRequested(const QString&) override { return motivationalNote; }
    bool questKnockCanPresentToday() const override { return false; }
    void noteQuestKnockInteraction() override { ++questKnockInteractions; }

    QStringList namingChecks;
    int careActions = 0;
    int missionEvents = 0;
    int questKnockInteractions = 0;
    bool motivationalNote = false;
    std::vector<std::pair<QString, int>> messagesSent;
};

} // namespace plumora::testing
