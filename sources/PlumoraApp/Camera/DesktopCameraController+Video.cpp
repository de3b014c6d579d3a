#include "PlumoraApp/Camera/DesktopCameraController.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopVideoCapture.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

std::optional<QRectF>
DesktopCameraController::desktopCameraTrackingRectInScreenPoints(const ScreenInfo& screen) const
{
    constexpr double side = DesktopCameraCropGeometry::trackingSquareSide;
    const QRectF overlayFrame = m_parts.overlay.overlayFrame(screen);
    const QSizeF avatar = m_parts.placement.desktopAvatarSize(m_parts.scene.selectedPack());
    const QPointF origin = m_parts.overlay.currentDesktopOrigin(overlayFrame.size(), avatar);
    const QPointF centre = QRectF(origin, avatar).center();
    const QRectF square =
        QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side).translated(overlayFrame.topLeft());
    const QRectF& f = screen.frame;
    const double x = std::min(f.right() - side, std::max(square.left(), f.left()));
    const double y = std::min(f.bottom() - side, std::max(square.top(), f.top()));
    const QRectF result = QRectF(x, y, side, side).intersected(f);
    if (result.isEmpty() || result.width() < 2 || result.height() < 2)
        return std::nullopt;
    return result;
}

QCoro::Task<> DesktopCameraController::startDesktopCameraRecording(TaskContext context, QRectF stageViewport,
                                                                   QRectF companionFrameInStage)
{
    if (m_recording || m_recordingSession || m_recordingStopPending)
        co_return;
    if (!companionOnDesktop())
        co_return;
    if (!m_parts.access.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(
            std::optional<QString>(QStringLiteral("Create an account to record Fablewisp videos.")),
            /*revealMenu=*/true, /*dismissDesktopControls=*/false);
        co_return;
    }
    if (!m_parts.guard.requireVisibleCompanionInteraction())
        co_return;
    const std::optional<ScreenInfo> screen = desktopCameraScreen();
    if (!screen) {
        setStatus(QStringLiteral("Fablewisp couldn't find the active display"));
        focusOverlay();
        co_return;
    }
    std::optional<QRectF> initialCrop;
    switch (m_captureArea) {
    case DesktopCameraCaptureArea::fullScreen:
        break;
    case DesktopCameraCaptureArea::smartCrop:
        initialCrop = desktopCameraCropRectInScreenPoints(*screen, stageViewport, companionFrameInStage);
        break;
    case DesktopCameraCaptureArea::trackCompanion:
        initialCrop = desktopCameraTrackingRectInScreenPoints(*screen);
        if (!initialCrop) {
            setStatus(QStringLiteral("Fablewisp couldn't frame the companion for recording"));
            focusOverlay();
            co_return;
        }
        break;
    }
    setChromeSuppressed(true);
    holdInteractionFor(workingHoldSeconds);

    QPointer self(this);
    co_await context.sleepTolerant(chromeHideWait);
    if (!self)
        co_return;
    if (!companionOnDesktop()) {
        setChromeSuppressed(false);
        setStatus(m_parts.interaction.companionName() +
                  QStringLiteral(" left the desktop before recording started"));
        focusOverlay();
        co_return;
    }
    if (!m_parts.guard.requireVisibleCompanionInteraction()) {
        setChromeSuppressed(false);
        holdInteractionFor(releasedHoldSeconds);
        focusOverlay();
        co_return;
    }
    // The recording strip's window stays out of the frames.
    std::vector<std::uint32_t> excluded;
    for (const quint32 id : m_parts.stage.overlayHost().desktopCameraExcludedWindowIDs())
        excluded.push_back(id);

    std::unique_ptr<PlumoraDesktopVideoCaptureSession> session;
    QString failure = QStringLiteral("Fablewisp couldn't start the video recording");
    bool refused = false;
    try {
        // Built before the co_await (GCC 12 destroys an aggregate temporary there twice).
        const CaptureScreen target{screen->name, screen->frame, 1};
        session = co_await m_parts.platform.video.start(target, initialCrop, std::move(excluded));
    } catch (const PlumoraDesktopVideoCaptureError& error) {
        if (!error.errorDescription().isEmpty())
            failure = error.errorDescription();
        refused = error.kind() == PlumoraDesktopVideoCaptureError::Kind::screenRecordingDenied;
    } catch (const std::exception&) {
    }
    if (!self)
        co_return;
    if (!session) {
        setRecordingStopPending(false);
        setStatus(failure);
        reopenDesktopCameraCaptureAfterFailureIfPossible(true);
        spotlightScreenRecordingIfRefused(refused);
        co_return;
    }
    m_recordingSession = std::move(session);
    setRecording(DesktopCameraRecordingState{
        .startedAt = m_parts.clock.now(), .captureArea = m_captureArea, .maximumDuration = 12});
    setRecordingStopPending(false);
    setStatus(QStringLiteral("Recording video"));
    m_parts.locomotion.holdDesktopPosition();
    holdInteractionFor(workingHoldSeconds);
    // Every area is watched for the companion leaving and capture becoming blocked; only the
    // tracking square follows the companion and minds its display.
    startDesktopCameraRecordingFollowLoop(m_captureArea == DesktopCameraCaptureArea::trackCompanion
                                              ? std::optional<QString>(screen->name)
                                              : std::nullopt);
    startDesktopCameraRecordingAutoStopTask();
    focusOverlay();
}

void DesktopCameraController::startDesktopCameraRecordingFollowLoop(std::optional<QString> initialDisplayID)
{
    m_followTask.cancel();
    m_followTask = startTask(m_parts.clock, this, QStringLiteral("camera recording follow"),
                             [this, initialDisplayID](TaskContext context) -> QCoro::Task<> {
                                 co_await followRecording(context, initialDisplayID);
                             });
}

