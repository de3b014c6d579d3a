#include "PlumoraApp/Speech/SpeechInputLevel.h"
#include "SpeechRecognizerFixture.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace plumora::testing {
namespace {

// --- The level and the RMS of a block ---

struct LevelCase
{
    const char* name;
    float amplitude; // every sample, alternating in sign
    double level;
};

class SpeechInputLevelTable : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P(SpeechInputLevelTable, MapsTheBlocksLoudness)
{
    const LevelCase& row = GetParam();
    std::vector<float> samples(1024);
    for (size_t index = 0; index < samples.size(); ++index)
        samples[index] = index % 2 ? row.amplitude : -row.amplitude;
    const AudioSampleBlock block{samples.data(), 1024, 1, 48000};
    EXPECT_NEAR(speechInputLevel(block), row.level, 0.0001);
    EXPECT_NEAR(speechRawRMS(block), row.amplitude, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechInputLevelTable,
    ::testing::Values(LevelCase{"silence", 0.0f, 0.0}, LevelCase{"belowMinus54dBFS", 0.0019f, 0.0},
                      LevelCase{"minus40dBFS", 0.01f, 0.4534}, LevelCase{"minus20dBFS", 0.1f, 0.8589},
                      LevelCase{"minus12dBFS", 0.2511887f, 1.0}, LevelCase{"fullScale", 1.0f, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpeechInputLevel, BlocksWithoutSamplesAreSilent)
{
    const float samples[] = {0.5f, -0.5f};
    for (const AudioSampleBlock& block :
         {AudioSampleBlock{nullptr, 2, 1, 16000}, AudioSampleBlock{samples, 0, 1, 16000},
          AudioSampleBlock{samples, 2, 0, 16000}}) {
        EXPECT_EQ(speechInputLevel(block), 0.0);
        EXPECT_EQ(speechRawRMS(block), 0.0);
    }
}

TEST(SpeechInputLevel, CountsEveryChannel)
{
    // Two frames of a loud left and a silent right channel.
    const float samples[] = {0.5f, 0.0f, -0.5f, 0.0f};
    EXPECT_NEAR(speechRawRMS(AudioSampleBlock{samples, 2, 2, 48000}), std::sqrt(0.125), 1e-9);
}

// --- The device description ---

TEST(InputDeviceDescription, NamesTheDeviceForDiagnostics)
{
    SimAudioDeviceInfo devices;
    devices.setDevice(7, {QStringLiteral("Headset of Ana"), QStringLiteral("bluetooth")});
    devices.setDevice(8, {std::nullopt, std::nullopt});
    devices.setDevice(9, {QStringLiteral("Desk mic"), QStringLiteral("other_firewire")});
    using Description = CompanionSpeechRecognizer::InputDeviceDescription;
    const struct
    {
        const char* name;
        std::optional<quint32> device;
        Description expected;
    } rows[] = {
        {"noDevice", std::nullopt, {"unknown", 0, "unknown", false}},
        {"bluetooth", 7, {"Headset of Ana", 7, "bluetooth", true}},
        {"nothingKnown", 8, {"unnamed", 8, "unknown", false}},
        {"otherBus", 9, {"Desk mic", 9, "other_firewire", false}},
        {"goneFromTheServer", 42, {"unnamed", 42, "unknown", false}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CompanionSpeechRecognizer::describeInputDevice(devices, row.device), row.expected)
            << row.name;
}

// --- The tap and its statistics ---

using SpeechRecognizerTap = SpeechRecognizerTest;

TEST_F(SpeechRecognizerTap, EveryBlockFeedsTheRequestAndTheLevelFromTheCaptureThread)
{
    start();
    std::vector<float> loud(1024, 0.1f);
    capture.deliver({loud, {}, loud});
    EXPECT_EQ(task().request()->blocksReceived(), 3);
    EXPECT_EQ(task().request()->framesReceived(), 2048);
    std::lock_guard guard(levelsLock);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_NEAR(levels[0], 0.8589, 0.0001);
    EXPECT_EQ(levels[1], 0.0);
}

TEST_F(SpeechRecognizerTap, LevelEventOnTheFirstBlockThenAtMostOnceASecond)
{
    start();
    const std::vector<float> block(1024, 0.01f);
    capture.deliver({block, block, block});
    advanceSeconds(0.9);
    capture.deliver({block});
    advanceSeconds(0.1);
    capture.deliver({block, block});
    const auto levelEvents = diagnostics.sink.named(QStringLiteral("recognizer_level"));
    ASSERT_EQ(levelEvents.size(), 2u);
    EXPECT_EQ(levelEvents[0].metadata,
              (DiagnosticsMetadata{{"session", "1"}, {"rms", "0.0100"}, {"buffer_count", "1"}}));
    EXPECT_EQ(levelEvents[1].metadata->at("buffer_count"), QStringLiteral("5"));
}

TEST_F(SpeechRecognizerTap, StopReportsTheBuffersAndTheirPeakIncludingEmptyOnes)
{
    start();
    capture.deliver({std::vector<float>(1024, 0.2f), {}, std::vector<float>(1024, 0.05f)});
    auto call = stop();
    task().end(true);
    deliverQueuedCalls();
    const auto stops = diagnostics.sink.named(QStringLiteral("recognizer_stop"));
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].level, PlumoraDiagnosticsLogLevel::info);
    EXPECT_EQ(
        stops[0].metadata,
        (DiagnosticsMetadata{
            {"session", "1"}, {"buffer_count", "3"}, {"peak_rms", "0.2000"}, {"had_transcript", "false"}}));
}

TEST_F(SpeechRecognizerTap, SessionWithoutAudioStopsWithAWarning)
{
    start();
    auto call = stop();
    advanceSeconds(0.35);
    deliverQueuedCalls();
    const auto stops = diagnostics.sink.named(QStringLiteral("recognizer_stop"));
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].level, PlumoraDiagnosticsLogLevel::warning);
    EXPECT_EQ(stops[0].metadata->at("buffer_count"), QStringLiteral("0"));
}

TEST(VoiceDiagnosticsBoxCounting, BuffersOfAnEndedOrOtherSessionAreNotCounted)
{
    VirtualClock clock;
    VoiceDiagnosticsBox box({.clock = clock, .diagnostics = nullptr});
    box.beginSession(3);
    box.recordBuffer(3, 0.1);
    box.recordBuffer(2, 0.9);
    const VoiceDiagnosticsBox::SessionTotals totals = box.endSession(3);
    EXPECT_EQ(totals.bufferCount, 1);
    EXPECT_DOUBLE_EQ(totals.peakRMS, 0.1);
    box.recordBuffer(3, 0.5);
    EXPECT_EQ(box.endSession(3).bufferCount, 1);
}

TEST(VoiceDiagnosticsBoxCounting, CountsEveryBufferFromTwoThreadsAtOnce)
{
    VirtualClock clock;
    VoiceDiagnosticsBox box({.clock = clock, .diagnostics = nullptr});
    box.beginSession(1);
    auto feed = [&box] {
        for (int index = 0; index < 5000; ++index)
            box.recordBuffer(1, 0.01);
    };
    std::thread first(feed);
    std::thread second(feed);
    first.join();
    second.join();
    EXPECT_EQ(box.endSession(1).bufferCount, 10000);
}

} // namespace
} // namespace plumora::testing
