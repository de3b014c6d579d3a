#include "PlumoraApp/Camera/DesktopCameraController.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopPhotoCapture.h"

#include <QPointer>

#include <cmath>

namespace plumora {

QRectF DesktopCameraController::desktopCameraCropRectInScreenPoints(const ScreenInfo& screen,
                                                                    const QRectF& stageViewport,
                                                                    const QRectF& companionFrameInStage) const
{
    const QPointF centre(companionFrameInStage.center().x() + m_cropOffset.width(),
                         companionFrameInStage.center().y() + m_cropOffset.height());
    const QRectF rect(centre.x() - m_cropSize.width() * 0.5, centre.y() - m_cropSize.height() * 0.5,
                      m_cropSize.width(), m_cropSize.height());
    const QRectF clamped = DesktopCameraCropGeometry::clampedRect(
        rect, QRectF(0, 0, stageViewport.width(), stageViewport.height()));
    const QRectF overlayFrame = m_parts.overlay.overlayFrame(screen);
    return clamped.translated(overlayFrame.left() + stageViewport.left(),
                              overlayFrame.top() + stageViewport.top());
}

void DesktopCameraController::spotlightScreenRecordingIfRefused(bool refused)
{
    // Our consent was refused: the settings show where to grant it later.
    if (refused)
        m_parts.settings.highlightPermissionSetup(PlumoraPrivacyPermission::screenRecording,
                                                  /*revealMenu=*/true);
}

QCoro::Task<> DesktopCameraController::captureDesktopPhoto(TaskContext context,
                                                           std::optional<QRectF> cropRectInScreenPoints,
                                                           bool reopenOverlayOnFailure)
{
    if (!companionOnDesktop())
        co_return;
    if (!m_parts.access.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(
            std::optional<QString>(QStringLiteral("Create an account to capture and share Fablewisp media.")),
            /*revealMenu=*/true, /*dismissDesktopControls=*/false);
        co_return;
    }
    const bool reopen = reopenOverlayOnFailure && m_capturePresented;
    setChromeSuppressed(true);
    setCapturePresented(false);

    QPointer self(this);
    // The framing leaves the screen before the picture is taken; a cancelled wait goes on.
    co_await context.sleepTolerant(chromeHideWait);
    if (!self)
        co_return;

    if (!companionOnDesktop()) {
        setChromeSuppressed(false);
        setStatus(m_parts.interaction.companionName() +
                  QStringLiteral(" left the desktop before capture finished"));
        holdInteractionFor(releasedHoldSeconds);
        focusOverlay();
        co_return;
    }
    if (!m_parts.guard.requireVisibleCompanionInteraction()) {
        setChromeSuppressed(false);
        holdInteractionFor(releasedHoldSeconds);
        focusOverlay();
        co_return;
    }
    const std::optional<ScreenInfo> screen = desktopCameraScreen();
    if (!screen) {
        setChromeSuppressed(false);
        setStatus(QStringLiteral("Fablewisp couldn't find the active display"));
        reopenDesktopCameraCaptureAfterFailureIfPossible(reopen);
        co_return;
    }

    std::optional<PlumoraDesktopPhotoCaptureResult> result;
    QString failure = QStringLiteral("Fablewisp couldn't save the photo");
    bool refused = false;
    try {
        // The overlay with the companion is in the photo; only the camera's own controls are hidden.
        // The screen is built before the co_await: GCC 12 destroys an aggregate temporary of a
        // co_await expression twice, which released the screen's name once too often.
        const CaptureScreen target{screen->name, screen->frame, 1};
        const std::optional<QImage> brandMark = m_parts.brandMark ? m_parts.brandMark() : std::nullopt;
        result = co_await m_parts.platform.photo.capture(target, brandMark, cropRectInScreenPoints, {});
    } catch (const PlumoraDesktopPhotoCaptureError& error) {
        if (!error.errorDescription().isEmpty())
            failure = error.errorDescription();
        refused = error.kind() == PlumoraDesktopPhotoCaptureError::Kind::screenRecordingDenied;
    } catch (const std::exception&) {
    }
    if (!self)
        co_return;

    if (!result) {
        setChromeSuppressed(false);
        setStatus(failure);
        reopenDesktopCameraCaptureAfterFailureIfPossible(reopen);
        spotlightScreenRecordingIfRefused(refused);
        co_return;
    }
    setChromeSuppressed(false);
    triggerDesktopCameraFlash();
    m_parts.locomotion.holdDesktopPosition();
    holdInteractionFor(workingHoldSeconds);
    openReview({.id = QUuid::createUuid(),
                .kind = DesktopCapturedMediaKind::photo,
                .fileURL = result->fileURL,
                .originalFileURL = result->fileURL,
                .captureArea = m_captureArea,
                .sourceDurationSeconds = 0,
                .durationSeconds = 0});
    setStatus(QStringLiteral("Photo ready"));
    m_parts.progression.recordMissionEvent(
        PlumoraMissionEvent::mediaCaptured(PlumoraMissionMediaCaptureKind::photo));
    focusOverlay();
}

void DesktopCameraController::openReview(DesktopCapturedMediaReview review)
{
    setReview(std::move(review));
    m_trim.clear();
    m_trim.showWholeClipOf(m_review);
}

void DesktopCameraController::reopenDesktopCameraCaptureAfterFailureIfPossible(bool reopen)
{
    setChromeSuppressed(false);
    if (reopen && companionOnDesktop() && captureAllowedHere()) {
        m_parts.locomotion.holdDesktopPosition();
        holdInteractionFor(workingHoldSeconds);
        setCapturePresented(true);
    } else {
        holdInteractionFor(releasedHoldSeconds);
    }
    focusOverlay();
}

// Full white at once, then an ease-out to nothing, stepped on the clock so that every view (and
// a test on a virtual clock) sees the same fade.
void DesktopCameraController::triggerDesktopCameraFlash()
{
    m_flashTask.cancel();
    setFlashOpacity(1);
    m_flashTask = startTask(m_parts.clock, this, QStringLiteral("camera flash"),
                            [this](TaskContext context) -> QCoro::Task<> {
                                constexpr int steps = 20;
                                const Duration step = flashFade / steps;
                                for (int i = 1; i <= steps; ++i) {
                                    co_await context.sleep(step);
                                    const double t = double(i) / steps;
                                    setFlashOpacity(i == steps ? 0.0 : std::pow(1 - t, 2));
                                }
                            });
}

} // namespace plumora
