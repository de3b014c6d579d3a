#include "PlumoraPlatformKit/Capture/PlumoraDesktopVideoCapture.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopVideoTrimExport.h"
#include "PlumoraPlatformKit/Capture/SimScreenCaptureSource.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"

#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/Capture/VideoTestDecoder.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gmock/gmock.h>

#include <future>

namespace plumora {
namespace {

using testing::waitForTaskResult;

using VideoKind = PlumoraDesktopVideoCaptureError::Kind;
using TrimKind = PlumoraDesktopVideoTrimExportError::Kind;

const QRectF kVideoScreenFrame(0, 0, 160, 120);

template <typename T> T videoRun(QCoro::Task<T> task)
{
    return waitForTaskResult(std::move(task));
}

template <typename Error, typename F> std::optional<Error> failureOf(F&& body)
{
    try {
        body();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

bool mostly(const QImage& frame, Qt::GlobalColor expected)
{
    if (frame.isNull())
        return false;
    const QColor seen = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    const QColor want(expected);
    return std::abs(seen.red() - want.red()) < 40 && std::abs(seen.green() - want.green()) < 40 &&
           std::abs(seen.blue() - want.blue()) < 40;
}

// A writer that does what a test scripts, where the real encoder cannot be made to fail.
struct VideoWriterScript
{
    bool failOpen = false;
    bool refuseFrames = false;
    bool failFinish = false;
    // Appends wait here until the test lets them through.
    std::shared_future<void> gate;
    std::atomic<int> appended{0};
};

class ScriptedVideoWriter final : public VideoFileWriter
{
public:
    explicit ScriptedVideoWriter(std::shared_ptr<VideoWriterScript> script) : m_script(std::move(script)) {}
    void open(const VideoWriterSettings& settings) override
    {
        if (m_script->failOpen)
            throw VideoWriterError("no encoder for this size");
        QFile file(settings.path);
        if (!file.open(QIODevice::WriteOnly))
            throw VideoWriterError("cannot create");
    }
    bool append(const QImage&, Duration) override
    {
        if (m_script->gate.valid())
            m_script->gate.wait();
        ++m_script->appended;
        return !m_script->refuseFrames;
    }
    void finish() override
    {
        if (m_script->failFinish)
            throw VideoWriterError("No space left on device");
    }
    QString codecName() const override { return "scripted"; }

private:
    std::shared_ptr<VideoWriterScript> m_script;
};

class VideoCaptureTest : public ::testing::Test
{
protected:
    VideoCaptureTest()
    {
        auto owned = std::make_unique<SimPrivacyPermissionBackend>();
        backend = owned.get();
        backend->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::granted);
        permissions = std::make_unique<PrivacyPermissions>(std::move(owned));
        source.setContent(
            {{CaptureDisplay{"main", kVideoScreenFrame, 1}}, {CaptureWindow{9, 1000, "Fablewisp"}}});
        source.setDisplayColor("main", Qt::blue);
    }
    // Every frame reaches the encoder however fast the virtual clock runs.
    static PlumoraDesktopVideoCaptureOptions everyFrame() { return {{}, 100000}; }
    PlumoraDesktopVideoCaptureOptions scripted(int maxQueuedFrames = 100000)
    {
        return {[script = script] { return std::make_unique<ScriptedVideoWriter>(script); }, maxQueuedFrames};
    }
    std::unique_ptr<PlumoraDesktopVideoCaptureSession>
    start(std::optional<QRectF> crop = std::nullopt, PlumoraDesktopVideoCaptureOptions options = everyFrame(),
          CaptureScreen screen = {"main", kVideoScreenFrame, 1})
    {
        PlumoraDesktopVideoCapture capture({.cache = cache,
                                            .permissions = *permissions,
                                            .clock = clock,
                                            .saveDirectory = folder(),
                                            .options = std::move(options)});
        return videoRun(capture.start(screen, crop, {9}));
    }
    QString folder() const { return pictures.filePath("Pictures"); }
    QStringList filesInFolder() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    std::optional<QRectF> lastSourceRect() const { return source.screenshots().back().sourceRect; }

    SimScreenCaptureSource source;
    PlumoraScreenCaptureShareableContentCache cache{source};
    SimPrivacyPermissionBackend* backend = nullptr;
    std::unique_ptr<PrivacyPermissions> permissions;
    VirtualClock clock{QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::LocalTime)};
    QTemporaryDir pictures;
    std::shared_ptr<VideoWriterScript> script = std::make_shared<VideoWriterScript>();
};

// Recording.

TEST_F(VideoCaptureTest, RecordsTheScreenToADatedMp4ThatDecodesAtTheScreensSize)
{
    auto session = start();
    const QString path = session->fileURL().toLocalFile();
    EXPECT_EQ(QFileInfo(path).fileName(), QString("Fablewisp Video 2025-03-07 at 14.05.09.mp4"));
    EXPECT_FALSE(QFileInfo::exists(path)) << "a file being written never carries the final name";
    EXPECT_EQ(session->codecName(), "libx264");
    clock.advance(seconds(2.2));
    const auto result = videoRun(session->stop(false));
    EXPECT_EQ(result.fileURL, session->fileURL());
    EXPECT_EQ(result.durationSeconds, 3) << "2.2 s between the first and the last frame";

    const auto video = testing::decodeVideo(path);
    ASSERT_TRUE(video.opened);
    EXPECT_EQ(video.codec, "h264");
    EXPECT_EQ(video.size, QSize(160, 120));
    EXPECT_NEAR(video.frames, 67, 3);
    EXPECT_NEAR(video.durationSeconds, 2.23, 0.1);
    EXPECT_TRUE(mostly(video.firstFrame, Qt::blue));
    EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(path).fileName()});
    ASSERT_FALSE(source.screenshots().empty());
    EXPECT_EQ(source.screenshots()[0].excludedWindowIds, std::vector<std::uint32_t>{9});
}

