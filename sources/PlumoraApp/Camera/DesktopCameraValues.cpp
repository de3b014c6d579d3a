#include "PlumoraApp/Camera/DesktopCameraValues.h"

#include <algorithm>

namespace plumora {

namespace DesktopCameraValues {

QString title(DesktopCameraCaptureMode mode)
{
    return mode == DesktopCameraCaptureMode::photo ? QStringLiteral("Photo") : QStringLiteral("Video");
}

QString symbol(DesktopCameraCaptureMode mode)
{
    return mode == DesktopCameraCaptureMode::photo ? QStringLiteral("camera.fill")
                                                   : QStringLiteral("video.fill");
}

QString rawValue(DesktopCameraCaptureArea area)
{
    switch (area) {
    case DesktopCameraCaptureArea::fullScreen:
        return QStringLiteral("fullScreen");
    case DesktopCameraCaptureArea::smartCrop:
        return QStringLiteral("smartCrop");
    case DesktopCameraCaptureArea::trackCompanion:
        return QStringLiteral("trackCompanion");
    }
    return {};
}

std::optional<DesktopCameraCaptureArea> captureArea(const QString& raw)
{
    for (const auto area : {DesktopCameraCaptureArea::fullScreen, DesktopCameraCaptureArea::smartCrop,
                            DesktopCameraCaptureArea::trackCompanion}) {
        if (rawValue(area) == raw)
            return area;
    }
    return std::nullopt;
}

QString title(DesktopCameraCaptureArea area)
{
    switch (area) {
    case DesktopCameraCaptureArea::fullScreen:
        return QStringLiteral("Full Screen");
    case DesktopCameraCaptureArea::smartCrop:
        return QStringLiteral("Crop");
    case DesktopCameraCaptureArea::trackCompanion:
        return QStringLiteral("Track");
    }
    return {};
}

QString symbol(DesktopCameraCaptureArea area)
{
    switch (area) {
    case DesktopCameraCaptureArea::fullScreen:
        return QStringLiteral("rectangle.inset.filled");
    case DesktopCameraCaptureArea::smartCrop:
        return QStringLiteral("crop");
    case DesktopCameraCaptureArea::trackCompanion:
        return QStringLiteral("scope");
    }
    return {};
}

bool isAvailable(DesktopCameraCaptureArea area, DesktopCameraCaptureMode mode)
{
    return !(area == DesktopCameraCaptureArea::trackCompanion && mode == DesktopCameraCaptureMode::photo);
}

QString title(DesktopCapturedMediaKind kind)
{
    return kind == DesktopCapturedMediaKind::photo ? QStringLiteral("Photo") : QStringLiteral("Video");
}

QString symbol(DesktopCapturedMediaKind kind)
{
    return kind == DesktopCapturedMediaKind::photo ? QStringLiteral("camera.fill")
                                                   : QStringLiteral("video.fill");
}

QString rawValue(DesktopCameraShareTarget target)
{
    switch (target) {
    case DesktopCameraShareTarget::open:
        return QStringLiteral("open");
    case DesktopCameraShareTarget::copy:
        return QStringLiteral("copy");
    case DesktopCameraShareTarget::folder:
        return QStringLiteral("folder");
    case DesktopCameraShareTarget::mail:
        return QStringLiteral("mail");
    }
    return {};
}

QString title(DesktopCameraShareTarget target)
{
    switch (target) {
    case DesktopCameraShareTarget::open:
        return QStringLiteral("Open");
    case DesktopCameraShareTarget::copy:
        return QStringLiteral("Copy");
    case DesktopCameraShareTarget::folder:
        return QStringLiteral("Show in Folder");
    case DesktopCameraShareTarget::mail:
        return QStringLiteral("Email");
    }
    return {};
}

QString symbol(DesktopCameraShareTarget target)
{
    switch (target) {
    case DesktopCameraShareTarget::open:
        return QStringLiteral("arrow.up.right.square");
    case DesktopCameraShareTarget::copy:
        return QStringLiteral("doc.on.doc");
    case DesktopCameraShareTarget::folder:
        return QStringLiteral("folder");
    case DesktopCameraShareTarget::mail:
        return QStringLiteral("envelope.fill");
    }
    return {};
}

} // namespace DesktopCameraValues

double DesktopCameraVideoTrimState::minimumSpan(double durationSeconds)
{
    return durationSeconds <= 0.75 ? 1.0 : 0.75 / durationSeconds;
}

DesktopCameraVideoTrimState DesktopCameraVideoTrimState::moved(std::optional<double> start,
                                                               std::optional<double> end) const
{
    const double span = minimumSpan(durationSeconds);
    double s = std::clamp(start.value_or(startFraction), 0.0, 1.0);
    double e = std::clamp(end.value_or(endFraction), 0.0, 1.0);
    s = std::min(s, e - span);
    e = std::max(e, s + span);
    if (e > 1) {
        e = 1;
        s = std::max(0.0, 1 - span);
    }
    if (s < 0) {
        s = 0;
        e = std::max(e, span);
    }
    return {.startFraction = s, .endFraction = e, .durationSeconds = durationSeconds};
}

bool DesktopCameraVideoTrimState::coversWholeClip() const
{
    return startFraction <= 0.0005 && endFraction >= 0.9995;
}

QString statusMessage(DesktopCameraRecordingStopReason reason)
{
    using Reason = DesktopCameraRecordingStopReason;
    switch (reason) {
    case Reason::userStop:
        return QStringLiteral("Video ready");
    case Reason::durationLimit:
        return QStringLiteral("Video reached the 12-second limit");
    case Reason::companionLeftDesktop:
        return QStringLiteral("Video stopped when the companion left the desktop");
    case Reason::captureBlocked:
        return QStringLiteral("Video stopped because capture is blocked here");
    case Reason::companionChangedDisplays:
        return QStringLiteral("Video stopped when the companion changed displays");
    case Reason::appInactive:
        return QStringLiteral("Video stopped while Fablewisp was inactive");
    case Reason::macInactive:
        return QStringLiteral("Video stopped when the computer went inactive");
    case Reason::fullscreenTakeover:
        return QStringLiteral("Video stopped when a fullscreen window took over");
    case Reason::macSleep:
        return QStringLiteral("Video stopped when the computer went to sleep");
    case Reason::meeting:
        return QStringLiteral("Video stopped for the meeting");
    }
    return {};
}

} // namespace plumora
