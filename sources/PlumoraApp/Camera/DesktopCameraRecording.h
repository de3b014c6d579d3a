#pragma once

#include "PlumoraApp/Camera/DesktopCameraValues.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QObject>
#include <QRectF>

#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
class AccountModel;
class Clock;
class CompanionSceneModel;
class DesktopCameraFraming;
class DesktopCameraReview;
class DesktopInteractionController;
class DesktopInteractionGuard;
class DesktopLocomotionController;
class DesktopOverlayPlacement;
class DesktopStageModel;
class PlacementModel;
class PlumoraDesktopVideoCapture;
class PlumoraDesktopVideoCaptureSession;
class ProgressionModel;

// A short video of the chosen area: its start after the framing has left the screen, the loop
// that watches the companion (and moves the tracking square with it), the 12-second limit, and
// the stop that opens the clip's review. One recording at a time; a stop runs once. Main thread.
class DesktopCameraRecording : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        // The area and crop frame recorded, the controls hidden meanwhile, the shared steps.
        DesktopCameraFraming& framing;
        // A finished recording opens here.
        DesktopCameraReview& review;
        AccessModel& access;
        AccountModel& account;
        DesktopInteractionGuard& guard;
        // The companion's name.
        DesktopInteractionController& interaction;
        DesktopLocomotionController& locomotion;
        ProgressionModel& progression;
        // The current display and the windows kept out of the frames.
        DesktopStageModel& stage;
        // The companion's pack and size, and where it stands in the overlay, for the tracking square.
        CompanionSceneModel& scene;
        PlacementModel& placement;
        DesktopOverlayPlacement& overlay;
        PlumoraDesktopVideoCapture& video;
    };

    static constexpr Duration followInterval = std::chrono::milliseconds(33);
    static constexpr Duration limit = std::chrono::seconds(12);

    explicit DesktopCameraRecording(Parts parts, QObject* parent = nullptr);
    ~DesktopCameraRecording() override;

    const std::optional<DesktopCameraRecordingState>& state() const { return m_recording; }
    bool isActive() const { return m_recording.has_value(); }
    bool stopPending() const { return m_stopPending; }
    // A recording's session is held; present exactly while recording.
    bool hasSession() const { return bool(m_session); }
    // A recording or its stop still runs.
    bool inProgress() const { return m_session || m_recording || m_stopPending; }

    // Records the framing's area; the stage points place the crop frame.
    QCoro::Task<> start(TaskContext context, QRectF stageViewport, QRectF companionFrameInStage);
    QCoro::Task<> stop(DesktopCameraRecordingStopReason reason, bool requestFocus);
    // A new framing or a choice in it: a stop that was asked for counts no more.
    void clearStopPending() { setStopPending(false); }
    // Nothing recorded, nothing watched: a framing opens.
    void reset();
    // The 360-point square on the companion in screen points, kept on the screen; none when
    // too little of it is on the screen.
    std::optional<QRectF> trackingRectInScreenPoints(const ScreenInfo& screen) const;

Q_SIGNALS:
    void changed();
    void stopPendingChanged();

private:
    void setRecording(std::optional<DesktopCameraRecordingState> value);
    void setStopPending(bool value);
    void cancelTasks();
    void startFollowLoop(std::optional<QString> initialDisplayID);
    void startAutoStopTask();
    QCoro::Task<> watch(TaskContext context, std::optional<QString> initialDisplayID);

    Parts m_parts;
    std::optional<DesktopCameraRecordingState> m_recording;
    bool m_stopPending = false;
    std::unique_ptr<PlumoraDesktopVideoCaptureSession> m_session;
    TaskHandle m_followTask;
    TaskHandle m_autoStopTask;
};

} // namespace plumora
