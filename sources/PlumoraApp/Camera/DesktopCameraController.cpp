#include "PlumoraApp/Camera/DesktopCameraController.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Behavior/CompanionContextHeuristics.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopVideoCapture.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenCaptureShareableContentCache.h"

namespace plumora {

DesktopCameraController::DesktopCameraController(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts)), m_trim(m_parts.platform.trim)
{
    for (const auto changed : {&DesktopCameraController::desktopCameraCapturePresentedChanged,
                               &DesktopCameraController::desktopCameraCaptureChromeSuppressedChanged,
                               &DesktopCameraController::desktopCameraRecordingChanged,
                               &DesktopCameraController::desktopCameraReviewChanged,
                               &DesktopCameraController::desktopCameraFlashOpacityChanged})
        connect(this, changed, this, &DesktopCameraController::publishCameraFacts);
    // The framing and review overlays end themselves when a fullscreen window or a meeting
    // comes to the front; the check runs on every new snapshot while the camera shows.
    connect(&m_parts.context, &DesktopContextMonitor::latestBrowserAwarenessRawSnapshotChanged, this, [this] {
        if (!m_capturePresented && !m_review)
            return;
        startTask(m_parts.clock, this, QStringLiteral("camera context check"),
                  [this](TaskContext) -> QCoro::Task<> {
                      co_await handleDesktopCameraContextInterruptionIfNeeded();
                  });
    });
    // The companion going into the notch, or browser awareness starting to hide it, ends what the
    // camera shows; the values the camera opened with never do.
    m_placementSeen = m_parts.scene.state().activePlacement;
    connect(&m_parts.scene, &CompanionSceneModel::stateChanged, this, [this] {
        const CompanionPlacement placement = m_parts.scene.state().activePlacement;
        if (std::exchange(m_placementSeen, placement) == placement ||
            placement == CompanionPlacement::desktop)
            return;
        endCameraForLostDesktop(DesktopCameraRecordingStopReason::companionLeftDesktop);
    });
    m_suppressionSeen = m_parts.context.browserAwarenessSuppressionIndicatorVisible();
    const auto followSuppression = [this] {
        const bool visible = m_parts.context.browserAwarenessSuppressionIndicatorVisible();
        if (std::exchange(m_suppressionSeen, visible) == visible || !visible)
            return;
        endCameraForLostDesktop(DesktopCameraRecordingStopReason::captureBlocked);
    };
    connect(&m_parts.context, &DesktopContextMonitor::browserAwarenessOutcomeChanged, this,
            followSuppression);
    connect(&m_parts.scene, &CompanionSceneModel::selectedPackChanged, this, followSuppression);
}

DesktopCameraController::~DesktopCameraController() = default;

void DesktopCameraController::endCameraForLostDesktop(DesktopCameraRecordingStopReason reason)
{
    if (m_recording) {
        startTask(m_parts.clock, this, QStringLiteral("camera recording stop"),
                  [this, reason](TaskContext) -> QCoro::Task<> {
                      co_await stopDesktopCameraRecording(reason, true);
                  });
        return;
    }
    if (m_capturePresented) {
        closeDesktopCameraCapture(true);
        return;
    }
    if (!m_review)
        return;
    // A trim being saved keeps its review open.
    if (m_trim.exportPending()) {
        setStatus(QStringLiteral("Wait for the trim to finish saving"));
        focusOverlay();
        return;
    }
    finishDesktopCameraReview(true);
}

// --- Observed state: each setter notifies only on a change.

void DesktopCameraController::setCapturePresented(bool value)
{
    if (std::exchange(m_capturePresented, value) != value)
        Q_EMIT desktopCameraCapturePresentedChanged();
}

void DesktopCameraController::setCaptureMode(DesktopCameraCaptureMode value)
{
    if (std::exchange(m_captureMode, value) != value)
        Q_EMIT desktopCameraCaptureModeChanged();
}

void DesktopCameraController::setCaptureArea(DesktopCameraCaptureArea value)
{
    if (std::exchange(m_captureArea, value) != value)
        Q_EMIT desktopCameraCaptureAreaChanged();
}

