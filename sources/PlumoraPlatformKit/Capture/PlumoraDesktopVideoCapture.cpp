#include "PlumoraPlatformKit/Capture/PlumoraDesktopVideoCapture.h"

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/SerialWorker.h"
#include "PlumoraPlatformKit/Capture/CaptureFileNames.h"
#include "PlumoraPlatformKit/Capture/CaptureGeometry.h"
#include "PlumoraPlatformKit/Capture/FfmpegVideoFileWriter.h"
#include "PlumoraPlatformKit/Logging.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

QString videoErrorDescription(PlumoraDesktopVideoCaptureError::Kind kind, const QString& underlying)
{
    using Kind = PlumoraDesktopVideoCaptureError::Kind;
    switch (kind) {
    case Kind::writerSetupFailed:
        return QStringLiteral("Fablewisp couldn't prepare the video capture: ") + underlying;
    case Kind::writerFailed:
        return QStringLiteral("Fablewisp couldn't finish the video capture: ") + underlying;
    case Kind::unavailableScreen:
        return QStringLiteral("Fablewisp couldn't find the current display.");
    case Kind::screenRecordingDenied:
        return QStringLiteral("Fablewisp needs Screen Recording access before it can record video.");
    case Kind::screenRecordingRestartRequired:
        return QStringLiteral(
            "Fablewisp needs to relaunch after Screen Recording was granted before it can record video.");
    case Kind::captureFailed:
        return QStringLiteral("Fablewisp couldn't start the screen recording.");
    case Kind::noFramesRecorded:
        return QStringLiteral("Fablewisp couldn't capture any video frames.");
    }
    return {};
}

const QString kVideoExtension = QStringLiteral("mp4");

} // namespace

namespace detail {

// The file and what was written to it. Apart from `queued`, touched only on the recording's
// worker once the recording runs.
struct VideoRecorder
{
    std::unique_ptr<VideoFileWriter> writer;
    // Frames handed to the worker and not yet encoded.
    std::atomic<int> queued{0};
    std::optional<Duration> first;
    std::optional<Duration> last;
    qint64 frames = 0;

    struct Finished
    {
        qint64 frames = 0;
        std::optional<Duration> first;
        std::optional<Duration> last;
        QString error;
    };

    Finished finish()
    {
        Finished outcome{frames, first, last, {}};
        try {
            if (writer)
                writer->finish();
        } catch (const VideoWriterError& error) {
            outcome.error = QString::fromStdString(error.what());
        }
        writer.reset();
        return outcome;
    }

    void append(const QImage& frame, Duration timestamp)
    {
        struct Done
        {
            std::atomic<int>& queued;
            ~Done() { queued.fetch_sub(1); }
        } done{queued};
        if (!writer)
            return;
        // The file's timeline starts at the first frame.
        if (!first)
            first = timestamp;
        if (writer->append(frame, timestamp - *first)) {
            ++frames;
            last = timestamp;
        }
    }
};

} // namespace detail

PlumoraDesktopVideoCaptureError::PlumoraDesktopVideoCaptureError(Kind kind, const QString& underlying)
    : PlumoraError(videoErrorDescription(kind, underlying).toStdString()), m_kind(kind),
      m_description(videoErrorDescription(kind, underlying))
{
}

qint64 plumoraRecordedDurationSeconds(std::optional<Duration> first, std::optional<Duration> last)
{
    if (!first || !last)
        return 1;
    const double span = toSeconds(*last - *first);
    if (!std::isfinite(span))
        return 1;
    const double whole = std::ceil(span);
    return whole < 2 ? 1 : qint64(whole);
}

PlumoraDesktopVideoCaptureSession::PlumoraDesktopVideoCaptureSession(Parts parts)
    : m_clock(parts.clock), m_source(parts.source), m_displayName(std::move(parts.displayName)),
      m_excludedWindowIds(std::move(parts.excludedWindowIds)), m_screenFrame(parts.screenFrame),
      m_activeCrop(parts.initialCrop), m_outputSize(parts.outputSize),
      m_finalPath(std::move(parts.finalPath)), m_partPath(CaptureFileNames::partPath(m_finalPath)),
      m_startDate(std::move(parts.startDate)), m_maxQueuedFrames(std::max(1, parts.maxQueuedFrames)),
      m_recorder(std::make_shared<detail::VideoRecorder>()),
      m_worker(std::make_unique<SerialWorker>("plumora-video"))
{
}

PlumoraDesktopVideoCaptureSession::~PlumoraDesktopVideoCaptureSession()
{
    m_stopping = true;
    m_frames.cancel();
    if (!m_fileTakenOver) {
        // Close the file before deleting it; the worker finishes this before it is joined.
        m_worker->post([recorder = m_recorder, part = m_partPath] {
            recorder->writer.reset();
            QFile::remove(part);
        });
    }
    m_worker.reset();
}

