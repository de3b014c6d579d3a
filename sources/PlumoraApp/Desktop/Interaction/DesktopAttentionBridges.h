#pragma once

#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionTracker.h"
#include "PlumoraApp/Desktop/Interaction/DesktopSpeechInput.h"

namespace plumora {

class AppSettingsController;
class AppSettingsModel;
class CompanionAnimationResolution;
class CompanionConversationBeats;
class CompanionDesktopActivityQueries;
class CompanionPlaybackModel;
class DesktopAutonomyController;
class DesktopChatComposerModel;
class DesktopStageModel;
class PrivacyPermissions;
class SpeechCaptureSession;
class DesktopChatPasteEventMonitor;
class DesktopInteractionController;
class DesktopOrbitalPatting;

// The cursor tracker's samples: petting first, then the interaction controller's gaze.
class DesktopCursorSamplesBridge final : public DesktopCursorAttentionReceivers
{
public:
    DesktopCursorSamplesBridge(DesktopOrbitalPatting& patting, DesktopInteractionController& interaction)
        : m_patting(patting), m_interaction(interaction)
    {
    }

    void updateDesktopOrbitalPatting(std::optional<QPointF> stagePoint, QSizeF stageSize,
                                     QSizeF avatarSize) override;
    void updateDesktopCursorAttention(std::optional<QPointF> stagePoint, QSizeF stageSize,
                                      QSizeF avatarSize) override;

private:
    DesktopOrbitalPatting& m_patting;
    DesktopInteractionController& m_interaction;
};

// Speech input's surroundings: the overlay's focus, the permissions, the settings spotlight and
// the listening pose. Missions have no owner yet: a listening start counts for none.
class DesktopSpeechInputBridge final : public DesktopSpeechInputHost
{
public:
    struct Parts
    {
        DesktopStageModel& stage;
        CompanionConversationBeats& conversation;
        CompanionAnimationResolution& resolution;
        CompanionPlaybackModel& playback;
        CompanionDesktopActivityQueries& activities;
        DesktopAutonomyController& autonomy;
        // May be null.
        AppSettingsController* settings = nullptr;
        AppSettingsModel* settingsModel = nullptr;
        PrivacyPermissions* permissions = nullptr;
    };
    explicit DesktopSpeechInputBridge(Parts parts) : m_parts(parts) {}

    void bringSpeechSurfaceForward(SpeechCaptureFocusSurface surface) override;
    QCoro::Task<CompanionSpeechPermissionResult> requestSpeechCapturePermissions() override;
    void highlightPermissionSetup(PlumoraPrivacyPermission permission) override;
    void refreshPermissionStatuses() override;
    void showListeningPose() override;
    void recordVoiceListeningStarted() override {}

private:
    Parts m_parts;
};

// The composer's voice state follows the speech capture.
void wireDesktopChatComposerSpeech(DesktopChatComposerModel& composer, const SpeechCaptureSession& capture);

// The paste shortcut goes to the composer's clipboard intake while the composer is open.
void wireDesktopChatPasteMonitor(DesktopChatPasteEventMonitor& monitor, DesktopChatComposerModel& composer);

} // namespace plumora