TEST_F(VideoCaptureTest, RecordingsInTheSameSecondKeepEachOther)
{
    auto first = start();
    auto second = start();
    EXPECT_EQ(QFileInfo(second->fileURL().toLocalFile()).fileName(),
              QString("Fablewisp Video 2025-03-07 at 14.05.09 2.mp4"));
    clock.advance(seconds(0.5));
    EXPECT_TRUE(QFileInfo::exists(videoRun(first->stop(false)).fileURL.toLocalFile()));
    EXPECT_TRUE(QFileInfo::exists(videoRun(second->stop(false)).fileURL.toLocalFile()));
}

TEST(VideoDuration, IsTheSpanOfTheWrittenFramesInWholeSecondsAtLeastOne)
{
    struct Row
    {
        const char* name;
        std::optional<double> first;
        std::optional<double> last;
        qint64 expected;
    };
    const Row rows[] = {
        {"no frame written", std::nullopt, std::nullopt, 1},
        {"a single frame", 0.5, 0.5, 1},
        {"under a second", 0.0, 0.4, 1},
        {"a second and a half rounds up", 0.0, 1.5, 2},
        {"exactly two seconds", 1.0, 3.0, 2},
        {"just over two seconds", 0.0, 2.01, 3},
    };
    const auto at = [](std::optional<double> value) -> std::optional<Duration> {
        return value ? std::optional(seconds(*value)) : std::nullopt;
    };
    for (const Row& row : rows)
        EXPECT_EQ(plumoraRecordedDurationSeconds(at(row.first), at(row.last)), row.expected) << row.name;
}

// Crops.

TEST_F(VideoCaptureTest, TheFrameSizeIsFixedAtStartFromTheClippedCropAtTheLargerScale)
{
    // Partly off the screen: 51 × 31 points remain; at scale 2 that is 102 × 62 pixels.
    auto session = start(QRectF(-10, -10, 61, 41), everyFrame(), {"main", kVideoScreenFrame, 2});
    EXPECT_EQ(session->outputPixelSize(), QSize(102, 62));
    EXPECT_EQ(lastSourceRect(), QRectF(0, 0, 51, 31));
    session->updateCropRectInScreenPoints({50, 50, 100, 60});
    clock.advance(seconds(0.5));
    EXPECT_EQ(source.screenshots().back().outputPixelSize, QSize(102, 62));
    EXPECT_EQ(lastSourceRect(), QRectF(50, 50, 100, 60));
    const auto result = videoRun(session->stop(false));
    EXPECT_EQ(testing::decodeVideo(result.fileURL.toLocalFile()).size, QSize(102, 62));
}

