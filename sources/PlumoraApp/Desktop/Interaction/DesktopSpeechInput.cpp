#include "PlumoraApp/Desktop/Interaction/DesktopSpeechInput.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Speech/CompanionReplySpeaker.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QPointer>

#include <cmath>

namespace plumora {

namespace {

QString trimmedSpeechDraft(const QString& text)
{
    return text.trimmed();
}

bool speechTextHasContent(const QString& text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return true;
    return false;
}

QString permissionBailName(CompanionSpeechPermissionResult result)
{
    return result == CompanionSpeechPermissionResult::speechRecognitionDenied
               ? QStringLiteral("permission_speechRecognitionDenied")
               : QStringLiteral("permission_microphoneDenied");
}

} // namespace

DesktopSpeechInput::DesktopSpeechInput(Parts parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    // Switching hands-free listening off ends a pause too.
    connect(&m_parts.capture, &SpeechCaptureSession::desktopContinuousListeningChanged, this, [this] {
        if (!m_parts.capture.desktopContinuousListening())
            m_paused = false;
    });
}

DesktopSpeechInput::~DesktopSpeechInput() = default;

bool DesktopSpeechInput::requireVisibleCompanionInteraction()
{
    return m_parts.guard.requireVisibleCompanionInteraction();
}

void DesktopSpeechInput::recordSpeechListeningBail(const QString& reason)
{
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("voice_diag"),
                                    QLatin1String(bailMessage),
                                    DiagnosticsMetadata{{QStringLiteral("reason"), reason}});
}

QCoro::Task<> DesktopSpeechInput::toggleComposerSpeechInput()
{
    co_await toggleSpeechInput(SpeechCaptureFocusSurface::overlay, SpeechCapturePresentation::composer);
}

QCoro::Task<> DesktopSpeechInput::toggleSpeechInput(SpeechCaptureFocusSurface focusSurface,
                                                    SpeechCapturePresentation presentation)
{
    if (!requireVisibleCompanionInteraction())
        co_return;
    SpeechCaptureSession& capture = m_parts.capture;
    if (!capture.desktopContinuousListening()) {
        co_await enableContinuousSpeechInput(focusSurface, presentation);
        co_return;
    }
    capture.disableContinuousSpeechListening();
    if (capture.desktopIsListening())
        co_await capture.stopSpeechCapture(true, true);
}

QCoro::Task<> DesktopSpeechInput::enableContinuousSpeechInput(SpeechCaptureFocusSurface focusSurface,
                                                              SpeechCapturePresentation presentation)
{
    if (!requireVisibleCompanionInteraction())
        co_return;
    SpeechCaptureSession& capture = m_parts.capture;
    if (capture.desktopContinuousListening()) {
        if (capture.desktopIsListening() || m_paused)
            co_return;
        co_await startSpeechListening(focusSurface);
        co_return;
    }
    if (!m_parts.access.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(QStringLiteral("Create an account to use voice chat with ") +
                                                    m_parts.turn.companionName() + QStringLiteral("."),
                                                true, false);
        co_return;
    }
    if (m_parts.placement.interruptReminderSleepIfNeeded(false))
        co_return;
    capture.setDesktopContinuousListening(true);
    m_paused = false;
    m_parts.turn.setVoiceSessionCapture(presentation == SpeechCapturePresentation::composer
                                            ? VoiceSessionCapture::off
                                            : VoiceSessionCapture::connecting);
    capture.setSuspendedSpeechCaptureFocusSurface(std::nullopt);
    co_await startSpeechListening(focusSurface);
}

