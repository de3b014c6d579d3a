#include "PlumoraApp/Camera/DesktopCameraPhoto.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Camera/DesktopCameraFraming.h"
#include "PlumoraApp/Camera/DesktopCameraReview.h"
#include "PlumoraApp/DesignSystem/PlumoraBrandAssets.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopPhotoCapture.h"

#include <QPointer>
#include <QUuid>

#include <cmath>

namespace plumora {

DesktopCameraPhoto::DesktopCameraPhoto(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{
}

void DesktopCameraPhoto::setFlashOpacity(double value)
{
    if (std::exchange(m_flashOpacity, value) != value)
        Q_EMIT flashOpacityChanged();
}

QCoro::Task<> DesktopCameraPhoto::capture(TaskContext context, std::optional<QRectF> cropRectInScreenPoints,
                                          bool reopenOverlayOnFailure,
                                          std::optional<QRectF> companionInScreenPoints)
{
    DesktopCameraFraming& framing = m_parts.framing;
    if (!framing.companionOnDesktop())
        co_return;
    if (!m_parts.access.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(
            std::optional<QString>(QStringLiteral("Create an account to capture and share Fablewisp media.")),
            /*revealMenu=*/true, /*dismissDesktopControls=*/false);
        co_return;
    }
    const bool reopen = reopenOverlayOnFailure && framing.presented();
    framing.setChromeSuppressed(true);
    framing.setPresented(false);

    QPointer self(this);
    // The framing leaves the screen before the picture is taken; a cancelled wait goes on.
    co_await context.sleepTolerant(DesktopCameraFraming::chromeHideWait);
    if (!self)
        co_return;

    if (!framing.companionOnDesktop()) {
        framing.setChromeSuppressed(false);
        framing.setStatus(m_parts.interaction.companionName() +
                          QStringLiteral(" left the desktop before capture finished"));
        framing.holdInteractionFor(DesktopCameraFraming::releasedHoldSeconds);
        framing.focusOverlay();
        co_return;
    }
    if (!m_parts.guard.requireVisibleCompanionInteraction()) {
        framing.setChromeSuppressed(false);
        framing.holdInteractionFor(DesktopCameraFraming::releasedHoldSeconds);
        framing.focusOverlay();
        co_return;
    }
    const std::optional<ScreenInfo> screen = framing.screen();
    if (!screen) {
        framing.setChromeSuppressed(false);
        framing.setStatus(QStringLiteral("Fablewisp couldn't find the active display"));
        framing.reopenAfterFailureIfPossible(reopen);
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
        const std::optional<QImage> brandMark = m_parts.brand.logo();
        QCoro::Task<PlumoraDesktopPhotoCaptureResult> capturing = m_parts.photoCapture.capture(
            target, brandMark, cropRectInScreenPoints, {}, companionInScreenPoints);
        result = co_await std::move(capturing);
    } catch (const PlumoraDesktopPhotoCaptureError& error) {
        if (!error.errorDescription().isEmpty())
            failure = error.errorDescription();
        refused = error.kind() == PlumoraDesktopPhotoCaptureError::Kind::screenRecordingDenied;
    } catch (const std::exception&) {
    }
    if (!self)
        co_return;

    if (!result) {
        framing.setChromeSuppressed(false);
        framing.setStatus(failure);
        framing.reopenAfterFailureIfPossible(reopen);
        framing.spotlightScreenRecordingIfRefused(refused);
        co_return;
    }
    framing.setChromeSuppressed(false);
    flash();
    m_parts.locomotion.holdDesktopPosition();
    framing.holdInteractionFor(DesktopCameraFraming::workingHoldSeconds);
    m_parts.review.open({.id = QUuid::createUuid(),
                         .kind = DesktopCapturedMediaKind::photo,
                         .fileURL = result->fileURL,
                         .originalFileURL = result->fileURL,
                         .captureArea = framing.area(),
                         .sourceDurationSeconds = 0,
                         .durationSeconds = 0});
    framing.setStatus(QStringLiteral("Photo ready"));
    m_parts.progression.recordMissionEvent(
        PlumoraMissionEvent::mediaCaptured(PlumoraMissionMediaCaptureKind::photo));
    framing.focusOverlay();
}

// Full white at once, then an ease-out to nothing, stepped on the clock so that every view (and
// a test on a virtual clock) sees the same fade.
void DesktopCameraPhoto::flash()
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
