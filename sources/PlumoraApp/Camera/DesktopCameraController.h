#pragma once

#include "PlumoraApp/Camera/DesktopCameraCropGeometry.h"
#include "PlumoraApp/Camera/DesktopCameraReviewTrim.h"
#include "PlumoraApp/Camera/DesktopCameraValues.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/CompanionPlacement.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
class AccountModel;
class AppSettingsController;
class AppStatusModel;
class Clock;
class CompanionSceneModel;
class DesktopChatFriendsPort;
class DesktopChatModel;
class DesktopChatNookModel;
class DesktopCompanionStageState;
class DesktopContextMonitor;
class DesktopInteractionController;
class DesktopInteractionGuard;
class DesktopLocomotionController;
class DesktopOverlayPlacement;
class DesktopStageModel;
class FileManagerReveal;
class Pasteboard;
class PlacementModel;
class PlumoraDesktopPhotoCapture;
class PlumoraDesktopVideoCapture;
class PlumoraDesktopVideoCaptureSession;
class PlumoraDesktopVideoTrimExport;
class PlumoraScreenCaptureShareableContentCache;
class PrivacyPermissions;
class ProgressionModel;
class ShareServices;
class SpeechCaptureSession;

// The desktop camera: the framing, photos and short videos of the desktop with the companion on
// it, the review of a capture and its actions, and the interruptions that end any of them. The
// camera's state lives here; the framing, review and recording views bind to it and call one
// operation per control. Every outcome is one sentence on the status line. Main thread.
class DesktopCameraController : public QObject, public CompanionRemovalCamera
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The framing overlay is on screen.
    Q_PROPERTY(bool desktopCameraCapturePresented READ desktopCameraCapturePresented NOTIFY
                   desktopCameraCapturePresentedChanged)
    // The camera's own controls are hidden because the screen is being captured.
    Q_PROPERTY(bool desktopCameraCaptureChromeSuppressed READ desktopCameraCaptureChromeSuppressed NOTIFY
                   desktopCameraCaptureChromeSuppressedChanged)
    // A recording runs.
    Q_PROPERTY(bool desktopCameraRecordingActive READ desktopCameraRecordingActive NOTIFY
                   desktopCameraRecordingChanged)
    Q_PROPERTY(bool desktopCameraRecordingStopPending READ desktopCameraRecordingStopPending NOTIFY
                   desktopCameraRecordingStopPendingChanged)
    // A capture is under review.
    Q_PROPERTY(bool desktopCameraReviewOpen READ desktopCameraReviewOpen NOTIFY desktopCameraReviewChanged)
    // The white flash over the stage after a photo, 0 to 1.
    Q_PROPERTY(double desktopCameraFlashOpacity READ desktopCameraFlashOpacity NOTIFY
                   desktopCameraFlashOpacityChanged)