QCoro::Task<> DesktopSpeechInput::startSpeechListening(SpeechCaptureFocusSurface focusSurface)
{
    if (!requireVisibleCompanionInteraction()) {
        recordSpeechListeningBail(QStringLiteral("companion_not_visible"));
        m_parts.capture.disableContinuousSpeechListening();
        co_return;
    }
    if (m_paused) {
        recordSpeechListeningBail(QStringLiteral("capture_paused"));
        co_return;
    }
    if (m_parts.capture.desktopIsListening()) {
        recordSpeechListeningBail(QStringLiteral("already_listening"));
        co_return;
    }
    ++m_armingStarts;
    const std::uint64_t token = m_parts.capture.beginSpeechListeningRequest();
    m_parts.turn.autonomy().suspendNotchPresenceIfNeeded();
    m_parts.turn.speaker().stopCompanionSpeechPlayback(true);
    if (m_parts.turn.voiceSessionCapture() == VoiceSessionCapture::off)
        bringSpeechSurfaceForward(focusSurface);
    // Each start runs on its own task, so an earlier one still finds out that a later one won.
    startTask(m_parts.clock, this, QStringLiteral("speech.start"),
              [this, token, focusSurface](TaskContext context) -> QCoro::Task<> {
                  co_await runStart(context, token, focusSurface);
              });
}

void DesktopSpeechInput::endArming()
{
    if (m_armingStarts > 0)
        --m_armingStarts;
}

bool DesktopSpeechInput::tokenIsCurrent(std::uint64_t token) const
{
    return m_parts.capture.isCurrentListeningRequest(token);
}

