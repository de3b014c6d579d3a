#include "PlumoraApp/Camera/DesktopCameraFraming.h"

#include "PlumoraApp/Camera/DesktopCameraCropGeometry.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraAppSupport/Clock.h"

#include <utility>

namespace plumora {

DesktopCameraFraming::DesktopCameraFraming(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{
}

void DesktopCameraFraming::setPresented(bool value)
{
    if (std::exchange(m_presented, value) != value)
        Q_EMIT presentedChanged();
}

void DesktopCameraFraming::setMode(DesktopCameraCaptureMode value)
{
    if (std::exchange(m_mode, value) != value)
        Q_EMIT modeChanged();
}

void DesktopCameraFraming::setArea(DesktopCameraCaptureArea value)
{
    if (std::exchange(m_area, value) != value)
        Q_EMIT areaChanged();
}

void DesktopCameraFraming::setCropOffset(QSizeF value)
{
    if (std::exchange(m_cropOffset, value) != value)
        Q_EMIT cropOffsetChanged();
}

void DesktopCameraFraming::setCropSize(QSizeF value)
{
    if (std::exchange(m_cropSize, value) != value)
        Q_EMIT cropSizeChanged();
}

void DesktopCameraFraming::setChromeSuppressed(bool value)
{
    if (std::exchange(m_chromeSuppressed, value) != value)
        Q_EMIT chromeSuppressedChanged();
}

void DesktopCameraFraming::resetCrop()
{
    setCropOffset({0, 0});
    setCropSize(defaultCropSize);
}

void DesktopCameraFraming::storeCropFrame(const QRectF& frame, const QPointF& companionCentre)
{
    setCropOffset(DesktopCameraCropGeometry::storedOffset(frame, companionCentre));
    setCropSize(frame.size());
}

QRectF DesktopCameraFraming::cropRectInScreenPoints(const ScreenInfo& screen, const QRectF& stageViewport,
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

QRectF DesktopCameraFraming::companionRectInScreenPoints(const ScreenInfo& screen,
                                                         const QRectF& stageViewport,
                                                         const QRectF& companionFrameInStage) const
{
    const QRectF overlayFrame = m_parts.overlay.overlayFrame(screen);
    return companionFrameInStage.translated(overlayFrame.left() + stageViewport.left(),
                                            overlayFrame.top() + stageViewport.top());
}

std::optional<ScreenInfo> DesktopCameraFraming::screen() const
{
    const ScreenProvider& screens = m_parts.screens;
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

void DesktopCameraFraming::setStatus(const QString& message)
{
    m_parts.status.setStatusMessage(message);
}

void DesktopCameraFraming::holdInteractionFor(double seconds)
{
    m_parts.stage.setDesktopInteractionHoldUntil(m_parts.clock.now().addMSecs(qint64(seconds * 1000)));
}

void DesktopCameraFraming::focusOverlay()
{
    m_parts.stage.overlayHost().focusOverlayForDesktopInteraction();
}

bool DesktopCameraFraming::companionOnDesktop() const
{
    return m_parts.scene.state().activePlacement == CompanionPlacement::desktop;
}

bool DesktopCameraFraming::captureAllowedHere() const
{
    return m_parts.context.browserAwarenessOutcome().isAllow();
}

void DesktopCameraFraming::restoreIdlePoseIfFree()
{
    if (m_parts.chat.desktopConversationPending() || m_parts.speech.desktopIsListening() ||
        m_parts.scene.state().queuedReminder || m_parts.stage.desktopIsDragging() ||
        m_parts.stage.desktopIsAirborne())
        return;
    m_parts.locomotion.restoreDesktopIdlePose(/*clearPresence=*/false, /*preferFullBody=*/false);
}

void DesktopCameraFraming::reopenAfterFailureIfPossible(bool reopen)
{
    setChromeSuppressed(false);
    if (reopen && companionOnDesktop() && captureAllowedHere()) {
        m_parts.locomotion.holdDesktopPosition();
        holdInteractionFor(workingHoldSeconds);
        setPresented(true);
    } else {
        holdInteractionFor(releasedHoldSeconds);
    }
    focusOverlay();
}

void DesktopCameraFraming::spotlightScreenRecordingIfRefused(bool refused)
{
    if (refused)
        m_parts.settings.highlightPermissionSetup(PlumoraPrivacyPermission::screenRecording,
                                                  /*revealMenu=*/true);
}

} // namespace plumora