TEST_F(VideoCaptureTest, CropChangesApplyFromTheNextFrameNewestFirstAndBadOnesAreDropped)
{
    auto session = start(QRectF(10, 10, 40, 30));
    EXPECT_EQ(lastSourceRect(), QRectF(10, 10, 40, 30));
    struct Step
    {
        const char* name;
        std::vector<QRectF> updates;
        QRectF expected;
    };
    const Step steps[] = {
        {"a negative size is made positive", {QRectF(60, 50, -20, -10)}, QRectF(40, 40, 20, 10)},
        {"under 2 points wide is ignored", {QRectF(0, 0, 1.5, 300)}, QRectF(40, 40, 20, 10)},
        {"2 × 2 points is enough", {QRectF(5, 5, 2, 2)}, QRectF(5, 5, 2, 2)},
        {"wholly off the screen is dropped", {QRectF(500, 500, 40, 40)}, QRectF(5, 5, 2, 2)},
        {"changes between two frames collapse into the newest",
         {QRectF(1, 1, 10, 10), QRectF(2, 2, 10, 10), QRectF(3, 3, 10, 10)},
         QRectF(3, 3, 10, 10)},
        {"the active crop sent again while another is pending wins",
         {QRectF(70, 70, 10, 10), QRectF(3, 3, 10, 10)},
         QRectF(3, 3, 10, 10)},
    };
    for (const Step& step : steps) {
        for (const QRectF& update : step.updates)
            session->updateCropRectInScreenPoints(update);
        const std::size_t before = source.screenshots().size();
        clock.advance(seconds(1.0 / 30));
        ASSERT_EQ(source.screenshots().size(), before + 1) << step.name;
        EXPECT_EQ(lastSourceRect(), step.expected) << step.name;
        EXPECT_EQ(source.screenshots().back().outputPixelSize, QSize(40, 30)) << step.name;
    }
    videoRun(session->stop(true));
}

TEST_F(VideoCaptureTest, AMovingCropIsFollowedFrameByFrame)
{
    source.setWindowArea(3, {0, 40, 20, 20}, Qt::green);
    auto session = start(QRectF(0, 40, 20, 20));
    for (int step = 1; step <= 20; ++step) {
        source.setWindowArea(3, {step * 4.0, 40, 20, 20}, Qt::green);
        session->updateCropRectInScreenPoints({step * 4.0, 40, 20, 20});
        clock.advance(seconds(1.0 / 30));
        EXPECT_EQ(lastSourceRect(), QRectF(step * 4.0, 40, 20, 20));
    }
    const auto video = testing::decodeVideo(videoRun(session->stop(false)).fileURL.toLocalFile());
    EXPECT_EQ(video.size, QSize(20, 20));
    EXPECT_NEAR(video.frames, 21, 1);
    EXPECT_TRUE(mostly(video.lastFrame, Qt::green)) << "the crop kept the moving window in view";
}

// Start failures.