QCoro::Task<> PlumoraDesktopVideoCaptureSession::begin(VideoFileWriterFactory writers)
{
    using Kind = PlumoraDesktopVideoCaptureError::Kind;
    const qint64 bitRate =
        std::max<qint64>(2'000'000, qint64(m_outputSize.width()) * m_outputSize.height() * 8);
    const VideoWriterSettings settings{m_partPath, m_outputSize, PlumoraDesktopVideoCapture::framesPerSecond,
                                       bitRate, 60};
    // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
    auto open = [recorder = m_recorder, settings, writers = std::move(writers)] {
        recorder->writer = writers();
        if (!recorder->writer)
            throw VideoWriterError("no video writer");
        recorder->writer->open(settings);
        return recorder->writer->codecName();
    };
    std::optional<QString> setupFailure;
    try {
        m_codecName = co_await m_worker->run(std::move(open));
    } catch (const VideoWriterError& error) {
        setupFailure = QString::fromStdString(error.what());
    }
    if (setupFailure)
        throw PlumoraDesktopVideoCaptureError(Kind::writerSetupFailed, *setupFailure);

    // The first frame shows that the screen can be read at all.
    m_startedAt = m_clock.monotonicNow();
    QImage first;
    ScreenshotRequest request = nextRequest();
    try {
        first = co_await m_source.screenshot(std::move(request));
    } catch (const ScreenCaptureError& error) {
        qCWarning(lcPlatform) << "the screen recording could not start:" << error.what();
    }
    if (first.isNull())
        throw PlumoraDesktopVideoCaptureError(Kind::captureFailed);
    handFrame(first, Duration::zero());
    m_frames = startTask(m_clock, this, QStringLiteral("video frames"),
                         [this](TaskContext context) { return takeFrames(std::move(context)); });
}

QCoro::Task<> PlumoraDesktopVideoCaptureSession::takeFrames(TaskContext context)
{
    const Duration interval = seconds(1.0 / PlumoraDesktopVideoCapture::framesPerSecond);
    Duration due = m_startedAt;
    while (true) {
        due += interval;
        const Duration now = m_clock.monotonicNow();
        // Behind the screen (a slow grab): the missed frames are skipped, not bunched up.
        if (due < now)
            due += interval * ((now - due) / interval + 1);
        co_await context.sleep(due - now);
        const Duration timestamp = m_clock.monotonicNow() - m_startedAt;
        QImage frame;
        QString failure;
        ScreenshotRequest request = nextRequest();
        try {
            frame = co_await m_source.screenshot(std::move(request));
        } catch (const ScreenCaptureError& error) {
            failure = QString::fromStdString(error.what());
        }
        // The session may be gone while the screen was read.
        if (context.isCancelled())
            co_return;
        if (!failure.isEmpty() && !m_reportedFrameFailure) {
            m_reportedFrameFailure = true;
            qCWarning(lcPlatform) << "a video frame could not be read:" << failure;
        }
        if (!frame.isNull())
            handFrame(frame, timestamp);
    }
}

ScreenshotRequest PlumoraDesktopVideoCaptureSession::nextRequest()
{
    if (m_pendingCrop) {
        if (CaptureGeometry::clippedCrop(*m_pendingCrop, m_screenFrame))
            m_activeCrop = m_pendingCrop;
        m_pendingCrop.reset();
    }
    ScreenshotRequest request{m_displayName, std::nullopt, m_outputSize, m_excludedWindowIds};
    if (m_activeCrop) {
        if (const auto clipped = CaptureGeometry::clippedCrop(*m_activeCrop, m_screenFrame))
            request.sourceRect = CaptureGeometry::sourceRectInDisplayPoints(*clipped, m_screenFrame);
    }
    return request;
}

void PlumoraDesktopVideoCaptureSession::handFrame(const QImage& frame, Duration timestamp)
{
    if (m_stopping)
        return;
    // Real time: a frame that finds the encoder busy is dropped, never queued up.
    if (m_recorder->queued.load() >= m_maxQueuedFrames)
        return;
    m_recorder->queued.fetch_add(1);
    m_worker->post([recorder = m_recorder, frame, timestamp] { recorder->append(frame, timestamp); });
}

void PlumoraDesktopVideoCaptureSession::updateCropRectInScreenPoints(QRectF rect)
{
    rect = rect.normalized();
    if (m_stopping || rect.width() < 2 || rect.height() < 2)
        return;
    if (!m_pendingCrop && m_activeCrop == rect)
        return;
    m_pendingCrop = rect;
}

