#pragma once

#include "PlumoraApp/Chat/DesktopChatComposerPorts.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognitionControlling.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/SpeechCaptureFocusSurface.h"
#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"

#include <QObject>
#include <QString>

#include <cstdint>

namespace plumora {

class AccessModel;
class AccountModel;
class AppSettingsController;
class AppSettingsModel;
class AppStatusModel;
class DesktopInteractionGuard;
class PlacementModel;
class CompanionAnimationResolution;
class CompanionConversationBeats;
class CompanionDesktopActivityQueries;
class CompanionPlaybackModel;
class DesktopAutonomyController;
class DesktopChatModel;
class DesktopChatTurnController;
class DesktopStageModel;
class PlumoraDiagnosticsStore;

// Dictation into the composer, or the capture that serves as a voice session.
enum class SpeechCapturePresentation { composer, voiceSession };

// Hands-free speech input for the desktop chat ("continuous listening"): while the mode is on
// the recognizer listens, its partial transcripts replace the composer's draft, and the draft is
// sent by itself 1.5 s after the last partial or when the recognizer ends its session; after each
// turn the chat starts listening again. A later start, or switching the mode off, makes every
// earlier start and every callback of an earlier capture harmless (the listening generation).
// The application going inactive pauses composer dictation and its return resumes it. Main thread.
class DesktopSpeechInput final : public QObject,
                                 public ChatTurnListening,
                                 public DesktopChatComposerSpeechInput
{
    Q_OBJECT

public:
    static constexpr double prerollSeconds = 0.15;
    static constexpr double autoSubmitSeconds = 1.5;
    static constexpr double permissionHoldSeconds = 6;
    static constexpr auto bailMessage = "start_speech_listening_bail";

    struct Parts
    {
        Clock& clock;
        // The chat turn a recognised message is sent to, and whose parts the start reaches.
        DesktopChatTurnController& turn;
        // Listening's gates, as a typed message's.
        DesktopInteractionGuard& guard;
        AccessModel& access;
        AccountModel& account;
        PlacementModel& placement;
        SpeechCaptureSession& capture;
        DesktopChatModel& chat;
        DesktopStageModel& stage;
        AppStatusModel& status;
        // The listening pose: the resting hold, the listening beat, else the listening clip.
        DesktopAutonomyController& autonomy;
        CompanionConversationBeats& conversation;
        CompanionDesktopActivityQueries& activities;
        CompanionAnimationResolution& resolution;
        CompanionPlaybackModel& playback;
        // Null: listening never starts (the start fails as a recognizer that cannot start).
        CompanionSpeechRecognitionControlling* recognizer = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        // Null: the permissions count as granted and no settings page is spotlit.
        PrivacyPermissions* permissions = nullptr;
        AppSettingsController* settings = nullptr;
        AppSettingsModel* settingsModel = nullptr;
    };

    explicit DesktopSpeechInput(Parts parts, QObject* parent = nullptr);
    ~DesktopSpeechInput() override;

    QCoro::Task<> toggleSpeechInput(SpeechCaptureFocusSurface focusSurface,
                                    SpeechCapturePresentation presentation);
    // The composer's voice button: on the overlay, presented in the composer.
    QCoro::Task<> toggleComposerSpeechInput() override;
    // Runs the start's checks and returns once the rest (preroll, permissions, the recognizer)
    // is under way on a task of its own.
    QCoro::Task<> startSpeechListening(SpeechCaptureFocusSurface focusSurface) override;
    QCoro::Task<> suspendSpeechCaptureForInactiveAppIfNeeded();
    QCoro::Task<> resumeSpeechCaptureAfterAppBecomesActiveIfNeeded();

    bool desktopSpeechCapturePaused() const override { return m_paused; }
    // A start is under way (between its first checks and listening, or its giving up).
    bool desktopSpeechListeningArming() const { return m_armingStarts > 0; }

    // The capture's end, as the capture session signals it: its bubble is the stage's, and a
    // voice session's capture goes off.
    void setDesktopPresenceMessage(const QString& message);
    void endVoiceSessionCapture();

private:
    QCoro::Task<> enableContinuousSpeechInput(SpeechCaptureFocusSurface focusSurface,
                                              SpeechCapturePresentation presentation);
    QCoro::Task<> runStart(TaskContext context, std::uint64_t token, SpeechCaptureFocusSurface focusSurface);
    void endArming();
    bool tokenIsCurrent(std::uint64_t token) const;
    void onPartial(std::uint64_t token, const QString& text);
    void onAudioLevel(std::uint64_t token, double level);
    void onSessionEnded(std::uint64_t token, SpeechCaptureFocusSurface surface);
    void resetSpeechAutoSubmitTimer();
    void recordSpeechListeningBail(const QString& reason);
    bool requireVisibleCompanionInteraction();
    // The capture's surface comes forward: the overlay takes the keyboard (the menu's chat field
    // comes forward with the panel the user is already looking at).
    void bringSpeechSurfaceForward(SpeechCaptureFocusSurface surface);
    // Speech recognition, then the microphone (not asked after a refusal). Never throws.
    QCoro::Task<CompanionSpeechPermissionResult> requestSpeechCapturePermissions();
    void refreshPermissionStatuses();
    void showListeningPose();

    Parts m_parts;
    bool m_paused = false;
    int m_armingStarts = 0;
};

} // namespace plumora
