#pragma once

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace plumora {

// What a capture produces.
enum class DesktopCameraCaptureMode { photo, video };
// Which part of the screen is captured: the whole screen, the user's crop rectangle, or (video
// only) a square that follows the companion.
enum class DesktopCameraCaptureArea { fullScreen, smartCrop, trackCompanion };
// What a capture under review is.
enum class DesktopCapturedMediaKind { photo, video };
// What the review can do with a capture on this desktop: open it in its default program, copy it
// to the clipboard, show it in its folder, attach it to an e-mail.
enum class DesktopCameraShareTarget { open, copy, folder, mail };

namespace DesktopCameraValues {
// "Photo" / "Video": the raw value and the title.
QString title(DesktopCameraCaptureMode mode);
QString symbol(DesktopCameraCaptureMode mode);
QString rawValue(DesktopCameraCaptureArea area);
std::optional<DesktopCameraCaptureArea> captureArea(const QString& rawValue);
QString title(DesktopCameraCaptureArea area);
QString symbol(DesktopCameraCaptureArea area);
// Track is for video only.
bool isAvailable(DesktopCameraCaptureArea area, DesktopCameraCaptureMode mode);
QString title(DesktopCapturedMediaKind kind);
QString symbol(DesktopCapturedMediaKind kind);
QString rawValue(DesktopCameraShareTarget target);
QString title(DesktopCameraShareTarget target);
QString symbol(DesktopCameraShareTarget target);
} // namespace DesktopCameraValues

// One running video recording.
struct DesktopCameraRecordingState
{
    QDateTime startedAt;
    DesktopCameraCaptureArea captureArea = DesktopCameraCaptureArea::fullScreen;
    // Every recording stops by itself at this length.
    double maximumDuration = 12;
    bool operator==(const DesktopCameraRecordingState&) const = default;
};

// The capture shown in the review. A saved trim points `fileURL` at the new clip and leaves
// `originalFileURL` on the recording, so a clip is trimmed exactly when the two differ.
struct DesktopCapturedMediaReview
{
    QUuid id;
    DesktopCapturedMediaKind kind = DesktopCapturedMediaKind::photo;
    QUrl fileURL;
    QUrl originalFileURL;
    DesktopCameraCaptureArea captureArea = DesktopCameraCaptureArea::smartCrop;
    // 0 for a photo.
    double sourceDurationSeconds = 0;
    double durationSeconds = 0;
    bool operator==(const DesktopCapturedMediaReview&) const = default;
};

// The kept range of the reviewed video, as fractions of `durationSeconds`.
struct DesktopCameraVideoTrimState
{
    double startFraction = 0;
    double endFraction = 1;
    double durationSeconds = 0;
    bool operator==(const DesktopCameraVideoTrimState&) const = default;

    // The shortest kept part, as a fraction: 0.75 s, or the whole clip when it is no longer.
    static double minimumSpan(double durationSeconds);
    // The selection with the given handles moved (an absent one stays), kept within 0...1 and at
    // least the minimum span wide.
    DesktopCameraVideoTrimState moved(std::optional<double> start, std::optional<double> end) const;
    // Start at most 0.0005 and end at least 0.9995.
    bool coversWholeClip() const;
};

// Why a running video stops.
enum class DesktopCameraRecordingStopReason {
    userStop,
    durationLimit,
    companionLeftDesktop,
    captureBlocked,
    companionChangedDisplays,
    appInactive,
    macInactive,
    fullscreenTakeover,
    macSleep,
    meeting
};

// The status line's sentence when a recording ends for `reason`.
QString statusMessage(DesktopCameraRecordingStopReason reason);

} // namespace plumora