TEST_F(VideoCaptureTest, AFailedStartLeavesNothingRunningAndNoFile)
{
    struct Row
    {
        const char* name;
        std::function<void()> arrange;
        std::optional<QRectF> crop;
        CaptureScreen screen;
        VideoKind expected;
        QString description;
    };
    const CaptureScreen main{"main", kVideoScreenFrame, 1};
    const std::vector<Row> rows = {
        {"consent refused",
         [this] {
             backend->setStatus(PlumoraPrivacyPermission::screenRecording,
                                SystemPermissionStatus::notDetermined);
             backend->setPromptAnswer(PlumoraPrivacyPermission::screenRecording, false);
         },
         std::nullopt, main, VideoKind::screenRecordingDenied,
         "Fablewisp needs Screen Recording access before it can record video."},
        {"unknown screen", [] {}, std::nullopt, CaptureScreen{"gone", {0, 0, 10, 10}, 1},
         VideoKind::unavailableScreen, "Fablewisp couldn't find the current display."},
        {"crop wholly off the screen", [] {}, QRectF(-100, -100, 50, 50), main, VideoKind::captureFailed,
         "Fablewisp couldn't start the screen recording."},
        {"the screen cannot be read", [this] { source.setScreenshotFailure("BadMatch"); }, std::nullopt, main,
         VideoKind::captureFailed, "Fablewisp couldn't start the screen recording."},
        {"the encoder refuses", [this] { script->failOpen = true; }, std::nullopt, main,
         VideoKind::writerSetupFailed,
         "Fablewisp couldn't prepare the video capture: no encoder for this size"},
    };
    for (const Row& row : rows) {
        row.arrange();
        const auto error =
            failureOf<PlumoraDesktopVideoCaptureError>([&] { start(row.crop, scripted(), row.screen); });
        ASSERT_TRUE(error) << row.name;
        EXPECT_EQ(error->kind(), row.expected) << row.name;
        EXPECT_EQ(error->errorDescription(), row.description) << row.name;
        EXPECT_TRUE(filesInFolder().isEmpty()) << row.name;
        const std::size_t shots = source.screenshots().size();
        clock.advance(seconds(1));
        EXPECT_EQ(source.screenshots().size(), shots) << row.name << ": frames are still taken";
        // Back to a working desktop for the next row.
        backend->setStatus(PlumoraPrivacyPermission::screenRecording, SystemPermissionStatus::granted);
        source.setScreenshotFailure({});
        script->failOpen = false;
    }
}

// Stopping.

