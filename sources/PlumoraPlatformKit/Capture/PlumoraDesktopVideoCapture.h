#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopPhotoCapture.h"
#include "PlumoraPlatformKit/Capture/VideoFileWriter.h"

#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

namespace plumora {

class Clock;
class PrivacyPermissions;
class SerialWorker;

struct PlumoraDesktopVideoCaptureResult
{
    QUrl fileURL;
    // Whole seconds, never below 1.
    qint64 durationSeconds = 1;
    bool operator==(const PlumoraDesktopVideoCaptureResult&) const = default;
};

class PlumoraDesktopVideoCaptureError : public PlumoraError
{
public:
    enum class Kind {
        writerSetupFailed,
        writerFailed,
        unavailableScreen,
        screenRecordingDenied,
        screenRecordingRestartRequired,
        captureFailed,
        noFramesRecorded
    };
    // `underlying` is the writer's own error text, for writerSetupFailed and writerFailed.
    explicit PlumoraDesktopVideoCaptureError(Kind kind, const QString& underlying = {});
    Kind kind() const { return m_kind; }
    const QString& errorDescription() const { return m_description; }

private:
    Kind m_kind;
    QString m_description;
};

// The recorded length: from the first to the last frame written, rounded up to whole seconds,
// and 1 when there is no such span (the last frame's own length is not added).
qint64 plumoraRecordedDurationSeconds(std::optional<Duration> first, std::optional<Duration> last);

namespace detail {
struct VideoRecorder;
}

// One running recording. Frames are taken on the main thread at up to 30 a second and encoded on
// the recording's own worker; a frame that finds the encoder still busy is dropped, so the
// recording keeps up with the screen. The file is written under a hidden name in the same folder
// and gets its own name only once it is complete. Destroying a session that was not stopped
// deletes what was written.
class PlumoraDesktopVideoCaptureSession final : public QObject
{
    Q_OBJECT

public:
    ~PlumoraDesktopVideoCaptureSession() override;

    // Where the finished recording will be.
    QUrl fileURL() const { return QUrl::fromLocalFile(m_finalPath); }
    QSize outputPixelSize() const { return m_outputSize; }
    // The crop the frames use now; none for the whole screen.
    std::optional<QRectF> activeCropRectInScreenPoints() const { return m_activeCrop; }
    QString codecName() const { return m_codecName; }

    // Moves the recorded rectangle (screen points) from the next frame on. Rectangles under 2
    // points a side are ignored; several changes before the next frame collapse into the newest;
    // one off the screen is dropped when its turn comes. The frame size never changes.
    void updateCropRectInScreenPoints(QRectF rect);
    // Ends the recording: frames already taken are written, the file is completed and renamed to
    // its own name (or deleted when `discardPartialFile`). Throws PlumoraDesktopVideoCaptureError.
    // A recording is stopped once; a second stop throws captureFailed.
    QCoro::Task<PlumoraDesktopVideoCaptureResult> stop(bool discardPartialFile);

private:
    friend class PlumoraDesktopVideoCapture;
    struct Parts
    {
        Clock& clock;
        ScreenCaptureSource& source;
        QString displayName;
        std::vector<std::uint32_t> excludedWindowIds;
        QRectF screenFrame;
        std::optional<QRectF> initialCrop;
        QSize outputSize;
        QString finalPath;
        QDateTime startDate;
        int maxQueuedFrames;
    };

    explicit PlumoraDesktopVideoCaptureSession(Parts parts);
    QCoro::Task<> begin(VideoFileWriterFactory writers);
    QCoro::Task<> takeFrames(TaskContext context);
    ScreenshotRequest nextRequest();
    void handFrame(const QImage& frame, Duration timestamp);

    Clock& m_clock;
    ScreenCaptureSource& m_source;
    QString m_displayName;
    std::vector<std::uint32_t> m_excludedWindowIds;
    QRectF m_screenFrame;
    std::optional<QRectF> m_activeCrop;
    std::optional<QRectF> m_pendingCrop;
    QSize m_outputSize;
    QString m_finalPath;
    QString m_partPath;
    QString m_codecName;
    QDateTime m_startDate;
    int m_maxQueuedFrames;
    Duration m_startedAt{0};
    bool m_stopping = false;
    // Set once stop() has taken the written file over; until then the destructor deletes it.
    bool m_fileTakenOver = false;
    bool m_reportedFrameFailure = false;
    std::shared_ptr<detail::VideoRecorder> m_recorder;
    std::unique_ptr<SerialWorker> m_worker;
    TaskHandle m_frames;
};

struct PlumoraDesktopVideoCaptureOptions
{
    // The file's encoder; FFmpeg's when empty.
    VideoFileWriterFactory writers;
    // Frames that may wait for the encoder before new ones are dropped.
    int maxQueuedFrames = 3;
};

// Silent videos of a screen or of a rectangle of it that may move while it records, saved as MP4
// in the capture folder under a name nothing uses yet. Main thread.
class PlumoraDesktopVideoCapture
{
public:
    struct Parts
    {
        PlumoraScreenCaptureShareableContentCache& cache;
        PrivacyPermissions& permissions;
        Clock& clock;
        QString saveDirectory;
        PlumoraDesktopVideoCaptureOptions options = {};
    };

    explicit PlumoraDesktopVideoCapture(Parts parts);

    // Throws PlumoraDesktopVideoCaptureError, or the capture's and the file system's own errors
    // (ScreenCaptureError, IoError) unchanged. Nothing runs and no file is left after a throw.
    QCoro::Task<std::unique_ptr<PlumoraDesktopVideoCaptureSession>>
    start(CaptureScreen screen, std::optional<QRectF> initialCropRectInScreenPoints,
          std::vector<std::uint32_t> excludedWindowIDs);

    static constexpr int framesPerSecond = 30;

private:
    PlumoraScreenCaptureShareableContentCache& m_cache;
    PrivacyPermissions& m_permissions;
    Clock& m_clock;
    QString m_saveDirectory;
    PlumoraDesktopVideoCaptureOptions m_options;
};

} // namespace plumora