public:
    // The platform's capture services, the screens and the desktop's clipboard and sharing.
    struct Platform
    {
        PlumoraScreenCaptureShareableContentCache& captureContent;
        PlumoraDesktopPhotoCapture& photo;
        PlumoraDesktopVideoCapture& video;
        PlumoraDesktopVideoTrimExport& trim;
        const PrivacyPermissions& permissions;
        const ScreenProvider& screens;
        Pasteboard& pasteboard;
        FileManagerReveal& fileManager;
        ShareServices& share;
    };

    struct Parts
    {
        Clock& clock;
        AppStatusModel& status;
        // The interaction hold, the presence bubble, drags and flights, and the overlay window.
        DesktopStageModel& stage;
        // The placement, the queued reminder and the selected pack.
        CompanionSceneModel& scene;
        DesktopInteractionGuard& guard;
        AccessModel& access;
        AccountModel& account;
        // A reminder's rest and the avatar's size.
        PlacementModel& placement;
        // The action menu the camera closes, and the companion's name.
        DesktopInteractionController& interaction;
        DesktopLocomotionController& locomotion;
        DesktopChatModel& chat;
        const SpeechCaptureSession& speech;
        // The browser-awareness outcome and the latest context snapshot.
        DesktopContextMonitor& context;
        // The overlay's frame on a screen, where the companion stands, and whether the overlay
        // takes clicks.
        DesktopOverlayPlacement& overlay;
        // The stage's camera facts: the radial menu hides and the flash draws from them.
        DesktopCompanionStageState& stageState;
        // The desktop chat hides while the camera captures.
        DesktopChatNookModel& nook;
        ProgressionModel& progression;
        // A refused grant spotlights the Screen Recording row.
        AppSettingsController& settings;
        DesktopChatFriendsPort& friends;
        Platform platform;
        // The mark drawn on photos, read when a photo is taken; none, or none read, draws none.
        std::function<std::optional<QImage>()> brandMark;
        // The program's own desktop-file id, which never counts as a fullscreen window or a meeting.
        QString ownApplicationID;
    };

    static constexpr double workingHoldSeconds = 30;
    static constexpr double releasedHoldSeconds = 1.4;
    static constexpr Duration chromeHideWait = std::chrono::milliseconds(110);
    static constexpr Duration followInterval = std::chrono::milliseconds(33);
    static constexpr Duration recordingLimit = std::chrono::seconds(12);
    static constexpr Duration flashFade = std::chrono::milliseconds(340);
    static constexpr int maximumShareFriends = 6;

    explicit DesktopCameraController(Parts parts, QObject* parent = nullptr);
    ~DesktopCameraController() override;

    // --- State
    bool desktopCameraCapturePresented() const { return m_capturePresented; }
    DesktopCameraCaptureMode desktopCameraCaptureMode() const { return m_captureMode; }
    DesktopCameraCaptureArea desktopCameraCaptureArea() const { return m_captureArea; }
    QSizeF desktopCameraCropOffset() const { return m_cropOffset; }
    QSizeF desktopCameraCropSize() const { return m_cropSize; }
    bool desktopCameraCaptureChromeSuppressed() const { return m_chromeSuppressed; }
    const std::optional<DesktopCameraRecordingState>& desktopCameraRecording() const { return m_recording; }
    bool desktopCameraRecordingActive() const { return m_recording.has_value(); }
    bool desktopCameraRecordingStopPending() const { return m_recordingStopPending; }
    const std::optional<DesktopCapturedMediaReview>& desktopCameraReview() const { return m_review; }
    bool desktopCameraReviewOpen() const { return m_review.has_value(); }
    // The trim of a video under review.
    DesktopCameraReviewTrim& trim() { return m_trim; }
    const DesktopCameraReviewTrim& trim() const { return m_trim; }
    double desktopCameraFlashOpacity() const { return m_flashOpacity; }
    // A recording's session is held; present exactly while recording.
    bool hasDesktopCameraRecordingSession() const { return bool(m_recordingSession); }
    // The camera frames, records or reviews.
    bool desktopCameraBusy() const { return m_capturePresented || m_recording || m_review; }

    // --- Capture control
    // The radial menu's camera button.
    Q_INVOKABLE void openDesktopCameraCapture();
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

    // --- Photo
    // The smart-crop rectangle in screen points on `screen`.
    QRectF desktopCameraCropRectInScreenPoints(const ScreenInfo& screen, const QRectF& stageViewport,
                                               const QRectF& companionFrameInStage) const;
    QCoro::Task<> captureDesktopPhoto(TaskContext context, std::optional<QRectF> cropRectInScreenPoints,
                                      bool reopenOverlayOnFailure);

    // --- Video
    QCoro::Task<> startDesktopCameraRecording(TaskContext context, QRectF stageViewport,
                                              QRectF companionFrameInStage);
    QCoro::Task<> stopDesktopCameraRecording(DesktopCameraRecordingStopReason reason, bool requestFocus);
    // The 360-point square on the companion in screen points, kept on the screen; none when
    // too little of it is on the screen.
    std::optional<QRectF> desktopCameraTrackingRectInScreenPoints(const ScreenInfo& screen) const;
    bool isDesktopCameraRecording() const { return m_recording.has_value(); }
    // Signing out takes the companion away: a recording is discarded as blocked capture, the
    // framing and the review close without focus.
    QCoro::Task<> closeDesktopCameraForCompanionRemoval() override;

    // --- Review
    void finishDesktopCameraReview(bool requestFocus);
    void updateDesktopCameraVideoTrim(std::optional<double> startFraction, std::optional<double> endFraction);
    QCoro::Task<> exportTrimmedDesktopCameraReview();
    bool copyDesktopCameraReviewPath();
    void revealDesktopCameraReviewInFinder();
    void discardDesktopCameraReview();
    // Accepted friends to send a note to: online first, then by name; at most six.
    QList<PlumoraMenuFriend> desktopCameraAvailableShareFriends() const;
    bool canShareDesktopCameraReview(DesktopCameraShareTarget target) const;
    QCoro::Task<> shareDesktopCameraReview(DesktopCameraShareTarget target);
    void shareDesktopCameraReviewWithFriend(const QString& friendID);

    // --- Crop frame
    // Stores a frame the framing overlay's drag ended with; each value is written only when it
    // changes.
    void storeDesktopCameraCropFrame(const QRectF& frame, const QPointF& companionCentre);

    // The overlay takes the keyboard again, so that Escape still reaches the camera.
    void focusDesktopCameraOverlay() { focusOverlay(); }

    // The screen a capture is of: the companion's display, else the preferred screen.
    std::optional<ScreenInfo> desktopCameraScreen() const;