QCoro::Task<> DesktopSpeechInput::runStart(TaskContext context, std::uint64_t token,
                                           SpeechCaptureFocusSurface focusSurface)
{
    SpeechCaptureSession& capture = m_parts.capture;
    if (co_await context.sleepTolerant(seconds(prerollSeconds))) {
        recordSpeechListeningBail(QStringLiteral("preroll_cancelled"));
        endArming();
        co_return;
    }
    if (!tokenIsCurrent(token) || !capture.desktopContinuousListening()) {
        recordSpeechListeningBail(QStringLiteral("superseded_after_preroll"));
        endArming();
        co_return;
    }
    QPointer<DesktopSpeechInput> self(this);
    const CompanionSpeechPermissionResult permission = co_await requestSpeechCapturePermissions();
    if (!self)
        co_return;
    if (!tokenIsCurrent(token) || !capture.desktopContinuousListening()) {
        recordSpeechListeningBail(QStringLiteral("superseded_after_permission"));
        endArming();
        co_return;
    }
    if (permission != CompanionSpeechPermissionResult::granted) {
        recordSpeechListeningBail(permissionBailName(permission));
        const bool speech = permission == CompanionSpeechPermissionResult::speechRecognitionDenied;
        m_parts.status.setStatusMessage(speech ? QStringLiteral("Fablewisp needs Speech Recognition access")
                                               : QStringLiteral("Fablewisp needs Microphone access"));
        m_parts.stage.setDesktopPresenceMessage(
            speech ? QStringLiteral("Open Settings in Fablewisp and grant Speech Recognition.")
                   : QStringLiteral("Open Settings in Fablewisp and grant Microphone."));
        if (m_parts.settings)
            m_parts.settings->highlightPermissionSetup(speech ? PlumoraPrivacyPermission::speechRecognition
                                                              : PlumoraPrivacyPermission::microphone,
                                                       true);
        capture.disableContinuousSpeechListening();
        m_parts.stage.setDesktopInteractionHoldUntil(
            m_parts.clock.now().addMSecs(qint64(std::llround(permissionHoldSeconds * 1000))));
        capture.requestChatFocus(focusSurface);
        endArming();
        co_return;
    }

    refreshPermissionStatuses();
    std::optional<QString> failure;
    if (!m_parts.recognizer) {
        failure = CompanionSpeechRecognizerError(CompanionSpeechRecognizerError::Kind::recognizerUnavailable)
                      .description();
    } else {
        try {
            m_parts.recognizer->startListening(
                [self, token](const QString& text) {
                    if (self)
                        self->onPartial(token, text);
                },
                [self, token](double level) {
                    // From the capture thread: the level goes to the main thread.
                    QMetaObject::invokeMethod(
                        self.data(),
                        [self, token, level] {
                            if (self)
                                self->onAudioLevel(token, level);
                        },
                        Qt::QueuedConnection);
                },
                [self, token, focusSurface] {
                    if (self)
                        self->onSessionEnded(token, focusSurface);
                });
        } catch (const CompanionSpeechRecognizerError& error) {
            failure = error.description();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    if (failure) {
        capture.disableContinuousSpeechListening();
        capture.noteSpeechCaptureEnded();
        m_parts.status.setStatusMessage(*failure);
        m_parts.stage.setDesktopPresenceMessage(QStringLiteral("I couldn't start listening."));
        capture.requestChatFocus(focusSurface);
        endArming();
        co_return;
    }

    capture.noteSpeechCaptureStarted(focusSurface);
    capture.setSuspendedSpeechCaptureFocusSurface(std::nullopt);
    m_paused = false;
    capture.setDesktopSpeechInputLevel(0);
    resetSpeechAutoSubmitTimer();
    switch (m_parts.turn.voiceSessionCapture()) {
    case VoiceSessionCapture::off:
        m_parts.chat.setDesktopChatComposerVoiceOrigin(true);
        m_parts.chat.setDesktopChatExpanded(true);
        break;
    case VoiceSessionCapture::connecting:
        m_parts.turn.setVoiceSessionCapture(VoiceSessionCapture::live);
        break;
    case VoiceSessionCapture::live:
        break;
    }
    m_parts.stage.clearCursorAttention();
    m_parts.status.setStatusMessage(QStringLiteral("Listening…"));
    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    if (m_parts.turn.voiceSessionCapture() == VoiceSessionCapture::off)
        capture.requestChatFocus(focusSurface);
    if (!m_parts.conversation.conversationBaseIsExternallyOwned())
        showListeningPose();
    endArming();
}

void DesktopSpeechInput::onPartial(std::uint64_t token, const QString& text)
{
    if (!tokenIsCurrent(token))
        return;
    if (!m_parts.chat.desktopChatDraft().isEmpty() && !speechTextHasContent(text))
        return;
    m_parts.chat.setDesktopChatDraft(text);
    resetSpeechAutoSubmitTimer();
}

void DesktopSpeechInput::onAudioLevel(std::uint64_t token, double level)
{
    SpeechCaptureSession& capture = m_parts.capture;
    if (!tokenIsCurrent(token) || !capture.desktopIsListening() || !capture.desktopContinuousListening())
        return;
    capture.setDesktopSpeechInputLevel(level * 0.55 + capture.desktopSpeechInputLevel() * 0.45);
}

void DesktopSpeechInput::onSessionEnded(std::uint64_t token, SpeechCaptureFocusSurface surface)
{
    SpeechCaptureSession& capture = m_parts.capture;
    if (!tokenIsCurrent(token) || !capture.desktopContinuousListening())
        return;
    capture.continuousSpeechAutoSubmitTask().cancel();
    capture.noteSpeechCaptureEnded();
    const QString text = trimmedSpeechDraft(m_parts.chat.desktopChatDraft());
    startTask(m_parts.clock, this, QStringLiteral("speech.sessionEnded"),
              [this, token, text, surface](TaskContext) -> QCoro::Task<> {
                  if (!tokenIsCurrent(token) || !m_parts.capture.desktopContinuousListening())
                      co_return;
                  if (!text.isEmpty() && !m_parts.chat.desktopConversationPending())
                      co_await m_parts.turn.submitDesktopChat(text);
                  else
                      co_await startSpeechListening(surface);
              });
}

void DesktopSpeechInput::resetSpeechAutoSubmitTimer()
{
    m_parts.capture.continuousSpeechAutoSubmitTask().start([this](TaskContext context) -> QCoro::Task<> {
        co_await context.sleep(seconds(autoSubmitSeconds));
        if (!m_parts.capture.desktopContinuousListening())
            co_return;
        const QString text = trimmedSpeechDraft(m_parts.chat.desktopChatDraft());
        if (!text.isEmpty() && !m_parts.chat.desktopConversationPending())
            co_await m_parts.turn.submitDesktopChat(text);
    });
}

QCoro::Task<> DesktopSpeechInput::suspendSpeechCaptureForInactiveAppIfNeeded()
{
    SpeechCaptureSession& capture = m_parts.capture;
    if (!capture.desktopContinuousListening() ||
        m_parts.turn.voiceSessionCapture() != VoiceSessionCapture::off)
        co_return;
    m_paused = true;
    capture.setSuspendedSpeechCaptureFocusSurface(
        capture.activeSpeechCaptureFocusSurface()      ? capture.activeSpeechCaptureFocusSurface()
        : capture.suspendedSpeechCaptureFocusSurface() ? capture.suspendedSpeechCaptureFocusSurface()
                                                       : SpeechCaptureFocusSurface::overlay);
    capture.continuousSpeechAutoSubmitTask().cancel();
    if (capture.desktopIsListening())
        co_await capture.stopSpeechCapture(false, false);
    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    if (!m_parts.chat.desktopConversationPending())
        m_parts.status.setStatusMessage(QStringLiteral("Voice input paused while Fablewisp is inactive"));
}

QCoro::Task<> DesktopSpeechInput::resumeSpeechCaptureAfterAppBecomesActiveIfNeeded()
{
    SpeechCaptureSession& capture = m_parts.capture;
    if (!m_paused)
        co_return;
    if (!capture.desktopContinuousListening()) {
        m_paused = false;
        capture.setSuspendedSpeechCaptureFocusSurface(std::nullopt);
        co_return;
    }
    const SpeechCaptureFocusSurface surface = capture.suspendedSpeechCaptureFocusSurface().value_or(
        capture.activeSpeechCaptureFocusSurface().value_or(SpeechCaptureFocusSurface::overlay));
    m_paused = false;
    capture.setSuspendedSpeechCaptureFocusSurface(std::nullopt);
    if (!m_parts.chat.desktopConversationPending() && !capture.desktopIsListening())
        co_await startSpeechListening(surface);
}

void DesktopSpeechInput::bringSpeechSurfaceForward(SpeechCaptureFocusSurface surface)
{
    if (surface == SpeechCaptureFocusSurface::overlay)
        m_parts.stage.overlayHost().focusOverlayForDesktopInteraction();
}

QCoro::Task<CompanionSpeechPermissionResult> DesktopSpeechInput::requestSpeechCapturePermissions()
{
    PrivacyPermissions* permissions = m_parts.permissions;
    if (!permissions)
        co_return CompanionSpeechPermissionResult::granted;
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> askingForRecognition =
        permissions->requestAccess(PlumoraPrivacyPermission::speechRecognition, true);
    if (!co_await std::move(askingForRecognition))
        co_return CompanionSpeechPermissionResult::speechRecognitionDenied;
    QCoro::Task<bool> askingForMicrophone =
        permissions->requestAccess(PlumoraPrivacyPermission::microphone, true);
    if (!co_await std::move(askingForMicrophone))
        co_return CompanionSpeechPermissionResult::microphoneDenied;
    co_return CompanionSpeechPermissionResult::granted;
}

void DesktopSpeechInput::refreshPermissionStatuses()
{
    if (m_parts.settingsModel && m_parts.permissions)
        m_parts.settingsModel->setPermissionStatuses(m_parts.permissions->statuses());
}

void DesktopSpeechInput::showListeningPose()
{
    m_parts.autonomy.reviewedActivities().holdDesktopRestingPoseForConversationIfNeeded();
    if (m_parts.conversation.startConversationOverlayBeat(CompanionConversationState::listening,
                                                          std::nullopt))
        return;
    if (m_parts.activities.currentDesktopBaseIsPhasedActivityWindDown() ||
        m_parts.autonomy.creatorActivitySequenceID())
        return;
    m_parts.playback.applyCompanionPlayback(m_parts.resolution.listeningPlayback(), true);
}

void DesktopSpeechInput::setDesktopPresenceMessage(const QString& message)
{
    m_parts.stage.setDesktopPresenceMessage(message);
}

void DesktopSpeechInput::endVoiceSessionCapture()
{
    m_parts.turn.setVoiceSessionCapture(VoiceSessionCapture::off);
}

} // namespace plumora
