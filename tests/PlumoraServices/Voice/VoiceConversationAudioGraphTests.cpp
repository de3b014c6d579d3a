#include "PlumoraPlatformKit/Audio/SimAudioCapture.h"
#include "PlumoraPlatformKit/Audio/SimAudioOutput.h"
#include "PlumoraServices/Voice/VoiceConversationAudioGraph.h"

#include "AgentAudioTestSupport.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/VirtualClockTest.h"
#include "VoiceDiagnosticsSink.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>

namespace plumora::testing {
namespace {

using Graph = VoiceConversationAudioGraph;

// The graph on the simulated microphone and output: blocks come from a thread of their own,
// the mix is pulled when the test says so, and rebuild waits run on the virtual clock.
class AgentAudioGraph : public VirtualClockTest
{
protected:
    void SetUp() override { capture.setInputFormat({16000, 1}); }

    // Queued hand-overs from the capture thread reach the main thread.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    void deliverTone(int blocks, double sampleRate = 16000)
    {
        std::vector<std::vector<float>> tone(std::size_t(blocks),
                                             toneBlock(int(Graph::tapFrames), sampleRate));
        capture.deliver(tone);
        settle();
    }

    int count(const char* message) const
    {
        const auto events = diagnostics.events();
        return int(std::count_if(events.begin(), events.end(), [&](const VoiceDiagnosticsEvent& event) {
            return event.message == message;
        }));
    }

    std::vector<QString> messages() const
    {
        std::vector<QString> all;
        for (const VoiceDiagnosticsEvent& event : diagnostics.events())
            all.push_back(event.message);
        return all;
    }

    SimAudioCapture capture;
    SimAudioOutput output{clock};
    VoiceDiagnostics diagnostics;
    Graph graph{{.capture = capture, .output = output, .clock = clock, .diagnostics = &diagnostics.store()}};
    RecordingAgentAudioSink sink;
};

TEST_F(AgentAudioGraph, CaptureWaitsForThePlaybackReferenceThenArrivesInWholeTenMillisecondBlocks)
{
    graph.start(sink);
    EXPECT_EQ(output.playingSources(), QStringList{QStringLiteral("stream")});
    ASSERT_TRUE(output.hasMixTap());

    deliverTone(5); // 0.32 s: under the canceller's half second, so it waits for reference
    EXPECT_TRUE(sink.chunks.empty());
    ASSERT_FALSE(sink.levels.empty());
    EXPECT_GT(sink.levels.front(), 0.9f); // a half-scale tone reads full

    output.pullMix(AudioOutput::mixSampleRate / 2); // half a second of (silent) mix as reference
    settle();
    ASSERT_FALSE(sink.chunks.empty());
    for (const QByteArray& chunk : sink.chunks)
        EXPECT_EQ(chunk.size() % 320, 0);
    // Every complete 10 ms of the 5,120 samples, nothing twice.
    EXPECT_EQ(sink.chunkBytes(), (5 * Graph::tapFrames / 160) * 320);
    EXPECT_EQ(count("aec_render_stall_degraded"), 0);
}

TEST_F(AgentAudioGraph, CaptureWithoutAnyReferenceGoesOnUnreferencedAndSaysSoOnce)
{
    graph.start(sink);
    deliverTone(10); // 0.64 s with no mix pulled
    EXPECT_FALSE(sink.chunks.empty());
    deliverTone(5);
    EXPECT_EQ(count("aec_render_stall_degraded"), 1);
}

TEST_F(AgentAudioGraph, InputAtAnotherRateArrivesAt16kHz)
{
    capture.setInputFormat({48000, 2});
    graph.start(sink);
    std::vector<float> stereo(std::size_t(Graph::tapFrames) * 2, 0.25f);
    capture.deliver(std::vector<std::vector<float>>(30, stereo)); // 0.64 s at 48 kHz
    settle();
    // A third of the frames, give or take the converter's delay, and no more than that.
    const qsizetype expected = 30 * Graph::tapFrames / 3 * 2;
    EXPECT_GT(sink.chunkBytes(), expected / 2);
    EXPECT_LE(sink.chunkBytes(), expected);
}

TEST_F(AgentAudioGraph, AgentSpeechPlaysInTheMixAtTheMixRateUntilCut)
{
    EXPECT_FALSE(graph.play(tonePcm16(1600, 16000), 16000)); // not started
    graph.start(sink);
    ASSERT_TRUE(graph.play(tonePcm16(1600, 16000), 16000)); // 0.1 s
    const std::vector<std::int16_t> mixed = output.pullMix(9600);
    qsizetype sounding = 0;
    for (std::size_t frame = 0; frame < mixed.size() / 2; ++frame) {
        EXPECT_EQ(mixed[2 * frame], mixed[2 * frame + 1]);
        sounding += mixed[2 * frame] != 0 ? 1 : 0;
    }
    // 0.1 s at 48 kHz, less what the converter still holds.
    EXPECT_GT(sounding, 4400);
    EXPECT_LE(sounding, 4800);

    ASSERT_TRUE(graph.play(tonePcm16(16000, 16000), 16000));
    graph.cutPlayback();
    const std::vector<std::int16_t> after = output.pullMix(4800);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](std::int16_t s) { return s == 0; }));

    EXPECT_FALSE(graph.play(tonePcm16(100, 16000), 4000)); // no such agent rate
}

