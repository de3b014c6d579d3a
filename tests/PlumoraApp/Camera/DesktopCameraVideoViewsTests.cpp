// The video's review player, the trim bar's times and the recording bar's clock, each against
// the rule a person sees: where the clip plays, which time a handle shows, what the bar counts.

#include "PlumoraApp/Camera/DesktopCameraRecordingHudModel.h"
#include "PlumoraApp/Camera/DesktopCameraReviewModel.h"
#include "PlumoraApp/Camera/DesktopCameraVideoPlayer.h"
#include "PlumoraApp/Camera/DesktopCameraVideoPlayerController.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace plumora {
namespace {

// Records what the controller asks of it; the position and the playing state are the test's.
class FakePlayer final : public DesktopCameraVideoPlayer
{
public:
    struct Log
    {
        std::vector<QUrl> loads;
        int unloads = 0;
        std::vector<double> seeks;
        int plays = 0;
        int pauses = 0;
        double position = 0;
        bool playing = false;
    };
    explicit FakePlayer(Log& log) : m_log(log) {}

    void load(const QUrl& file) override { m_log.loads.push_back(file); }
    void unload() override { ++m_log.unloads; }
    double positionSeconds() const override { return m_log.position; }
    bool playing() const override { return m_log.playing; }
    void seek(double seconds) override
    {
        m_log.seeks.push_back(seconds);
        m_log.position = seconds;
    }
    void play() override
    {
        ++m_log.plays;
        m_log.playing = true;
    }
    void pause() override
    {
        ++m_log.pauses;
        m_log.playing = false;
    }
    void setVideoOutput(QObject*) override {}

private:
    Log& m_log;
};

class VideoPlayerRules : public ::testing::Test
{
protected:
    VirtualClock clock;
    FakePlayer::Log log;
    DesktopCameraVideoPlayerController player{std::make_unique<FakePlayer>(log), clock};
    const QUrl clip = QUrl::fromLocalFile(QStringLiteral("/tmp/clip.mp4"));

