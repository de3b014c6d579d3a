#include "PlumoraApp/Desktop/Interaction/DesktopAttentionBridges.h"

#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatPasteEventMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPatting.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"

namespace plumora {

void DesktopCursorSamplesBridge::updateDesktopOrbitalPatting(std::optional<QPointF> stagePoint,
                                                             QSizeF stageSize, QSizeF avatarSize)
{
    m_patting.updateDesktopOrbitalPatting(stagePoint, stageSize, avatarSize);
}

void DesktopCursorSamplesBridge::updateDesktopCursorAttention(std::optional<QPointF> stagePoint,
                                                              QSizeF stageSize, QSizeF avatarSize)
{
    m_interaction.updateDesktopCursorAttention(stagePoint, stageSize, avatarSize);
}

void DesktopSpeechInputBridge::bringSpeechSurfaceForward(SpeechCaptureFocusSurface surface)
{
    // The menu's chat field comes forward with the panel the user is already looking at.
    if (surface == SpeechCaptureFocusSurface::overlay)
        if (OverlayHost* overlay = m_parts.stage.neighbours().overlay)
            overlay->focusOverlayForDesktopInteraction();
}

QCoro::Task<CompanionSpeechPermissionResult> DesktopSpeechInputBridge::requestSpeechCapturePermissions()
{
    PrivacyPermissions* permissions = m_parts.permissions;
    if (!permissions)
        co_return CompanionSpeechPermissionResult::granted;
    if (!co_await permissions->requestAccess(PlumoraPrivacyPermission::speechRecognition, true))
        co_return CompanionSpeechPermissionResult::speechRecognitionDenied;
    if (!co_await permissions->requestAccess(PlumoraPrivacyPermission::microphone, true))
        co_return CompanionSpeechPermissionResult::microphoneDenied;
    co_return CompanionSpeechPermissionResult::granted;
}

void DesktopSpeechInputBridge::highlightPermissionSetup(PlumoraPrivacyPermission permission)
{
    if (m_parts.settings)
        m_parts.settings->highlightPermissionSetup(permission, true);
}

void DesktopSpeechInputBridge::refreshPermissionStatuses()
{
    if (m_parts.settingsModel && m_parts.permissions)
        m_parts.settingsModel->setPermissionStatuses(m_parts.permissions->statuses());
}

void DesktopSpeechInputBridge::showListeningPose()
{
    m_parts.autonomy.holdDesktopRestingPoseForConversationIfNeeded();
    if (m_parts.conversation.startConversationOverlayBeat(CompanionConversationState::listening,
                                                          std::nullopt))
        return;
    if (m_parts.activities.currentDesktopBaseIsPhasedActivityWindDown() ||
        m_parts.autonomy.creatorActivitySequenceID())
        return;
    m_parts.playback.applyCompanionPlayback(m_parts.resolution.listeningPlayback(), true);
}

void wireDesktopChatComposerSpeech(DesktopChatComposerModel& composer, const SpeechCaptureSession& capture)
{
    const auto refresh = [&composer] { composer.refresh(); };
    QObject::connect(&capture, &SpeechCaptureSession::desktopIsListeningChanged, &composer, refresh);
    QObject::connect(&capture, &SpeechCaptureSession::desktopSpeechInputLevelChanged, &composer, refresh);
    QObject::connect(&capture, &SpeechCaptureSession::desktopContinuousListeningChanged, &composer, refresh);
}

void wireDesktopChatPasteMonitor(DesktopChatPasteEventMonitor& monitor, DesktopChatComposerModel& composer)
{
    monitor.setOnPasteAttachments([&composer] { return composer.pasteClipboardAttachments(); });
    monitor.setEnabled(composer.expanded());
    QObject::connect(&composer, &DesktopChatComposerModel::expandedChanged, &monitor,
                     [&monitor, &composer] { monitor.setEnabled(composer.expanded()); });
    monitor.install();
}

} // namespace plumora