TEST_F(AgentAudioGraph, ADegenerateInputFormatFailsTheStartAndLeavesNothingRunning)
{
    capture.setInputFormat({0, 0});
    EXPECT_THROW(graph.start(sink), PlumoraError);
    EXPECT_EQ(count("audio_setup_degenerate_format"), 1);
    EXPECT_FALSE(graph.isRunning());
    EXPECT_TRUE(output.playingSources().isEmpty());
    EXPECT_FALSE(output.hasMixTap());
}

TEST_F(AgentAudioGraph, AMicrophoneThatCannotStartFailsTheStartAndLeavesNothingRunning)
{
    capture.failNextStart(QStringLiteral("busy"));
    EXPECT_THROW(graph.start(sink), PlumoraError);
    EXPECT_EQ(count("audio_engine_start_failed"), 1);
    EXPECT_TRUE(output.playingSources().isEmpty());
    EXPECT_FALSE(capture.hasTap());
}

// A device change or a failed output: the rebuild, its one retry and the give-up.
TEST_F(AgentAudioGraph, ADeviceChangeRebuildsEverythingOnce)
{
    graph.start(sink);
    output.setDeviceName(QStringLiteral("Headphones"));
    settle();
    EXPECT_EQ(count("audio_config_change_rebuilt"), 1);
    EXPECT_EQ(sink.rebuilds, 1);
    EXPECT_EQ(capture.streamsMade(), 2);
    EXPECT_TRUE(capture.isCapturing());
    EXPECT_EQ(output.playingSources(), QStringList{QStringLiteral("stream")});

    output.failDevice();
    settle();
    EXPECT_EQ(sink.rebuilds, 2);
    EXPECT_EQ(output.playingSources(), QStringList{QStringLiteral("stream")});
}

TEST_F(AgentAudioGraph, AFailedRebuildIsRetriedOnceAfterThreeTenthsOfASecond)
{
    graph.start(sink);
    capture.failNextStart(QStringLiteral("busy"));
    output.setDeviceName(QStringLiteral("Headphones"));
    settle();
    EXPECT_EQ(count("audio_config_change_rebuild_failed"), 1);
    EXPECT_EQ(sink.rebuilds, 0);

    advance(std::chrono::milliseconds(299));
    EXPECT_EQ(sink.rebuilds, 0);
    advance(std::chrono::milliseconds(1));
    EXPECT_EQ(sink.rebuilds, 1);
    EXPECT_TRUE(sink.failures.empty());
    const std::vector<QString> all = messages();
    const auto failed =
        std::find(all.begin(), all.end(), QStringLiteral("audio_config_change_rebuild_failed"));
    EXPECT_NE(std::find(failed, all.end(), QStringLiteral("audio_config_change_rebuilt_after_retry")),
              all.end());
}

TEST_F(AgentAudioGraph, ARetryThatFailsTooEndsTheConversation)
{
    graph.start(sink);
    capture.failNextStart(QStringLiteral("busy"));
    output.setDeviceName(QStringLiteral("Headphones"));
    settle();
    capture.failNextStart(QStringLiteral("still busy"));
    advance(Graph::rebuildRetryDelay);
    EXPECT_EQ(count("audio_config_change_rebuild_retry_failed"), 1);
    EXPECT_EQ(sink.failures, std::vector<QString>{QStringLiteral("audio_config_change")});
    EXPECT_FALSE(graph.isRunning());
    EXPECT_TRUE(output.playingSources().isEmpty());
}

TEST_F(AgentAudioGraph, AfterStopNothingReachesTheSessionAndDeviceChangesAreIgnored)
{
    graph.start(sink);
    capture.failNextStart(QStringLiteral("busy"));
    output.setDeviceName(QStringLiteral("Headphones"));
    settle();
    graph.stop(); // during the retry's wait
    advance(Graph::rebuildRetryDelay);
    output.setDeviceName(QStringLiteral("Speakers"));
    settle();
    deliverTone(12);
    EXPECT_TRUE(sink.chunks.empty());
    EXPECT_TRUE(sink.levels.empty());
    EXPECT_EQ(sink.rebuilds, 0);
    EXPECT_TRUE(sink.failures.empty());
    EXPECT_EQ(capture.streamsMade(), 2); // the start and the failed rebuild; no retry
}

TEST(AgentAudioLevel, FollowsTheRmsCurve)
{
    const auto constant = [](int bytes, std::int16_t value) {
        QByteArray pcm(bytes, '\0');
        for (int i = 0; i + 1 < bytes; i += 2) {
            pcm[i] = char(value & 0xff);
            pcm[i + 1] = char((value >> 8) & 0xff);
        }
        return pcm;
    };
    struct Case
    {
        const char* name;
        QByteArray pcm;
        float level;
    };
    const Case cases[] = {
        {"silence", QByteArray(640, '\0'), 0.0f},
        {"one byte", QByteArray(1, '\x7f'), 0.0f},
        {"rms 0.006", constant(640, 196), 0.0f},
        {"rms 0.01", constant(640, 328), 0.2686f},
        {"negative rms 0.01", constant(640, -328), 0.2686f},
        {"rms 0.07", constant(640, 2294), 1.0f},
        {"odd last byte ignored", constant(641, 328), 0.2686f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Graph::normalizedLevel(c.pcm), c.level, 0.002f) << c.name;
}

} // namespace
} // namespace plumora::testing
