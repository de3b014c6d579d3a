#pragma once

#include "PlumoraApp/Chat/Turn/DesktopChatTurnPorts.h"

namespace plumora {

class AccessModel;
class AccountModel;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionSystemPromptSource;
class DesktopInteractionGuard;
class DesktopOverlayPlacement;
class PlacementModel;
struct PlumoraFeatureFlags;
class PostHogAnalyticsService;
class ScreenContextCapture;
class SpeechCaptureSession;
class UserStateModel;

// The desktop chat turn's ports over the parts the hub has built. What belongs to subsystems not
// built yet (continuous listening, wake word, autonomy, missions, quests, onboarding,
// integrations, the tool catalog's labels) answers as if absent.

// The figure's conversation animation and the companion's speech.
class ChatTurnHostBridge final : public ChatTurnHost
{
public:
    struct Parts
    {
        CompanionAnimationParts& animation;
        CompanionAnimationResolution& resolution;
        CompanionPlaybackModel& playback;
        CompanionSpeechController& speech;
    };
    explicit ChatTurnHostBridge(Parts parts) : m_parts(parts) {}

    QCoro::Task<bool> speakCompanionResponseIfAvailable(QString text, std::uint64_t requestGeneration,
                                                        std::optional<QString> requestPackID,
                                                        CompanionAnimationPlayback basePlayback,
                                                        CompanionConversationState state,
                                                        std::function<void()> onPlaybackFinished) override;
    void stopCompanionSpeechPlayback(bool restoreVisualState) override;

    bool realtimeVoiceSessionActive() const override { return false; }
    bool desktopChatSuppressComposer() const override { return false; }
    // Speech input's stop side (unset: nothing listens).
    void setSpeechCapture(SpeechCaptureSession* capture) { m_capture = capture; }
    bool desktopContinuousListening() const override;
    bool desktopIsListening() const override;
    std::optional<SpeechCaptureFocusSurface> activeSpeechCaptureFocusSurface() const override;
    void dropContinuousSpeechAutoSubmitTask() override {}
    void disableContinuousSpeechListening() override;
    QCoro::Task<> stopSpeechCapture(bool requestFocusOnStop, bool announceCapture) override;
    // Hands-free listening's next start (unset: nothing starts).
    void setSpeechListeningStart(std::function<QCoro::Task<>(SpeechCaptureFocusSurface)> start)
    {
        m_startListening = std::move(start);
    }
    QCoro::Task<> startSpeechListening(SpeechCaptureFocusSurface surface) override;
    QCoro::Task<> resyncWakeWordListening() override;

    CompanionAnimationPlayback speakingPlayback() override;
    CompanionAnimationPlayback chatReactionPlayback(const QString& userMessage,
                                                    const QString& companionResponse) override;
    void startSilentDesktopConversationTalkingBeat(const QString& response,
                                                   CompanionConversationState state) override;
    void stopThinkingConversationBeat() override;
    void playDeferredThinkingAnimation() override;
    bool conversationBaseIsExternallyOwned() const override;
    bool currentActivityWindsDownForConversationReply() const override;

private:
    Parts m_parts;
    SpeechCaptureSession* m_capture = nullptr;
    std::function<QCoro::Task<>(SpeechCaptureFocusSurface)> m_startListening;
};

// The gates and the user, from the access, account, placement and overlay parts.
class ChatTurnContextBridge final : public ChatTurnContext
{
public:
    struct Parts
    {
        AccessModel& access;
        AccountModel& account;
        UserStateModel& userState;
        PlacementModel& placement;
        DesktopInteractionGuard& guard;
        DesktopOverlayPlacement& overlay;
        const CompanionSystemPromptSource& prompt;
        // `screenAwareQA` decides whether a question about the screen takes its picture.
        const PlumoraFeatureFlags& features;
    };
    explicit ChatTurnContextBridge(Parts parts) : m_parts(parts) {}

    // The screen picture for questions about the screen; it needs the browser policy of the
    // desktop parts built after this bridge. Unset: no question takes one.
    void setScreenContext(ScreenContextCapture* screen) { m_screen = screen; }
    ScreenContextCapture* screenContext() const { return m_screen; }

    bool requireVisibleCompanionInteraction() override;
    bool companionFeaturesUnlocked() const override;
    void presentRegistrationGate(const QString& message, bool revealMenu,
                                 bool dismissDesktopControls) override;
    bool interruptReminderSleepIfNeeded(bool wakeIfReady) override;
    std::optional<QString> stateUserKey() const override;
    QString companionConversationSystemPrompt() const override;
    std::optional<QString> activeProgressionCompanionID() const override;
    bool overlayShouldBeVisible() const override;
    QCoro::Task<std::optional<ScreenContextPayload>> captureScreenContextIfNeeded(QString message) override;
    QSet<QString> allowedComposioToolNames() const override { return {}; }
    std::optional<QString> seededChatPrompt() const override { return std::nullopt; }
    QString toolProgressLabel(const QString& toolName) const override { return toolName; }
    QString toolCompletedLabel(const QString& toolName) const override { return toolName; }
    QString toolFailedLabel(const QString& toolName) const override { return toolName; }

private:
    Parts m_parts;
    ScreenContextCapture* m_screen = nullptr;
};

// What a sent message counts for: the analytics event; the rest belongs to later subsystems.
class ChatTurnEngagementBridge final : public ChatTurnEngagement
{
public:
    explicit ChatTurnEngagementBridge(PostHogAnalyticsService* analytics) : m_analytics(analytics) {}

    void noteUserText(const QString&) override {}
    void applyChatNamingDetection(const QString&) override {}
    void applyChatQuestContentDetection(const QString&, const QDateTime&) override {}
    void applyMeaningfulChatCare(const QDateTime&) override {}
    void recordCompanionMessageMission(const QDateTime&) override {}
    void captureMessageSent(const QString& companionID, int messageLength) override;
    // The note of the day on request (unset: never shown).
    void setMotivationalNote(std::function<bool(const QString&)> present)
    {
        m_motivationalNote = std::move(present);
    }
    bool presentMotivationalNoteIfRequested(const QString& message) override
    {
        return m_motivationalNote && m_motivationalNote(message);
    }
    bool questKnockCanPresentToday() const override { return false; }
    void noteQuestKnockInteraction() override {}

private:
    PostHogAnalyticsService* m_analytics;
    std::function<bool(const QString&)> m_motivationalNote;
};

} // namespace plumora
