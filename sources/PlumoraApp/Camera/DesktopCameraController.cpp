#include "PlumoraApp/Camera/DesktopCameraController.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Camera/DesktopCameraFraming.h"
#include "PlumoraApp/Camera/DesktopCameraPhoto.h"
#include "PlumoraApp/Camera/DesktopCameraRecording.h"
#include "PlumoraApp/Camera/DesktopCameraReview.h"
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
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Behavior/CompanionContextHeuristics.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenCaptureShareableContentCache.h"

#include <QPointer>

namespace plumora {

DesktopCameraController::DesktopCameraController(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{
    DesktopCameraFraming& framing = m_parts.framing;
    connect(&framing, &DesktopCameraFraming::presentedChanged, this,
            &DesktopCameraController::publishCameraFacts);
    connect(&framing, &DesktopCameraFraming::chromeSuppressedChanged, this,
            &DesktopCameraController::publishCameraFacts);
    connect(&m_parts.recording, &DesktopCameraRecording::changed, this,
            &DesktopCameraController::publishCameraFacts);
    connect(&m_parts.review, &DesktopCameraReview::changed, this,
            &DesktopCameraController::publishCameraFacts);
    connect(&m_parts.photo, &DesktopCameraPhoto::flashOpacityChanged, this,
            &DesktopCameraController::publishCameraFacts);
    // The framing and review overlays end themselves when a fullscreen window or a meeting
    // comes to the front; the check runs on every new snapshot while the camera shows.
    connect(&m_parts.context, &DesktopContextMonitor::latestBrowserAwarenessRawSnapshotChanged, this, [this] {
        if (!m_parts.framing.presented() && !m_parts.review.isOpen())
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
    if (m_parts.recording.isActive()) {
        startTask(
            m_parts.clock, this, QStringLiteral("camera recording stop"),
            [this, reason](TaskContext) -> QCoro::Task<> { co_await m_parts.recording.stop(reason, true); });
        return;
    }
    if (m_parts.framing.presented()) {
        closeDesktopCameraCapture(true);
        return;
    }
    // A trim being saved keeps its review open.
    m_parts.review.finish(true);
}

void DesktopCameraController::publishCameraFacts()
{
    const bool presented = m_parts.framing.presented();
    const bool chromeSuppressed = m_parts.framing.chromeSuppressed();
    const bool reviewOpen = m_parts.review.isOpen();
    const bool recording = m_parts.recording.isActive();
    DesktopStageFacts facts = m_parts.stageState.facts();
    facts.chromeSuppressed = chromeSuppressed;
    // The figure takes clicks again once a recording runs; the radial menu stays away meanwhile.
    facts.companionInteractionHeld = reviewOpen || (presented && !recording);
    facts.radialControlsHeld = presented || reviewOpen;
    m_parts.stageState.setFacts(facts);
    OverlayLayerSlots::RootFacts root = m_parts.overlayRoot.facts();
    root.cameraCapturePresented = presented;
    root.cameraReviewPresent = reviewOpen;
    root.cameraRecordingPresent = recording;
    m_parts.overlayRoot.setFacts(root);
    m_parts.nook.setCameraChromeSuppressed(chromeSuppressed);
    m_parts.overlay.setDesktopCameraOverlayState(presented, reviewOpen, recording);
    m_parts.stage.overlayHost().syncOverlayInteractionMode();
    Q_EMIT shownChanged();
}

bool DesktopCameraController::framingShown() const
{
    return m_parts.framing.presented() && !m_parts.framing.chromeSuppressed() &&
           !m_parts.recording.isActive();
}

bool DesktopCameraController::reviewShown() const
{
    return m_parts.review.isOpen();
}

bool DesktopCameraController::flashShown() const
{
    return m_parts.photo.flashOpacity() > 0;
}

// --- Capture control

void DesktopCameraController::openDesktopCameraCapture()
{
    if (!m_parts.guard.requireVisibleCompanionInteraction())
        return;
    DesktopCameraFraming& framing = m_parts.framing;
    if (!framing.companionOnDesktop())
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
    if (m_parts.recording.inProgress() || m_parts.review.trim().exportPending()) {
        framing.focusOverlay();
        return;
    }
    m_parts.interaction.dismissDesktopActionMenu(false);
    m_parts.locomotion.holdDesktopPosition();

    m_parts.recording.reset();
    m_parts.review.clear();
    framing.setMode(DesktopCameraCaptureMode::photo);
    framing.setArea(DesktopCameraCaptureArea::smartCrop);
    framing.resetCrop();
    framing.setChromeSuppressed(false);

    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    framing.setStatus(QStringLiteral("Frame your shot"));
    framing.holdInteractionFor(DesktopCameraFraming::workingHoldSeconds);
    framing.setPresented(true);

    // After the click that opened it has been handled, and only while the framing still shows.
    m_parts.clock.schedule(Duration::zero(), [self = QPointer(this)] {
        if (!self || !self->m_parts.framing.presented())
            return;
        self->m_parts.captureContent.prewarmIfPossible(self->m_parts.permissions);
        self->m_parts.framing.focusOverlay();
    });
}

void DesktopCameraController::setDesktopCameraCaptureMode(DesktopCameraCaptureMode mode)
{
    DesktopCameraFraming& framing = m_parts.framing;
    framing.setMode(mode);
    m_parts.recording.clearStopPending();
    if (mode == DesktopCameraCaptureMode::photo) {
        if (framing.area() == DesktopCameraCaptureArea::trackCompanion)
            framing.setArea(DesktopCameraCaptureArea::smartCrop);
        framing.setStatus(QStringLiteral("Frame your shot"));
    } else {
        framing.setStatus(QStringLiteral("Choose Full Screen, Crop, or Track. Record when ready."));
    }
    framing.holdInteractionFor(DesktopCameraFraming::workingHoldSeconds);
}

void DesktopCameraController::setDesktopCameraCaptureArea(DesktopCameraCaptureArea area)
{
    DesktopCameraFraming& framing = m_parts.framing;
    if (!DesktopCameraValues::isAvailable(area, framing.mode()))
        return;
    framing.setArea(area);
    m_parts.recording.clearStopPending();
    if (area == DesktopCameraCaptureArea::smartCrop)
        framing.resetCrop();
    framing.holdInteractionFor(DesktopCameraFraming::workingHoldSeconds);
}

QCoro::Task<> DesktopCameraController::triggerDesktopCameraCapture(TaskContext context, QRectF stageViewport,
                                                                   QRectF companionFrameInStage)
{
    DesktopCameraFraming& framing = m_parts.framing;
    m_parts.recording.clearStopPending();
    if (framing.mode() == DesktopCameraCaptureMode::video) {
        co_await m_parts.recording.start(context, stageViewport, companionFrameInStage);
        co_return;
    }
    const std::optional<ScreenInfo> screen = framing.screen();
    // The brand mark goes in a corner clear of the companion.
    const std::optional<QRectF> companion = screen ? std::optional(framing.companionRectInScreenPoints(
                                                         *screen, stageViewport, companionFrameInStage))
                                                   : std::nullopt;
    switch (framing.area()) {
    case DesktopCameraCaptureArea::fullScreen:
        co_await m_parts.photo.capture(context, std::nullopt, /*reopenOverlayOnFailure=*/true, companion);
        break;
    case DesktopCameraCaptureArea::smartCrop: {
        if (!screen) {
            framing.setStatus(QStringLiteral("Fablewisp couldn't find the active display"));
            framing.focusOverlay();
            break;
        }
        co_await m_parts.photo.capture(
            context, framing.cropRectInScreenPoints(*screen, stageViewport, companionFrameInStage), true,
            companion);
        break;
    }
    case DesktopCameraCaptureArea::trackCompanion:
        framing.setStatus(QStringLiteral("Tracking video capture is next"));
        break;
    }
}

void DesktopCameraController::closeDesktopCameraCapture(bool requestFocus)
{
    DesktopCameraFraming& framing = m_parts.framing;
    if (!framing.presented())
        return;
    if (m_parts.recording.isActive()) {
        framing.setStatus(QStringLiteral("Stop recording before closing"));
        framing.focusOverlay();
        return;
    }
    framing.setPresented(false);
    framing.setChromeSuppressed(false);
    m_parts.recording.clearStopPending();
    framing.holdInteractionFor(DesktopCameraFraming::releasedHoldSeconds);
    framing.restoreIdlePoseIfFree();
    if (requestFocus)
        framing.focusOverlay();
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
    if (!m_parts.framing.presented() && !m_parts.review.isOpen())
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
    const std::optional<ScreenInfo> screen = m_parts.framing.screen();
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
    DesktopCameraFraming& framing = m_parts.framing;
    DesktopCameraRecording& recording = m_parts.recording;
    if (!recording.isActive() && !recording.hasSession()) {
        if (framing.presented()) {
            closeDesktopCameraCapture(false);
            framing.setStatus(selectionStatusMessage);
        } else {
            m_parts.review.closeForInterruption(reviewStatusMessage);
        }
        co_return;
    }
    QPointer self(this);
    co_await recording.stop(recordingReason, /*requestFocus=*/false);
    if (!self)
        co_return;
    // The recorded file stays in the save folder either way.
    if (m_parts.review.isOpen()) {
        m_parts.review.closeForInterruption(reviewStatusMessage);
    } else if (framing.presented()) {
        closeDesktopCameraCapture(false);
        framing.setStatus(selectionStatusMessage);
    }
}

QCoro::Task<> DesktopCameraController::stopRecordingForInactiveApp()
{
    if (m_parts.recording.isActive())
        co_await m_parts.recording.stop(DesktopCameraRecordingStopReason::appInactive,
                                        /*requestFocus=*/false);
}

QCoro::Task<> DesktopCameraController::interruptForInactiveScreen()
{
    co_await handleDesktopCameraHardInterruption(
        DesktopCameraRecordingStopReason::macInactive,
        QStringLiteral("Camera closed when the computer went inactive"),
        QStringLiteral("Camera review closed when the computer went inactive"));
}

QCoro::Task<> DesktopCameraController::interruptForSleep()
{
    co_await handleDesktopCameraHardInterruption(
        DesktopCameraRecordingStopReason::macSleep,
        QStringLiteral("Camera closed when the computer went to sleep"),
        QStringLiteral("Camera review closed when the computer went to sleep"));
}

QCoro::Task<> DesktopCameraController::closeDesktopCameraForCompanionRemoval()
{
    QPointer self(this);
    co_await m_parts.recording.stop(DesktopCameraRecordingStopReason::captureBlocked,
                                    /*requestFocus=*/false);
    if (!self)
        co_return;
    m_parts.framing.setPresented(false);
    m_parts.framing.setChromeSuppressed(false);
    m_parts.review.closeForInterruption(std::nullopt);
}

} // namespace plumora
