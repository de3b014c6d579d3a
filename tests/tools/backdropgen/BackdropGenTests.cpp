#include "TestSupport/Fixtures.h"
#include "backdropgen/BackdropArt.h"
#include "backdropgen/BackdropVideoWriter.h"

#include <QFileInfo>
#include <QTemporaryDir>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <cstdlib>

namespace plumora::backdropgen {
namespace {

// Mean difference per channel of two pictures of one size, 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return total / (3.0 * a.width() * a.height());
}

// What a video file holds, as a player reads it.
struct VideoProbe
{
    int videoStreams = 0;
    int audioStreams = 0;
    int otherStreams = 0;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    double seconds = 0;
    int decodedFrames = 0;
    bool firstFrameIsKey = false;
};

VideoProbe probe(const QString& path)
{
    VideoProbe result;
    AVFormatContext* format = nullptr;
    const QByteArray address = "file:" + QFile::encodeName(path);
    if (avformat_open_input(&format, address.constData(), nullptr, nullptr) < 0)
        return result;
    avformat_find_stream_info(format, nullptr);
    int videoIndex = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* parameters = format->streams[i]->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++result.videoStreams;
            videoIndex = int(i);
            result.codec = parameters->codec_id;
            result.width = parameters->width;
            result.height = parameters->height;
        } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
            ++result.audioStreams;
        } else {
            ++result.otherStreams;
        }
    }
    if (format->duration > 0)
        result.seconds = double(format->duration) / AV_TIME_BASE;
    if (videoIndex >= 0) {
        const AVCodecParameters* parameters = format->streams[videoIndex]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
        AVCodecContext* codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec, parameters);
        avcodec_open2(codec, decoder, nullptr);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        const auto receive = [&] {
            while (avcodec_receive_frame(codec, frame) == 0) {
                if (result.decodedFrames == 0)
                    result.firstFrameIsKey = frame->key_frame != 0;
                ++result.decodedFrames;
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == videoIndex && avcodec_send_packet(codec, packet) == 0)
                receive();
            av_packet_unref(packet);
        }
        avcodec_send_packet(codec, nullptr);
        receive();
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }
    avformat_close_input(&format);
    return result;
}

constexpr BackdropLook kSmallLook{64, 16, 12, 36};

// The encoder's statistics would drown the test output.
const bool kQuietEncoder = [] {
    av_log_set_level(AV_LOG_WARNING);
    return true;
}();

TEST(BackdropArt, TheLastFrameLeadsBackToTheFirstAsSmoothlyAsAnyOtherStep)
{
    double largestStep = 0;
    for (int index = 0; index + 1 < kSmallLook.frameCount; ++index) {
        largestStep = std::max(largestStep, meanDifference(renderBackdropFrame(kSmallLook, index),
                                                           renderBackdropFrame(kSmallLook, index + 1)));
    }
    const double seam = meanDifference(renderBackdropFrame(kSmallLook, kSmallLook.frameCount - 1),
                                       renderBackdropFrame(kSmallLook, 0));
    EXPECT_LE(seam, largestStep);
    EXPECT_EQ(renderBackdropFrame(kSmallLook, kSmallLook.frameCount), renderBackdropFrame(kSmallLook, 0));
    EXPECT_EQ(renderBackdropFrame(kSmallLook, -1),
              renderBackdropFrame(kSmallLook, kSmallLook.frameCount - 1));
}

TEST(BackdropArt, TheGlowsVisiblyDriftOverTheLoop)
{
    const QImage first = renderBackdropFrame(kSmallLook, 0);
    const QImage middle = renderBackdropFrame(kSmallLook, kSmallLook.frameCount / 2);
    EXPECT_GT(meanDifference(first, middle), 4.0) << "the backdrop barely moves";
}

TEST(BackdropVideo, HoldsOneSilentH264StreamWithEveryFrameStartingOnAKeyFrame)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("loop.mp4"));
    writeBackdropVideo(kSmallLook, path);

    const VideoProbe video = probe(path);
    EXPECT_EQ(video.videoStreams, 1);
    EXPECT_EQ(video.audioStreams, 0);
    EXPECT_EQ(video.otherStreams, 0);
    EXPECT_EQ(video.codec, AV_CODEC_ID_H264);
    EXPECT_EQ(video.width, kSmallLook.width);
    EXPECT_EQ(video.height, kSmallLook.height);
    EXPECT_EQ(video.decodedFrames, kSmallLook.frameCount);
    EXPECT_TRUE(video.firstFrameIsKey);
    EXPECT_NEAR(video.seconds, 3.0, 0.1);
}

struct RefusedWrite
{
    const char* name;
    BackdropLook look;
    const char* fileName;
    const char* reasonContains;
};

class RefusedBackdropWrites : public ::testing::TestWithParam<RefusedWrite>
{
};

TEST_P(RefusedBackdropWrites, NameTheProblemAndLeaveNoFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromUtf8(GetParam().fileName));
    try {
        writeBackdropVideo(GetParam().look, path);
        FAIL() << "the write was not refused";
    } catch (const BackdropWriteError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().reasonContains), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedBackdropWrites,
    ::testing::Values(RefusedWrite{"oddWidth", {63, 16, 12, 36}, "loop.mp4", "even"},
                      RefusedWrite{"tooSmall", {8, 8, 12, 36}, "loop.mp4", "at least 16"},
                      RefusedWrite{"noFrames", {64, 16, 12, 0}, "loop.mp4", "at least one frame"},
                      RefusedWrite{"missingFolder", kSmallLook, "no/such/folder/loop.mp4", "no/such/folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommittedBackdrop, IsAShortSmallSilentLoop)
{
    const QString path = testing::sourcePath(QStringLiteral("resources/Backgrounds/MenuHeaderBackdrop.mp4"));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_LT(QFileInfo(path).size(), 400 * 1024);
    const VideoProbe video = probe(path);
    EXPECT_EQ(video.videoStreams, 1);
    EXPECT_EQ(video.audioStreams, 0);
    EXPECT_TRUE(video.firstFrameIsKey);
    EXPECT_GT(video.decodedFrames, 0);
    EXPECT_GT(video.seconds, 2.0);
    EXPECT_LT(video.seconds, 20.0);
}

} // namespace
} // namespace plumora::backdropgen