QCoro::Task<PlumoraDesktopVideoCaptureResult> PlumoraDesktopVideoCaptureSession::stop(bool discardPartialFile)
{
    using Kind = PlumoraDesktopVideoCaptureError::Kind;
    if (m_stopping)
        throw PlumoraDesktopVideoCaptureError(Kind::captureFailed);
    m_stopping = true;
    m_pendingCrop.reset();
    m_frames.cancel();

    // Queued behind the frames already handed over, which are written first.
    auto finish = [recorder = m_recorder] { return recorder->finish(); };
    const detail::VideoRecorder::Finished finished = co_await m_worker->run(std::move(finish));
    m_fileTakenOver = true;

    const qint64 duration = plumoraRecordedDurationSeconds(finished.first, finished.last);
    if (discardPartialFile || finished.frames == 0)
        QFile::remove(m_partPath);
    if (finished.frames == 0)
        throw PlumoraDesktopVideoCaptureError(Kind::noFramesRecorded);
    if (!finished.error.isEmpty()) {
        QFile::remove(m_partPath);
        throw PlumoraDesktopVideoCaptureError(Kind::writerFailed, finished.error);
    }
    PlumoraDesktopVideoCaptureResult result;
    result.durationSeconds = duration;
    if (discardPartialFile) {
        result.fileURL = fileURL();
        co_return result;
    }
    const QString published =
        CaptureFileNames::publish(m_partPath, m_finalPath, QString::fromLatin1(CaptureFileNames::videoPrefix),
                                  m_startDate, kVideoExtension);
    if (published.isEmpty()) {
        QFile::remove(m_partPath);
        throw PlumoraDesktopVideoCaptureError(Kind::writerFailed,
                                              QStringLiteral("the finished file could not be named"));
    }
    m_finalPath = published;
    result.fileURL = fileURL();
    co_return result;
}

PlumoraDesktopVideoCapture::PlumoraDesktopVideoCapture(Parts parts)
    : m_cache(parts.cache), m_permissions(parts.permissions), m_clock(parts.clock),
      m_saveDirectory(std::move(parts.saveDirectory)), m_options(std::move(parts.options))
{
    if (!m_options.writers)
        m_options.writers = [] { return std::make_unique<FfmpegVideoFileWriter>(); };
}

QCoro::Task<std::unique_ptr<PlumoraDesktopVideoCaptureSession>>
PlumoraDesktopVideoCapture::start(CaptureScreen screen, std::optional<QRectF> initialCropRectInScreenPoints,
                                  std::vector<std::uint32_t> excludedWindowIDs)
{
    using Kind = PlumoraDesktopVideoCaptureError::Kind;
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> asking = plumoraScreenCaptureAllowed(m_permissions);
    if (!co_await std::move(asking))
        throw PlumoraDesktopVideoCaptureError(Kind::screenRecordingDenied);

    const auto context = co_await m_cache.displayContext(screen.name, std::move(excludedWindowIDs));
    if (!context)
        throw PlumoraDesktopVideoCaptureError(Kind::unavailableScreen);

    const double scale = std::max(context->display.pointPixelScale, screen.backingScaleFactor);
    QSizeF points = context->display.frame.size();
    std::optional<QRectF> crop;
    if (initialCropRectInScreenPoints) {
        const auto clipped = CaptureGeometry::clippedCrop(*initialCropRectInScreenPoints, screen.frame);
        if (!clipped)
            throw PlumoraDesktopVideoCaptureError(Kind::captureFailed);
        points = clipped->size();
        crop = initialCropRectInScreenPoints->normalized();
    }

    if (!QDir().mkpath(m_saveDirectory))
        throw IoError(m_saveDirectory, QStringLiteral("the folder could not be created"));
    const QDateTime date = m_clock.now();
    QString path = CaptureFileNames::availableFile(
        m_saveDirectory, QString::fromLatin1(CaptureFileNames::videoPrefix), date, kVideoExtension);

    std::unique_ptr<PlumoraDesktopVideoCaptureSession> session(new PlumoraDesktopVideoCaptureSession(
        PlumoraDesktopVideoCaptureSession::Parts{.clock = m_clock,
                                                 .source = m_cache.source(),
                                                 .displayName = context->display.name,
                                                 .excludedWindowIds = context->excludedWindowIds,
                                                 .screenFrame = screen.frame,
                                                 .initialCrop = crop,
                                                 .outputSize = CaptureGeometry::videoPixelSize(points, scale),
                                                 .finalPath = std::move(path),
                                                 .startDate = date,
                                                 .maxQueuedFrames = m_options.maxQueuedFrames}));
    // A failure here destroys the session, which deletes what it had begun to write.
    co_await session->begin(m_options.writers);
    co_return std::move(session);
}

} // namespace plumora