    static DesktopCameraVideoTrimState trim(double start, double end) { return {start, end, 10}; }
};

TEST_F(VideoPlayerRules, ANewFileLoadsSeeksToTheStartAndPlaysOnlyInAWindow)
{
    player.configure(clip, trim(0.2, 0.8));
    ASSERT_EQ(log.loads.size(), 1u);
    EXPECT_EQ(log.seeks, std::vector<double>{2.0});
    EXPECT_EQ(log.plays, 0) << "played outside a window";

    player.setInWindow(true);
    EXPECT_EQ(log.plays, 1);
    player.setInWindow(false);
    EXPECT_EQ(log.pauses, 1);

    // Another file lets the first go before it loads.
    const QUrl other = QUrl::fromLocalFile(QStringLiteral("/tmp/trim.mp4"));
    player.configure(other, trim(0, 1));
    EXPECT_EQ(log.unloads, 1);
    EXPECT_EQ(log.loads.back(), other);
}

TEST_F(VideoPlayerRules, AnUpdateSeeksOnlyWhenTheRangeChangedOrThePositionIsOutsideIt)
{
    player.setInWindow(true);
    player.configure(clip, trim(0.2, 0.8));
    const struct
    {
        const char* what;
        double position;
        DesktopCameraVideoTrimState trim;
        std::optional<double> seek;
    } rows[] = {
        {"same range, inside", 4.0, trim(0.2, 0.8), std::nullopt},
        {"same range, before it", 1.0, trim(0.2, 0.8), 2.0},
        {"same range, after it", 9.0, trim(0.2, 0.8), 2.0},
        {"same range, unknown position", std::numeric_limits<double>::quiet_NaN(), trim(0.2, 0.8), 2.0},
        {"end moved, inside", 4.0, trim(0.2, 0.7), 2.0},
        {"start moved", 4.0, trim(0.3, 0.7), 3.0},
    };
    for (const auto& row : rows) {
        log.seeks.clear();
        log.position = row.position;
        const int plays = log.plays;
        player.configure(clip, row.trim);
        EXPECT_EQ(log.seeks, row.seek ? std::vector<double>{*row.seek} : std::vector<double>{}) << row.what;
        EXPECT_EQ(log.plays, plays + 1) << row.what << ": every update resumes playback";
    }
    EXPECT_EQ(log.loads.size(), 1u) << "the same file loaded again";
}

TEST_F(VideoPlayerRules, PlaybackLoopsJustBeforeTheEndOfTheRangeWhilePlaying)
{
    player.setInWindow(true);
    player.configure(clip, trim(0.2, 0.5));
    log.seeks.clear();

    log.position = 4.97;
    clock.advance(DesktopCameraVideoPlayerController::pollInterval);
    EXPECT_TRUE(log.seeks.empty()) << "looped early";
    log.position = 4.98;
    clock.advance(DesktopCameraVideoPlayerController::pollInterval);
    EXPECT_EQ(log.seeks, std::vector<double>{2.0});

    // Paused, it stays where it is.
    log.seeks.clear();
    log.playing = false;
    log.position = 4.99;
    clock.advance(DesktopCameraVideoPlayerController::pollInterval);
    EXPECT_TRUE(log.seeks.empty());
}

TEST_F(VideoPlayerRules, WithoutATrimTheClipPlaysOnceAndALaterUpdateDoesNotRestartIt)
{
    player.setInWindow(true);
    player.configure(clip, std::nullopt);
    log.seeks.clear();
    log.position = 1e6;
    clock.advance(DesktopCameraVideoPlayerController::pollInterval * 4);
    EXPECT_TRUE(log.seeks.empty()) << "the open range looped";
    player.configure(clip, std::nullopt);
    EXPECT_TRUE(log.seeks.empty()) << "an update that changes nothing restarted it";
}

TEST_F(VideoPlayerRules, TeardownStopsThePollAndForgetsTheFile)
{
    player.setInWindow(true);
    player.configure(clip, trim(0.2, 0.5));
    player.teardown();
    EXPECT_EQ(log.unloads, 1);
    EXPECT_FALSE(player.currentFile());
    log.seeks.clear();
    log.position = 4.99;
    clock.advance(DesktopCameraVideoPlayerController::pollInterval * 2);
    EXPECT_TRUE(log.seeks.empty());
    EXPECT_EQ(player.currentTrimRange(), DesktopCameraVideoPlayerController::TrimRange::open());
}

TEST(TrimBarTimes, AreShownToTheTenthAndOnAWholeSecondWithoutIt)
{
    const struct
    {
        double seconds;
        const char* text;
    } rows[] = {{0, "0:00"},  {4.26, "0:04.3"}, {12, "0:12"},     {59.96, "1:00"},
                {65, "1:05"}, {-3, "0:00"},     {0.05, "0:00.1"}, {std::nan(""), "0:00"}};
    for (const auto& row : rows)
        EXPECT_EQ(DesktopCameraReviewModel::formattedTrimTime(row.seconds), QString::fromUtf8(row.text))
            << row.seconds;
}

TEST(RecordingBarClock, CountsWholeSecondsAndLightsTheDotInTheFirstHalfOfEach)
{
    const QDateTime start(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    const struct
    {
        double after;
        const char* text;
        bool lit;
    } rows[] = {
        {0, "REC  00:00", true},  {3.7, "REC  00:03", false}, {12.0, "REC  00:12", true},
        {-5, "REC  00:00", true}, {75.2, "REC  01:15", true}, {0.5, "REC  00:00", false},
    };
    for (const auto& row : rows) {
        const auto elapsed = DesktopCameraRecordingHudModel::elapsed(
            start, start.addMSecs(qint64(std::llround(row.after * 1000))));
        EXPECT_EQ(elapsed.text, QString::fromUtf8(row.text)) << row.after;
        EXPECT_EQ(elapsed.dotLit, row.lit) << row.after;
    }
}

} // namespace
} // namespace plumora