void DesktopCameraController::setCropOffset(QSizeF value)
{
    if (std::exchange(m_cropOffset, value) != value)
        Q_EMIT desktopCameraCropOffsetChanged();
}

void DesktopCameraController::setCropSize(QSizeF value)
{
    if (std::exchange(m_cropSize, value) != value)
        Q_EMIT desktopCameraCropSizeChanged();
}

void DesktopCameraController::setChromeSuppressed(bool value)
{
    if (std::exchange(m_chromeSuppressed, value) != value)
        Q_EMIT desktopCameraCaptureChromeSuppressedChanged();
}

void DesktopCameraController::setRecording(std::optional<DesktopCameraRecordingState> value)
{
    if (m_recording == value)
        return;
    m_recording = std::move(value);
    Q_EMIT desktopCameraRecordingChanged();
}

void DesktopCameraController::setRecordingStopPending(bool value)
{
    if (std::exchange(m_recordingStopPending, value) != value)
        Q_EMIT desktopCameraRecordingStopPendingChanged();
}

void DesktopCameraController::setReview(std::optional<DesktopCapturedMediaReview> value)
{
    if (m_review == value)
        return;
    m_review = std::move(value);
    Q_EMIT desktopCameraReviewChanged();
}

void DesktopCameraController::setFlashOpacity(double value)
{
    if (std::exchange(m_flashOpacity, value) != value)
        Q_EMIT desktopCameraFlashOpacityChanged();
}

void DesktopCameraController::publishCameraFacts()
{
    DesktopStageFacts facts = m_parts.stageState.facts();
    facts.cameraCapturePresented = m_capturePresented;
    facts.cameraChromeSuppressed = m_chromeSuppressed;
    facts.cameraReviewPresent = m_review.has_value();
    facts.cameraRecordingPresent = m_recording.has_value();
    facts.cameraFlashOpacity = m_flashOpacity;
    m_parts.stageState.setFacts(facts);
    m_parts.nook.setCameraChromeSuppressed(m_chromeSuppressed);
    m_parts.overlay.setDesktopCameraOverlayState(m_capturePresented, m_review.has_value(),
                                                 m_recording.has_value());
    m_parts.stage.overlayHost().syncOverlayInteractionMode();
}

// --- Shared steps

void DesktopCameraController::setStatus(const QString& message)
{
    m_parts.status.setStatusMessage(message);
}

void DesktopCameraController::holdInteractionFor(double seconds)
{
    m_parts.stage.setDesktopInteractionHoldUntil(m_parts.clock.now().addMSecs(qint64(seconds * 1000)));
}

void DesktopCameraController::focusOverlay()
{
    m_parts.stage.overlayHost().focusOverlayForDesktopInteraction();
}

bool DesktopCameraController::companionOnDesktop() const
{
    return m_parts.scene.state().activePlacement == CompanionPlacement::desktop;
}

bool DesktopCameraController::captureAllowedHere() const
{
    return m_parts.context.browserAwarenessOutcome().isAllow();
}

void DesktopCameraController::restoreIdlePoseIfFree()
{
    if (m_parts.chat.desktopConversationPending() || m_parts.speech.desktopIsListening() ||
        m_parts.scene.state().queuedReminder || m_parts.stage.desktopIsDragging() ||
        m_parts.stage.desktopIsAirborne())
        return;
    m_parts.locomotion.restoreDesktopIdlePose(/*clearPresence=*/false, /*preferFullBody=*/false);
}

void DesktopCameraController::cancelRecordingTasks()
{
    m_followTask.cancel();
    m_followTask = {};
    m_autoStopTask.cancel();
    m_autoStopTask = {};
}

std::optional<ScreenInfo> DesktopCameraController::desktopCameraScreen() const
{
    const ScreenProvider& screens = m_parts.platform.screens;
    if (const auto& display = m_parts.stage.desktopCurrentDisplay()) {
        if (auto screen = screens.screenNamed(*display))
            return screen;
    }
    if (auto screen = screens.builtInScreen())
        return screen;
    if (auto screen = screens.mainScreen())
        return screen;
    const QList<ScreenInfo> all = screens.screens();
    return all.isEmpty() ? std::nullopt : std::optional(all.first());
}

// --- Capture control

