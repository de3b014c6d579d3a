#include "PlumoraPlatformKit/Audio/EchoCaptureTimeline.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace plumora;

namespace {

constexpr int kTimelineRate = 16000;

AudioTimestamp atMs(double ms)
{
    return AudioTimestamp{} + std::chrono::seconds(1000) + std::chrono::microseconds(std::int64_t(ms * 1000));
}

// A capture block starting at `index`, handed over `recordedByMs` after the monotonic zero.
struct NotedBlock
{
    std::uint64_t index;
    double recordedByMs;
};

struct TimelineCase
{
    const char* what;
    std::vector<NotedBlock> blocks;
    double askedAtMs;
    std::optional<std::int64_t> expected;
};

// Blocks of 1,024 samples (64 ms) from sample 0 at 100 ms on, each handed over 64 ms after its
// first sample plus `lateMs[i]`.
std::vector<NotedBlock> blocksFrom100Ms(std::vector<double> lateMs)
{
    std::vector<NotedBlock> blocks;
    for (std::size_t i = 0; i < lateMs.size(); ++i)
        blocks.push_back({i * 1024, 100 + double(i) * 64 + 64 + lateMs[i]});
    return blocks;
}

TEST(EchoCaptureTimeline, PlacesAMomentOnTheMicrophonesSampleCount)
{
    const std::vector<TimelineCase> cases{
        {"nothing captured yet", {}, 500, std::nullopt},
        {"blocks handed over at once", blocksFrom100Ms({0, 0, 0}), 600, (600 - 164) * 16},
        {"a block handed over late does not move the count", blocksFrom100Ms({0, 0, 45, 80, 0}), 600,
         (600 - 164) * 16},
        {"a late first block is corrected by one handed over at once", blocksFrom100Ms({70, 30, 0, 50}), 600,
         (600 - 164) * 16},
        {"only late blocks: the count is put no later than they allow", blocksFrom100Ms({30, 40, 35}), 600,
         (600 - 194) * 16},
        {"a moment before the first sample", blocksFrom100Ms({0}), 160, -4 * 16},
    };
    for (const TimelineCase& row : cases) {
        EchoCaptureTimeline timeline(kTimelineRate);
        for (const NotedBlock& block : row.blocks)
            timeline.noteCapture(block.index, atMs(block.recordedByMs));
        EXPECT_EQ(timeline.sampleAt(atMs(row.askedAtMs)), row.expected) << row.what;
    }
}

// A microphone whose clock runs 0.1 % slow against the monotonic one, each block handed over as
// its first sample is recorded: on the monotonic clock the count falls ever further behind. A
// start kept from 30 s ago would place the moment 30 ms past the sample recorded then, where the
// canceller would put a reference after its echo; the timeline keeps within its window's drift.
TEST(EchoCaptureTimeline, FollowsAMicrophoneWhoseClockRunsSlow)
{
    EchoCaptureTimeline timeline(kTimelineRate);
    const double blockMs = 64 * 1.001;
    const int blocks = int(3 * EchoCaptureTimeline::windowSeconds * 1000 / blockMs);
    for (int i = 0; i < blocks; ++i)
        timeline.noteCapture(std::uint64_t(i) * 1024, atMs(i * blockMs));
    const std::optional<std::int64_t> sample = timeline.sampleAt(atMs((blocks - 1) * blockMs));
    ASSERT_TRUE(sample);
    const std::int64_t recordedThen = std::int64_t(blocks - 1) * 1024;
    // 0.1 % of the 10 s window is 160 samples.
    EXPECT_NEAR(double(*sample), double(recordedThen), 170.0);
}

} // namespace