TEST_F(VideoCaptureTest, DiscardingDeletesTheFileButStillAnswers)
{
    auto session = start();
    clock.advance(seconds(1));
    const auto result = videoRun(session->stop(true));
    EXPECT_EQ(result.fileURL, session->fileURL());
    EXPECT_EQ(result.durationSeconds, 1);
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(VideoCaptureTest, NoFrameWrittenEndsWithNoFramesRecordedAndNoFile)
{
    script->refuseFrames = true;
    auto session = start(std::nullopt, scripted());
    clock.advance(seconds(1));
    const auto error = failureOf<PlumoraDesktopVideoCaptureError>([&] { videoRun(session->stop(false)); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), VideoKind::noFramesRecorded);
    EXPECT_EQ(error->errorDescription(), "Fablewisp couldn't capture any video frames.");
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(VideoCaptureTest, AWriterFailureAtTheEndDeletesTheFile)
{
    script->failFinish = true;
    auto session = start(std::nullopt, scripted());
    clock.advance(seconds(1));
    const auto error = failureOf<PlumoraDesktopVideoCaptureError>([&] { videoRun(session->stop(false)); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), VideoKind::writerFailed);
    EXPECT_EQ(error->errorDescription(),
              "Fablewisp couldn't finish the video capture: No space left on device");
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(VideoCaptureTest, AfterStopNoFrameIsTakenAndASecondStopIsRefused)
{
    auto session = start();
    clock.advance(seconds(0.5));
    videoRun(session->stop(false));
    const std::size_t shots = source.screenshots().size();
    session->updateCropRectInScreenPoints({0, 0, 50, 50});
    clock.advance(seconds(1));
    EXPECT_EQ(source.screenshots().size(), shots);
    const auto again = failureOf<PlumoraDesktopVideoCaptureError>([&] { videoRun(session->stop(false)); });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->kind(), VideoKind::captureFailed);
    EXPECT_TRUE(QFileInfo::exists(session->fileURL().toLocalFile()));
}

TEST_F(VideoCaptureTest, ARecordingDroppedWithoutStopLeavesNoFile)
{
    auto session = start();
    clock.advance(seconds(0.5));
    session.reset();
    clock.advance(seconds(0.5));
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(VideoCaptureTest, FramesThatFindTheEncoderBusyAreDroppedNotQueued)
{
    std::promise<void> release;
    script->gate = release.get_future().share();
    auto session = start(std::nullopt, scripted(2));
    clock.advance(seconds(1));
    EXPECT_EQ(source.screenshots().size(), 31u) << "the screen is still read 30 times a second";
    release.set_value();
    const auto result = videoRun(session->stop(false));
    EXPECT_EQ(script->appended.load(), 2) << "the frame being encoded and one waiting";
    EXPECT_EQ(result.durationSeconds, 1);
}

TEST_F(VideoCaptureTest, UnreadableFramesAreSkippedAndTheRecordingGoesOn)
{
    auto session = start();
    clock.advance(seconds(0.5));
    source.setScreenshotFailure("the display is gone");
    clock.advance(seconds(0.5));
    source.setScreenshotFailure({});
    clock.advance(seconds(0.5));
    const auto result = videoRun(session->stop(false));
    EXPECT_EQ(result.durationSeconds, 2);
    EXPECT_NEAR(testing::decodeVideo(result.fileURL.toLocalFile()).frames, 31, 2);
}

// Trims.

TEST(VideoTrimRange, ClampsToTheVideoAndKeepsAtLeastATenthOfASecond)
{
    struct Row
    {
        const char* name;
        double duration;
        double start;
        double end;
        std::optional<PlumoraVideoTrimRange> expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {"inside the video", 10, 2, 5, PlumoraVideoTrimRange{2, 5, 3}},
        {"a negative start is 0 and an end past the video is its end", 10, -3, 20,
         PlumoraVideoTrimRange{0, 10, 10}},
        {"a start at or past the end keeps the last tenth", 10, 12, 15, PlumoraVideoTrimRange{9.9, 10, 0.1}},
        {"an end before the start is raised to a tenth after it", 10, 3, 1,
         PlumoraVideoTrimRange{3, 3.1, 0.1}},
        {"a video shorter than a tenth cannot be trimmed", 0.05, 0, 0.05, std::nullopt},
        {"a video of unknown length cannot be trimmed", nan, 0, 1, std::nullopt},
        {"a start that is not a number is refused", 10, nan, 5, std::nullopt},
    };
    for (const Row& row : rows) {
        const auto range = plumoraVideoTrimRange(row.duration, row.start, row.end);
        ASSERT_EQ(range.has_value(), row.expected.has_value()) << row.name;
        if (range) {
            EXPECT_DOUBLE_EQ(range->start, row.expected->start) << row.name;
            EXPECT_DOUBLE_EQ(range->end, row.expected->end) << row.name;
            EXPECT_NEAR(range->length, row.expected->length, 1e-9) << row.name;
        }
    }
}

class VideoTrimTest : public VideoCaptureTest
{
protected:
    // Three seconds: red, then green, then blue; key frames every two seconds.
    QString recordColours()
    {
        source.setDisplayColor("main", Qt::red);
        auto session = start();
        clock.advance(seconds(1));
        source.setDisplayColor("main", Qt::green);
        clock.advance(seconds(1));
        source.setDisplayColor("main", Qt::blue);
        clock.advance(seconds(1));
        return videoRun(session->stop(false)).fileURL.toLocalFile();
    }
    static QByteArray digest(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    }
    PlumoraDesktopVideoTrimExport trims{clock, folder()};
};

TEST_F(VideoTrimTest, StartsAtTheRequestedTimeBetweenKeyFramesWithoutTouchingTheSource)
{
    const QString source = recordColours();
    const QByteArray before = digest(source);
    const auto result = videoRun(trims.exportTrim(QUrl::fromLocalFile(source), 1.2, 2.5));
    // Named for the moment of the trim, three seconds after the recording began.
    EXPECT_EQ(QFileInfo(result.fileURL.toLocalFile()).fileName(),
              QString("Fablewisp Video Trim 2025-03-07 at 14.05.12.mp4"));
    EXPECT_NEAR(result.durationSeconds, 1.3, 1e-9);

    const auto video = testing::decodeVideo(result.fileURL.toLocalFile());
    ASSERT_TRUE(video.opened);
    EXPECT_EQ(video.codec, "h264") << "copied, not encoded again";
    EXPECT_EQ(video.size, QSize(160, 120));
    EXPECT_NEAR(video.durationSeconds, 1.3, 0.05);
    EXPECT_NEAR(video.frames, 39, 2);
    EXPECT_TRUE(mostly(video.firstFrame, Qt::green)) << "nothing from before the start is shown";
    EXPECT_TRUE(mostly(video.lastFrame, Qt::blue));
    EXPECT_EQ(digest(source), before);

    const auto second = videoRun(trims.exportTrim(QUrl::fromLocalFile(source), 0, 100));
    EXPECT_EQ(QFileInfo(second.fileURL.toLocalFile()).fileName(),
              QString("Fablewisp Video Trim 2025-03-07 at 14.05.12 2.mp4"));
    EXPECT_NEAR(testing::decodeVideo(second.fileURL.toLocalFile()).durationSeconds, second.durationSeconds,
                0.05);
}

TEST_F(VideoTrimTest, RefusesWithoutWritingAFile)
{
    // One frame: a thirtieth of a second, too short for any trim.
    auto session = start();
    const QString tooShort = videoRun(session->stop(false)).fileURL.toLocalFile();
    const QString notAVideo = pictures.filePath("notes.mp4");
    {
        QFile file(notAVideo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not a video");
    }
    // A fifth of a second of silence: a media file without a picture.
    const QString sound = pictures.filePath("silence.wav");
    {
        QFile file(sound);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        out.setByteOrder(QDataStream::LittleEndian);
        const quint32 samples = 1600;
        out.writeRawData("RIFF", 4);
        out << quint32(36 + samples * 2);
        out.writeRawData("WAVEfmt ", 8);
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
            << quint16(16);
        out.writeRawData("data", 4);
        out << quint32(samples * 2);
        file.write(QByteArray(int(samples * 2), '\0'));
    }
    struct Row
    {
        const char* name;
        QUrl source;
        TrimKind expected;
        QString description;
    };
    const Row rows[] = {
        {"no file there", QUrl::fromLocalFile(pictures.filePath("gone.mp4")), TrimKind::sourceUnavailable,
         "Fablewisp couldn't find the saved video."},
        {"a folder", QUrl::fromLocalFile(pictures.path()), TrimKind::sourceUnavailable,
         "Fablewisp couldn't find the saved video."},
        {"not a local file", QUrl("https://example.com/clip.mp4"), TrimKind::sourceUnavailable,
         "Fablewisp couldn't find the saved video."},
        {"too short", QUrl::fromLocalFile(tooShort), TrimKind::invalidTimeRange,
         "Fablewisp needs a longer video selection to save that trim."},
        {"sound without a picture", QUrl::fromLocalFile(sound), TrimKind::exporterUnavailable,
         "Fablewisp couldn't prepare the trimmed video."},
    };
    const QStringList before = filesInFolder();
    for (const Row& row : rows) {
        const auto error = failureOf<PlumoraDesktopVideoTrimExportError>(
            [&] { videoRun(trims.exportTrim(row.source, 0, 10)); });
        ASSERT_TRUE(error) << row.name;
        EXPECT_EQ(error->kind(), row.expected) << row.name;
        EXPECT_EQ(error->errorDescription(), row.description) << row.name;
    }
    const auto unreadable = failureOf<PlumoraDesktopVideoTrimExportError>(
        [&] { videoRun(trims.exportTrim(QUrl::fromLocalFile(notAVideo), 0, 10)); });
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->kind(), TrimKind::exportFailed);
    EXPECT_TRUE(unreadable->errorDescription().startsWith("Fablewisp couldn't save the trimmed video: "));
    EXPECT_EQ(filesInFolder(), before);
}

TEST_F(VideoTrimTest, AMissingSourceCreatesNotEvenTheFolder)
{
    PlumoraDesktopVideoTrimExport elsewhere{clock, pictures.filePath("Elsewhere")};
    EXPECT_THROW(videoRun(elsewhere.exportTrim(QUrl::fromLocalFile(pictures.filePath("gone.mp4")), 0, 1)),
                 PlumoraDesktopVideoTrimExportError);
    EXPECT_FALSE(QFileInfo::exists(pictures.filePath("Elsewhere")));
}

} // namespace
} // namespace plumora