void DesktopCameraController::openDesktopCameraCapture()
{
    if (!m_parts.guard.requireVisibleCompanionInteraction())
        return;
    if (!companionOnDesktop())
        return;
    if (!m_parts.access.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(
            std::optional<QString>(QStringLiteral("Create an account to capture and share Fablewisp media.")),
            /*revealMenu=*/true, /*dismissDesktopControls=*/true);
        return;
    }
    if (m_parts.placement.interruptReminderSleepIfNeeded(false))
        return;
    // A recording, its stop or a trim save still runs: dropping it here would leave a capture
    // nobody owns, so the camera only comes to the front.
    if (m_recordingSession || m_recording || m_recordingStopPending || m_trim.exportPending()) {
        focusOverlay();
        return;
    }
    m_parts.interaction.dismissDesktopActionMenu(false);
    m_parts.locomotion.holdDesktopPosition();

    cancelRecordingTasks();
    m_recordingSession.reset();
    setRecording(std::nullopt);
    setRecordingStopPending(false);
    setReview(std::nullopt);
    m_trim.clear();
    setCaptureMode(DesktopCameraCaptureMode::photo);
    setCaptureArea(DesktopCameraCaptureArea::smartCrop);
    setCropOffset({0, 0});
    setCropSize({360, 360});
    setChromeSuppressed(false);

    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    setStatus(QStringLiteral("Frame your shot"));
    holdInteractionFor(workingHoldSeconds);
    setCapturePresented(true);

    // After the click that opened it has been handled, and only while the framing still shows.
    m_parts.clock.schedule(Duration::zero(), [self = QPointer(this)] {
        if (!self || !self->m_capturePresented)
            return;
        self->m_parts.platform.captureContent.prewarmIfPossible(self->m_parts.platform.permissions);
        self->focusOverlay();
    });
}

void DesktopCameraController::setDesktopCameraCaptureMode(DesktopCameraCaptureMode mode)
{
    setCaptureMode(mode);
    setRecordingStopPending(false);
    if (mode == DesktopCameraCaptureMode::photo) {
        if (m_captureArea == DesktopCameraCaptureArea::trackCompanion)
            setCaptureArea(DesktopCameraCaptureArea::smartCrop);
        setStatus(QStringLiteral("Frame your shot"));
    } else {
        setStatus(QStringLiteral("Choose Full Screen, Crop, or Track. Record when ready."));
    }
    holdInteractionFor(workingHoldSeconds);
}

void DesktopCameraController::setDesktopCameraCaptureArea(DesktopCameraCaptureArea area)
{
    if (!DesktopCameraValues::isAvailable(area, m_captureMode))
        return;
    setCaptureArea(area);
    setRecordingStopPending(false);
    if (area == DesktopCameraCaptureArea::smartCrop) {
        setCropOffset({0, 0});
        setCropSize({360, 360});
    }
    holdInteractionFor(workingHoldSeconds);
}

QCoro::Task<> DesktopCameraController::triggerDesktopCameraCapture(TaskContext context, QRectF stageViewport,
                                                                   QRectF companionFrameInStage)
{
    setRecordingStopPending(false);
    if (m_captureMode == DesktopCameraCaptureMode::video) {
        co_await startDesktopCameraRecording(context, stageViewport, companionFrameInStage);
        co_return;
    }
    switch (m_captureArea) {
    case DesktopCameraCaptureArea::fullScreen:
        co_await captureDesktopPhoto(context, std::nullopt, /*reopenOverlayOnFailure=*/true);
        break;
    case DesktopCameraCaptureArea::smartCrop: {
        const std::optional<ScreenInfo> screen = desktopCameraScreen();
        if (!screen) {
            setStatus(QStringLiteral("Fablewisp couldn't find the active display"));
            focusOverlay();
            break;
        }
        co_await captureDesktopPhoto(
            context, desktopCameraCropRectInScreenPoints(*screen, stageViewport, companionFrameInStage),
            true);
        break;
    }
    case DesktopCameraCaptureArea::trackCompanion:
        setStatus(QStringLiteral("Tracking video capture is next"));
        break;
    }
}

