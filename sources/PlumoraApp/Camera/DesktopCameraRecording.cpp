#include "PlumoraApp/Camera/DesktopCameraRecording.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Camera/DesktopCameraCropGeometry.h"
#include "PlumoraApp/Camera/DesktopCameraFraming.h"
#include "PlumoraApp/Camera/DesktopCameraReview.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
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

DesktopCameraRecording::DesktopCameraRecording(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{
    connect(&m_parts.review, &DesktopCameraReview::ended, this, [this] { setStopPending(false); });
}

DesktopCameraRecording::~DesktopCameraRecording() = default;

void DesktopCameraRecording::setRecording(std::optional<DesktopCameraRecordingState> value)
{
    if (m_recording == value)
        return;
    m_recording = std::move(value);
    Q_EMIT changed();
}

void DesktopCameraRecording::setStopPending(bool value)
{
    if (std::exchange(m_stopPending, value) != value)
        Q_EMIT stopPendingChanged();
}

void DesktopCameraRecording::cancelTasks()
{
    m_followTask.cancel();
    m_followTask = {};
    m_autoStopTask.cancel();
    m_autoStopTask = {};
}

void DesktopCameraRecording::reset()
{
    cancelTasks();
    m_session.reset();
    setRecording(std::nullopt);
    setStopPending(false);
}

std::optional<QRectF> DesktopCameraRecording::trackingRectInScreenPoints(const ScreenInfo& screen) const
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

QCoro::Task<> DesktopCameraRecording::start(TaskContext context, QRectF stageViewport,
                                            QRectF companionFrameInStage)
{
    DesktopCameraFraming& framing = m_parts.framing;
    if (m_recording || m_session || m_stopPending)
        co_return;
    if (!framing.companionOnDesktop())
        co_return;
    if (!m_parts.access.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(
            std::optional<QString>(QStringLiteral("Create an account to record Fablewisp videos.")),
            /*revealMenu=*/true, /*dismissDesktopControls=*/false);
        co_return;
    }
    if (!m_parts.guard.requireVisibleCompanionInteraction())
        co_return;
    const std::optional<ScreenInfo> screen = framing.screen();
    if (!screen) {
        framing.setStatus(QStringLiteral("Fablewisp couldn't find the active display"));
        framing.focusOverlay();
        co_return;
    }
    std::optional<QRectF> initialCrop;
    switch (framing.area()) {
    case DesktopCameraCaptureArea::fullScreen:
        break;
    case DesktopCameraCaptureArea::smartCrop:
        initialCrop = framing.cropRectInScreenPoints(*screen, stageViewport, companionFrameInStage);
        break;
    case DesktopCameraCaptureArea::trackCompanion:
        initialCrop = trackingRectInScreenPoints(*screen);
        if (!initialCrop) {
            framing.setStatus(QStringLiteral("Fablewisp couldn't frame the companion for recording"));
            framing.focusOverlay();
            co_return;
        }
        break;
    }
    framing.setChromeSuppressed(true);
    framing.holdInteractionFor(DesktopCameraFraming::workingHoldSeconds);

    QPointer self(this);
    co_await context.sleepTolerant(DesktopCameraFraming::chromeHideWait);
    if (!self)
        co_return;
    if (!framing.companionOnDesktop()) {
        framing.setChromeSuppressed(false);
        framing.setStatus(m_parts.interaction.companionName() +
                          QStringLiteral(" left the desktop before recording started"));
        framing.focusOverlay();
        co_return;
    }
    if (!m_parts.guard.requireVisibleCompanionInteraction()) {
        framing.setChromeSuppressed(false);
        framing.holdInteractionFor(DesktopCameraFraming::releasedHoldSeconds);
        framing.focusOverlay();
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
        session = co_await m_parts.video.start(target, initialCrop, std::move(excluded));
    } catch (const PlumoraDesktopVideoCaptureError& error) {
        if (!error.errorDescription().isEmpty())
            failure = error.errorDescription();
        refused = error.kind() == PlumoraDesktopVideoCaptureError::Kind::screenRecordingDenied;
    } catch (const std::exception&) {
    }
    if (!self)
        co_return;
    if (!session) {
        setStopPending(false);
        framing.setStatus(failure);
        framing.reopenAfterFailureIfPossible(true);
        framing.spotlightScreenRecordingIfRefused(refused);
        co_return;
    }
    m_session = std::move(session);
    setRecording(DesktopCameraRecordingState{
        .startedAt = m_parts.clock.now(), .captureArea = framing.area(), .maximumDuration = 12});
    setStopPending(false);
    framing.setStatus(QStringLiteral("Recording video"));
    m_parts.locomotion.holdDesktopPosition();
    framing.holdInteractionFor(DesktopCameraFraming::workingHoldSeconds);
    // Every area is watched for the companion leaving and capture becoming blocked; only the
    // tracking square follows the companion and minds its display.
    startFollowLoop(framing.area() == DesktopCameraCaptureArea::trackCompanion
                        ? std::optional<QString>(screen->name)
                        : std::nullopt);
    startAutoStopTask();
    framing.focusOverlay();
}

void DesktopCameraRecording::startFollowLoop(std::optional<QString> initialDisplayID)
{
    m_followTask.cancel();
    m_followTask = startTask(m_parts.clock, this, QStringLiteral("camera recording follow"),
                             [this, initialDisplayID](TaskContext context) -> QCoro::Task<> {
                                 co_await watch(context, initialDisplayID);
                             });
}

QCoro::Task<> DesktopCameraRecording::watch(TaskContext context, std::optional<QString> initialDisplayID)
{
    using Reason = DesktopCameraRecordingStopReason;
    const bool tracking = m_recording && m_recording->captureArea == DesktopCameraCaptureArea::trackCompanion;
    while (!context.isCancelled() && m_session && m_recording) {
        if (!m_parts.framing.companionOnDesktop()) {
            co_await stop(Reason::companionLeftDesktop, true);
            co_return;
        }
        if (!m_parts.framing.captureAllowedHere()) {
            co_await stop(Reason::captureBlocked, true);
            co_return;
        }
        const std::optional<QString>& current = m_parts.stage.desktopCurrentDisplay();
        if (tracking && initialDisplayID && current && *current != *initialDisplayID) {
            co_await stop(Reason::companionChangedDisplays, true);
            co_return;
        }
        if (tracking) {
            if (const std::optional<ScreenInfo> screen = m_parts.framing.screen()) {
                if (const auto rect = trackingRectInScreenPoints(*screen); rect && m_session)
                    m_session->updateCropRectInScreenPoints(*rect);
            }
        }
        if (co_await context.sleepTolerant(followInterval))
            co_return;
    }
}

void DesktopCameraRecording::startAutoStopTask()
{
    m_autoStopTask.cancel();
    m_autoStopTask = startTask(m_parts.clock, this, QStringLiteral("camera recording limit"),
                               [this](TaskContext context) -> QCoro::Task<> {
                                   co_await context.sleep(limit);
                                   if (m_recording)
                                       co_await stop(DesktopCameraRecordingStopReason::durationLimit, true);
                               });
}

QCoro::Task<> DesktopCameraRecording::stop(DesktopCameraRecordingStopReason reason, bool requestFocus)
{
    DesktopCameraFraming& framing = m_parts.framing;
    using Reason = DesktopCameraRecordingStopReason;
    if (m_stopPending)
        co_return;
    if (!m_session) {
        if (framing.presented() && !m_recording && reason == Reason::captureBlocked)
            framing.setPresented(false);
        setStopPending(false);
        framing.setChromeSuppressed(false);
        co_return;
    }
    setStopPending(true);
    if (reason == Reason::userStop)
        framing.setStatus(QStringLiteral("Stopping video…"));
    // The stop may run from inside one of these tasks; it goes on after their cancellation.
    TaskHandle follow = std::exchange(m_followTask, {});
    TaskHandle autoStop = std::exchange(m_autoStopTask, {});
    follow.cancel();
    autoStop.cancel();
    // Cleared before the platform is awaited: a loop pass or the limit waking meanwhile finds no
    // recording and stops nothing a second time.
    std::unique_ptr<PlumoraDesktopVideoCaptureSession> session = std::move(m_session);
    const DesktopCameraCaptureArea area = m_recording ? m_recording->captureArea : framing.area();
    setRecording(std::nullopt);
    framing.setChromeSuppressed(false);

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

    framing.setPresented(false);
    if (!result) {
        framing.setStatus(reason == Reason::captureBlocked ? statusMessage(reason) : failure);
    } else if (reason == Reason::captureBlocked) {
        framing.holdInteractionFor(DesktopCameraFraming::releasedHoldSeconds);
        framing.setStatus(statusMessage(reason));
    } else if (framing.companionOnDesktop() && framing.captureAllowedHere()) {
        m_parts.locomotion.holdDesktopPosition();
        framing.holdInteractionFor(DesktopCameraFraming::workingHoldSeconds);
        const double seconds = double(result->durationSeconds);
        m_parts.review.open({.id = QUuid::createUuid(),
                             .kind = DesktopCapturedMediaKind::video,
                             .fileURL = result->fileURL,
                             .originalFileURL = result->fileURL,
                             .captureArea = area,
                             .sourceDurationSeconds = seconds,
                             .durationSeconds = seconds});
        framing.setStatus(statusMessage(reason));
        m_parts.progression.recordMissionEvent(
            PlumoraMissionEvent::mediaCaptured(PlumoraMissionMediaCaptureKind::video));
    } else {
        // The file stays in the save folder; no review opens where the companion cannot be.
        framing.holdInteractionFor(DesktopCameraFraming::releasedHoldSeconds);
        framing.setStatus(statusMessage(reason));
    }
    if (requestFocus)
        framing.focusOverlay();
    setStopPending(false);
}

} // namespace plumora