QCoro::Task<> DesktopCameraController::followRecording(TaskContext context,
                                                       std::optional<QString> initialDisplayID)
{
    using Reason = DesktopCameraRecordingStopReason;
    const bool tracking = m_recording && m_recording->captureArea == DesktopCameraCaptureArea::trackCompanion;
    while (!context.isCancelled() && m_recordingSession && m_recording) {
        if (!companionOnDesktop()) {
            co_await stopDesktopCameraRecording(Reason::companionLeftDesktop, true);
            co_return;
        }
        if (!captureAllowedHere()) {
            co_await stopDesktopCameraRecording(Reason::captureBlocked, true);
            co_return;
        }
        const std::optional<QString>& current = m_parts.stage.desktopCurrentDisplay();
        if (tracking && initialDisplayID && current && *current != *initialDisplayID) {
            co_await stopDesktopCameraRecording(Reason::companionChangedDisplays, true);
            co_return;
        }
        if (tracking) {
            if (const std::optional<ScreenInfo> screen = desktopCameraScreen()) {
                if (const auto rect = desktopCameraTrackingRectInScreenPoints(*screen);
                    rect && m_recordingSession)
                    m_recordingSession->updateCropRectInScreenPoints(*rect);
            }
        }
        if (co_await context.sleepTolerant(followInterval))
            co_return;
    }
}

void DesktopCameraController::startDesktopCameraRecordingAutoStopTask()
{
    m_autoStopTask.cancel();
    m_autoStopTask = startTask(m_parts.clock, this, QStringLiteral("camera recording limit"),
                               [this](TaskContext context) -> QCoro::Task<> {
                                   co_await context.sleep(recordingLimit);
                                   if (m_recording)
                                       co_await stopDesktopCameraRecording(
                                           DesktopCameraRecordingStopReason::durationLimit, true);
                               });
}

QCoro::Task<> DesktopCameraController::stopDesktopCameraRecording(DesktopCameraRecordingStopReason reason,
                                                                  bool requestFocus)
{
    using Reason = DesktopCameraRecordingStopReason;
    if (m_recordingStopPending)
        co_return;
    if (!m_recordingSession) {
        if (m_capturePresented && !m_recording && reason == Reason::captureBlocked)
            setCapturePresented(false);
        setRecordingStopPending(false);
        setChromeSuppressed(false);
        co_return;
    }
    setRecordingStopPending(true);
    if (reason == Reason::userStop)
        setStatus(QStringLiteral("Stopping video…"));
    // The stop may run from inside one of these tasks; it goes on after their cancellation.
    TaskHandle follow = std::exchange(m_followTask, {});
    TaskHandle autoStop = std::exchange(m_autoStopTask, {});
    follow.cancel();
    autoStop.cancel();
    // Cleared before the platform is awaited: a loop pass or the limit waking meanwhile finds no
    // recording and stops nothing a second time.
    std::unique_ptr<PlumoraDesktopVideoCaptureSession> session = std::move(m_recordingSession);
    const DesktopCameraCaptureArea area = m_recording ? m_recording->captureArea : m_captureArea;
    setRecording(std::nullopt);
    setChromeSuppressed(false);

    QPointer self(this);
    std::optional<PlumoraDesktopVideoCaptureResult> result;
    QString failure = QStringLiteral("Fablewisp couldn't finish the video");
    try {
        result = co_await session->stop(/*discardPartialFile=*/reason == Reason::captureBlocked);
    } catch (const PlumoraDesktopVideoCaptureError& error) {
        if (!error.errorDescription().isEmpty())
            failure = error.errorDescription();
    } catch (const std::exception&) {
    }
    session.reset();
    if (!self)
        co_return;

    setCapturePresented(false);
    if (!result) {
        setStatus(reason == Reason::captureBlocked ? statusMessage(reason) : failure);
    } else if (reason == Reason::captureBlocked) {
        holdInteractionFor(releasedHoldSeconds);
        setStatus(statusMessage(reason));
    } else if (companionOnDesktop() && captureAllowedHere()) {
        m_parts.locomotion.holdDesktopPosition();
        holdInteractionFor(workingHoldSeconds);
        const double seconds = double(result->durationSeconds);
        openReview({.id = QUuid::createUuid(),
                    .kind = DesktopCapturedMediaKind::video,
                    .fileURL = result->fileURL,
                    .originalFileURL = result->fileURL,
                    .captureArea = area,
                    .sourceDurationSeconds = seconds,
                    .durationSeconds = seconds});
        setStatus(statusMessage(reason));
        m_parts.progression.recordMissionEvent(
            PlumoraMissionEvent::mediaCaptured(PlumoraMissionMediaCaptureKind::video));
    } else {
        // The file stays in the save folder; no review opens where the companion cannot be.
        holdInteractionFor(releasedHoldSeconds);
        setStatus(statusMessage(reason));
    }
    if (requestFocus)
        focusOverlay();
    setRecordingStopPending(false);
}

QCoro::Task<> DesktopCameraController::closeDesktopCameraForCompanionRemoval()
{
    QPointer self(this);
    co_await stopDesktopCameraRecording(DesktopCameraRecordingStopReason::captureBlocked,
                                        /*requestFocus=*/false);
    if (!self)
        co_return;
    setCapturePresented(false);
    setChromeSuppressed(false);
    if (m_review && m_trim.exportPending()) {
        m_trim.dismissReviewAfterSave(std::nullopt);
    } else {
        finishDesktopCameraReview(false);
    }
}

} // namespace plumora