void DesktopCameraController::closeDesktopCameraCapture(bool requestFocus)
{
    if (!m_capturePresented)
        return;
    if (m_recording) {
        setStatus(QStringLiteral("Stop recording before closing"));
        focusOverlay();
        return;
    }
    setCapturePresented(false);
    setChromeSuppressed(false);
    setRecordingStopPending(false);
    holdInteractionFor(releasedHoldSeconds);
    restoreIdlePoseIfFree();
    if (requestFocus)
        focusOverlay();
}

QCoro::Task<> DesktopCameraController::handleDesktopCameraContextInterruptionIfNeeded()
{
    using Reason = DesktopCameraRecordingStopReason;
    if (desktopCameraShouldInterruptForFullscreen())
        co_await handleDesktopCameraHardInterruption(
            Reason::fullscreenTakeover, QStringLiteral("Camera closed when a fullscreen window took over"),
            QStringLiteral("Camera review closed when a fullscreen window took over"));
    else if (desktopCameraShouldInterruptForMeeting())
        co_await handleDesktopCameraHardInterruption(Reason::meeting,
                                                     QStringLiteral("Camera closed for the meeting"),
                                                     QStringLiteral("Camera review closed for the meeting"));
}

std::optional<ContextSnapshot> DesktopCameraController::interruptingSnapshot() const
{
    if (!m_capturePresented && !m_review)
        return std::nullopt;
    const std::optional<ContextSnapshot>& snapshot = m_parts.context.latestBrowserAwarenessRawSnapshot();
    if (!snapshot || desktopCameraShouldIgnoreContextInterruption(*snapshot))
        return std::nullopt;
    return snapshot;
}

bool DesktopCameraController::desktopCameraShouldInterruptForFullscreen() const
{
    const std::optional<ContextSnapshot> snapshot = interruptingSnapshot();
    if (!snapshot || !snapshot->frontmostWindowFrame)
        return false;
    const std::optional<ScreenInfo> screen = desktopCameraScreen();
    if (!screen)
        return false;
    const QRectF window = snapshot->frontmostWindowFrame->toRectF();
    if (window.intersected(screen->frame).isEmpty())
        return false;
    return CompanionContextHeuristics::isFullscreenLike(window, screen->visibleFrame);
}

bool DesktopCameraController::desktopCameraShouldInterruptForMeeting() const
{
    const std::optional<ContextSnapshot> snapshot = interruptingSnapshot();
    return snapshot && CompanionContextHeuristics::category(*snapshot) == CompanionContextCategory::meeting;
}

bool DesktopCameraController::desktopCameraShouldIgnoreContextInterruption(
    const ContextSnapshot& snapshot) const
{
    return CompanionContextHeuristics::isOwnProgram(snapshot, m_parts.ownApplicationID);
}

QCoro::Task<>
DesktopCameraController::handleDesktopCameraHardInterruption(DesktopCameraRecordingStopReason recordingReason,
                                                             QString selectionStatusMessage,
                                                             QString reviewStatusMessage)
{
    if (!m_recording && !m_recordingSession) {
        if (m_capturePresented) {
            closeDesktopCameraCapture(false);
            setStatus(selectionStatusMessage);
        } else if (m_review && m_trim.exportPending()) {
            m_trim.dismissReviewAfterSave(reviewStatusMessage);
        } else if (m_review) {
            finishDesktopCameraReview(false);
            setStatus(reviewStatusMessage);
        }
        co_return;
    }
    QPointer self(this);
    co_await stopDesktopCameraRecording(recordingReason, /*requestFocus=*/false);
    if (!self)
        co_return;
    // The recorded file stays in the save folder either way.
    if (!m_review) {
        if (m_capturePresented) {
            closeDesktopCameraCapture(false);
            setStatus(selectionStatusMessage);
        }
    } else if (m_trim.exportPending()) {
        m_trim.dismissReviewAfterSave(reviewStatusMessage);
    } else {
        finishDesktopCameraReview(false);
        setStatus(reviewStatusMessage);
    }
}

void DesktopCameraController::storeDesktopCameraCropFrame(const QRectF& frame, const QPointF& companionCentre)
{
    setCropOffset(DesktopCameraCropGeometry::storedOffset(frame, companionCentre));
    setCropSize(frame.size());
}

} // namespace plumora
