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
class ScreenContextCapture;
class SpeechCaptureSession;
class UserStateModel;

// The desktop chat turn's ports over the parts below it.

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

    // Speech input's stop side (unset: nothing listens).
    void setSpeechCapture(SpeechCaptureSession* capture) { m_capture = capture; }
    bool desktopContinuousListening() const override;
    bool desktopIsListening() const override;
    std::optional<SpeechCaptureFocusSurface> activeSpeechCaptureFocusSurface() const override;
    void disableContinuousSpeechListening() override;
    QCoro::Task<> stopSpeechCapture(bool requestFocusOnStop, bool announceCapture) override;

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
        // The screen picture for questions about the screen; none: no question takes one.
        ScreenContextCapture* screen = nullptr;
    };
    explicit ChatTurnContextBridge(Parts parts) : m_parts(parts) {}

    ScreenContextCapture* screenContext() const { return m_parts.screen; }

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

private:
    Parts m_parts;
};

} // namespace plumora
