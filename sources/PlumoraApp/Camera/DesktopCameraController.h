#pragma once

#include "PlumoraApp/Camera/DesktopCameraValues.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraApp/ShellHosts/DesktopCameraLifecycle.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/CompanionPlacement.h"
#include "PlumoraCore/Models/ContextSnapshot.h"

#include <QObject>
#include <QRectF>

#include <optional>

namespace plumora {

class AccessModel;
class AccountModel;
class Clock;
class CompanionSceneModel;
class DesktopCameraFraming;
class DesktopCameraPhoto;
class DesktopCameraRecording;
class DesktopCameraReview;
class DesktopChatNookModel;
class DesktopCompanionStageState;
class DesktopContextMonitor;
class DesktopInteractionController;
class DesktopInteractionGuard;
class DesktopLocomotionController;
class DesktopOverlayPlacement;
class DesktopStageModel;
class OverlayRootState;
class PlacementModel;
class PlumoraScreenCaptureShareableContentCache;
class PrivacyPermissions;

// The desktop camera: it opens the framing, starts a photo or a recording of the chosen area, and
// closes whatever shows when the companion leaves the desktop, a fullscreen window or a meeting
// comes to the front, the computer sleeps or signing out takes the companion away. The framing,
// the photo, the recording and the review hold their own state; the camera tells the stage, the
// desktop chat and the overlay window what they show. Main thread.
class DesktopCameraController : public QObject, public CompanionRemovalCamera, public DesktopCameraLifecycle
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        DesktopCameraFraming& framing;
        DesktopCameraPhoto& photo;
        DesktopCameraRecording& recording;
        DesktopCameraReview& review;
        // The presence bubble and the overlay window.
        DesktopStageModel& stage;
        // The placement and the selected pack.
        CompanionSceneModel& scene;
        DesktopInteractionGuard& guard;
        AccessModel& access;
        AccountModel& account;
        // A reminder's rest.
        PlacementModel& placement;
        // The action menu the camera closes.
        DesktopInteractionController& interaction;
        DesktopLocomotionController& locomotion;
        // The browser-awareness outcome and the latest context snapshot.
        DesktopContextMonitor& context;
        // Whether the overlay takes clicks.
        DesktopOverlayPlacement& overlay;
        // What the camera does to the stage: the chrome stands aside, the figure and the radial
        // menu give way.
        DesktopCompanionStageState& stageState;
        // The overlay root's children that need the companion's surfaces wait while the camera
        // captures, reviews or records.
        OverlayRootState& overlayRoot;
        // The desktop chat hides while the camera captures.
        DesktopChatNookModel& nook;
        // Warmed up as the framing opens, so that the first capture does not wait for it.
        PlumoraScreenCaptureShareableContentCache& captureContent;
        const PrivacyPermissions& permissions;
        // The program's own desktop-file id, which never counts as a fullscreen window or a meeting.
        QString ownApplicationID;
    };

    explicit DesktopCameraController(Parts parts, QObject* parent = nullptr);
    ~DesktopCameraController() override;

    // --- Capture control
    // The radial menu's camera button.
    void openDesktopCameraCapture();
    void setDesktopCameraCaptureMode(DesktopCameraCaptureMode mode);
    void setDesktopCameraCaptureArea(DesktopCameraCaptureArea area);
    // The capture button: a photo, or the start of a recording, of the chosen area. Stage points.
    QCoro::Task<> triggerDesktopCameraCapture(TaskContext context, QRectF stageViewport,
                                              QRectF companionFrameInStage);
    void closeDesktopCameraCapture(bool requestFocus);
    // A fullscreen window or a video meeting in front ends what the camera does.
    QCoro::Task<> handleDesktopCameraContextInterruptionIfNeeded();
    // The screensaver, the lock, sleep or the program losing activation: stops a recording,
    // closes the framing or the review (after a trim save), each with its sentence.
    QCoro::Task<> handleDesktopCameraHardInterruption(DesktopCameraRecordingStopReason recordingReason,
                                                      QString selectionStatusMessage,
                                                      QString reviewStatusMessage);
    bool desktopCameraShouldInterruptForFullscreen() const;
    bool desktopCameraShouldInterruptForMeeting() const;
    // The snapshot is of this program (its id, the placeholder id, or a name beginning "plumora"
    // or "fablewisp").
    bool desktopCameraShouldIgnoreContextInterruption(const ContextSnapshot& snapshot) const;
    // Signing out takes the companion away: a recording is discarded as blocked capture, the
    // framing and the review close without focus.
    QCoro::Task<> closeDesktopCameraForCompanionRemoval() override;

    // DesktopCameraLifecycle: leaving the program stops a recording (without taking the focus);
    // the screensaver, the lock and sleep interrupt everything with their own sentences.
    QCoro::Task<> stopRecordingForInactiveApp() override;
    QCoro::Task<> interruptForInactiveScreen() override;
    QCoro::Task<> interruptForSleep() override;

    // The camera's layers of the stage: the framing while it is up (not while it stands aside for
    // the shot or a recording runs), the review while it is open, the flash while it shows.
    bool framingShown() const;
    bool reviewShown() const;
    bool flashShown() const;

Q_SIGNALS:
    // What the camera shows on the stage changed.
    void shownChanged();

private:
    // Tells the stage, the desktop chat and the overlay window what the camera shows now.
    void publishCameraFacts();
    std::optional<ContextSnapshot> interruptingSnapshot() const;
    // The companion left the desktop or browser awareness hides it: a recording stops for
    // `reason`, the framing closes, the review ends unless a trim is being saved.
    void endCameraForLostDesktop(DesktopCameraRecordingStopReason reason);

    Parts m_parts;
    CompanionPlacement m_placementSeen{};
    bool m_suppressionSeen = false;
};

} // namespace plumora
