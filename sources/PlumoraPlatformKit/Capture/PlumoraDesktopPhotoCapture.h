#pragma once

#include "PlumoraPlatformKit/Capture/PlumoraScreenCaptureShareableContentCache.h"

#include <QImage>
#include <QUrl>

namespace plumora {

class Clock;
class PrivacyPermissions;

// The screen a capture is of: its name, its frame in global points and its pixels per point.
struct CaptureScreen
{
    QString name;
    QRectF frame;
    double backingScaleFactor = 1;
    bool operator==(const CaptureScreen&) const = default;
};

struct PlumoraDesktopPhotoCaptureResult
{
    QUrl fileURL;
    bool operator==(const PlumoraDesktopPhotoCaptureResult&) const = default;
};

class PlumoraDesktopPhotoCaptureError : public PlumoraError
{
public:
    enum class Kind {
        saveFailed,
        unavailableScreen,
        screenRecordingDenied,
        screenRecordingRestartRequired,
        captureFailed,
        imageEncodingFailed
    };
    // `underlying` is the write's own error text, for saveFailed.
    explicit PlumoraDesktopPhotoCaptureError(Kind kind, const QString& underlying = {});
    Kind kind() const { return m_kind; }
    const QString& errorDescription() const { return m_description; }

private:
    Kind m_kind;
    QString m_description;
};

// Where photos, videos and trims are saved: the user's pictures folder, else the home folder.
QString plumoraCaptureSaveDirectory(const QString& picturesFolder);

// A still picture of a screen or a rectangle of it, the brand mark drawn in its lower right
// corner, saved as a PNG under a name nothing uses yet. Main thread.
class PlumoraDesktopPhotoCapture
{
public:
    struct Parts
    {
        PlumoraScreenCaptureShareableContentCache& cache;
        PrivacyPermissions& permissions;
        const Clock& clock;
        QString saveDirectory;
    };

    explicit PlumoraDesktopPhotoCapture(Parts parts);

    // Throws PlumoraDesktopPhotoCaptureError, or the capture's and the file system's own errors
    // (ScreenCaptureError, IoError) unchanged. The mark stays off `keepClear` (the companion, in
    // global points).
    QCoro::Task<PlumoraDesktopPhotoCaptureResult> capture(CaptureScreen screen,
                                                          std::optional<QImage> brandMark,
                                                          std::optional<QRectF> cropRectInScreenPoints,
                                                          std::vector<std::uint32_t> excludedWindowIDs,
                                                          std::optional<QRectF> keepClear = std::nullopt);

    // The picture with the mark drawn over it (the canvas is the picture's pixel size), in a
    // corner off `keepClear` (canvas pixels); without such a corner, no mark.
    static QImage composed(const QImage& captured, const std::optional<QImage>& brandMark,
                           const QRectF& keepClear = {});

private:
    PlumoraScreenCaptureShareableContentCache& m_cache;
    PrivacyPermissions& m_permissions;
    const Clock& m_clock;
    QString m_saveDirectory;
};

// Asks for screen capture the way every capture does: true when granted, else the user was
// sent to the consent (or settings) and refused.
QCoro::Task<bool> plumoraScreenCaptureAllowed(PrivacyPermissions& permissions);

} // namespace plumora
