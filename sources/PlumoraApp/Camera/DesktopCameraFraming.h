#pragma once

#include "PlumoraApp/Camera/DesktopCameraValues.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace plumora {

class AppSettingsController;
class AppStatusModel;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopContextMonitor;
class DesktopLocomotionController;
class DesktopOverlayPlacement;
class DesktopStageModel;
class SpeechCaptureSession;

// The camera's framing: whether the framing overlay shows, the mode, area and crop frame chosen
// in it, and whether the camera's own controls are hidden while the screen is captured. The
// photo, the recording and the review share it, and with it the steps every camera action takes
// on the desktop around it: the status sentence, the interaction hold, the keyboard back to the
// overlay, the companion's idle pose, the screen a capture is of. Main thread.
class DesktopCameraFraming : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        AppStatusModel& status;
        // The interaction hold, drags and flights, the current display and the overlay window.
        DesktopStageModel& stage;
        // Where the companion is and its queued reminder.
        CompanionSceneModel& scene;
        // Whether browser awareness allows a capture here.
        DesktopContextMonitor& context;
        DesktopChatModel& chat;
        const SpeechCaptureSession& speech;
        DesktopLocomotionController& locomotion;
        // The overlay's frame on a screen, which the crop frame is drawn in.
        DesktopOverlayPlacement& overlay;
        // A refused grant spotlights the Screen Recording row.
        AppSettingsController& settings;
        const ScreenProvider& screens;
    };

    static constexpr double workingHoldSeconds = 30;
    static constexpr double releasedHoldSeconds = 1.4;
    static constexpr QSizeF defaultCropSize{360, 360};
    // The framing and the camera's controls leave the screen for this long before a capture.
    static constexpr Duration chromeHideWait = std::chrono::milliseconds(110);

    explicit DesktopCameraFraming(Parts parts, QObject* parent = nullptr);

    // --- State; each setter notifies only on a change.
    bool presented() const { return m_presented; }
    void setPresented(bool value);
    DesktopCameraCaptureMode mode() const { return m_mode; }
    void setMode(DesktopCameraCaptureMode value);
    DesktopCameraCaptureArea area() const { return m_area; }
    void setArea(DesktopCameraCaptureArea value);
    // The crop frame's centre from the companion's centre, and its size. Stage points.
    QSizeF cropOffset() const { return m_cropOffset; }
    void setCropOffset(QSizeF value);
    QSizeF cropSize() const { return m_cropSize; }
    void setCropSize(QSizeF value);
    bool chromeSuppressed() const { return m_chromeSuppressed; }
    void setChromeSuppressed(bool value);
    // The crop frame a framing opens with: centred on the companion, 360 points square.
    void resetCrop();
    // Stores a frame the framing overlay's drag ended with.
    void storeCropFrame(const QRectF& frame, const QPointF& companionCentre);

    // The crop rectangle in screen points on `screen`.
    QRectF cropRectInScreenPoints(const ScreenInfo& screen, const QRectF& stageViewport,
                                  const QRectF& companionFrameInStage) const;
    // The companion's frame in screen points on `screen`.
    QRectF companionRectInScreenPoints(const ScreenInfo& screen, const QRectF& stageViewport,
                                       const QRectF& companionFrameInStage) const;
    // The screen a capture is of: the companion's display, else the preferred screen.
    std::optional<ScreenInfo> screen() const;

    // --- The steps every camera action shares
    void setStatus(const QString& message);
    void holdInteractionFor(double seconds);
    // The overlay takes the keyboard again, so that Escape still reaches the camera.
    void focusOverlay();
    bool companionOnDesktop() const;
    bool captureAllowedHere() const;
    // The companion goes back to its idle pose unless something else holds it.
    void restoreIdlePoseIfFree();
    // A failed capture brings the framing back to try again where it still may show.
    void reopenAfterFailureIfPossible(bool reopen);
    // Our consent was refused: the settings show where to grant it later.
    void spotlightScreenRecordingIfRefused(bool refused);

Q_SIGNALS:
    void presentedChanged();
    void modeChanged();
    void areaChanged();
    void cropOffsetChanged();
    void cropSizeChanged();
    void chromeSuppressedChanged();

private:
    Parts m_parts;
    bool m_presented = false;
    DesktopCameraCaptureMode m_mode = DesktopCameraCaptureMode::photo;
    DesktopCameraCaptureArea m_area = DesktopCameraCaptureArea::smartCrop;
    QSizeF m_cropOffset{0, 0};
    QSizeF m_cropSize = defaultCropSize;
    bool m_chromeSuppressed = false;
};

} // namespace plumora