Q_SIGNALS:
    void desktopCameraCapturePresentedChanged();
    void desktopCameraCaptureModeChanged();
    void desktopCameraCaptureAreaChanged();
    void desktopCameraCropOffsetChanged();
    void desktopCameraCropSizeChanged();
    void desktopCameraCaptureChromeSuppressedChanged();
    void desktopCameraRecordingChanged();
    void desktopCameraRecordingStopPendingChanged();
    void desktopCameraReviewChanged();
    void desktopCameraFlashOpacityChanged();

private:
    void setCapturePresented(bool value);
    void setCaptureMode(DesktopCameraCaptureMode value);
    void setCaptureArea(DesktopCameraCaptureArea value);
    void setCropOffset(QSizeF value);
    void setCropSize(QSizeF value);
    void setChromeSuppressed(bool value);
    void setRecording(std::optional<DesktopCameraRecordingState> value);
    void setRecordingStopPending(bool value);
    void setReview(std::optional<DesktopCapturedMediaReview> value);
    void setFlashOpacity(double value);
    // Tells the stage, the desktop chat and the overlay window what the camera shows now.
    void publishCameraFacts();

    void setStatus(const QString& message);
    void holdInteractionFor(double seconds);
    void focusOverlay();
    bool companionOnDesktop() const;
    bool captureAllowedHere() const;
    void restoreIdlePoseIfFree();
    void cancelRecordingTasks();
    void reopenDesktopCameraCaptureAfterFailureIfPossible(bool reopen);
    void triggerDesktopCameraFlash();
    void openReview(DesktopCapturedMediaReview review);
    void spotlightScreenRecordingIfRefused(bool refused);
    void startDesktopCameraRecordingFollowLoop(std::optional<QString> initialDisplayID);
    void startDesktopCameraRecordingAutoStopTask();
    QCoro::Task<> followRecording(TaskContext context, std::optional<QString> initialDisplayID);
    std::optional<ContextSnapshot> interruptingSnapshot() const;
    QString kindWord() const;
    // The companion left the desktop or browser awareness hides it: a recording stops for
    // `reason`, the framing closes, the review ends unless a trim is being saved.
    void endCameraForLostDesktop(DesktopCameraRecordingStopReason reason);
    bool reviewFileExists() const;

    Parts m_parts;

    bool m_capturePresented = false;
    DesktopCameraCaptureMode m_captureMode = DesktopCameraCaptureMode::photo;
    DesktopCameraCaptureArea m_captureArea = DesktopCameraCaptureArea::smartCrop;
    QSizeF m_cropOffset{0, 0};
    QSizeF m_cropSize{360, 360};
    bool m_chromeSuppressed = false;
    std::optional<DesktopCameraRecordingState> m_recording;
    bool m_recordingStopPending = false;
    std::optional<DesktopCapturedMediaReview> m_review;
    DesktopCameraReviewTrim m_trim;
    double m_flashOpacity = 0;

    std::unique_ptr<PlumoraDesktopVideoCaptureSession> m_recordingSession;
    TaskHandle m_followTask;
    TaskHandle m_autoStopTask;
    TaskHandle m_flashTask;
    CompanionPlacement m_placementSeen{};
    bool m_suppressionSeen = false;
};

} // namespace plumora
