#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/Audio/AudioOutput.h"
#include "PlumoraPlatformKit/Audio/SimAudioCapture.h"
#include "PlumoraPlatformKit/Audio/SimAudioOutput.h"
#include "PlumoraServices/Voice/VoiceConversationAudioGraph.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using plumora::VoiceConversationAudioGraph;

constexpr int kMicrophoneRate = 16000;
constexpr int kAgentRate = 22050;

class CountingSink final : public plumora::VoiceConversationAudioSink
{
public:
    void enqueueAudioChunk(const QByteArray& pcm, float) override { bytes += pcm.size(); }
    void microphoneLevel(float) override {}
    void audioRebuilt() override {}
    void audioFailed(const QString&) override {}
    qint64 bytes = 0;
};

std::vector<float> tone(int frames, double rate, double pitch)
{
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[std::size_t(i)] = float(0.3 * std::sin(2 * M_PI * pitch * i / rate));
    return samples;
}

QByteArray agentSpeech(int frames)
{
    QByteArray pcm(frames * 2, '\0');
    auto* samples = reinterpret_cast<std::int16_t*>(pcm.data());
    for (int i = 0; i < frames; ++i)
        samples[i] = std::int16_t(8000 * std::sin(2 * M_PI * 180 * i / kAgentRate));
    return pcm;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct Conversation
{
    plumora::VirtualClock clock;
    plumora::SimAudioCapture capture;
    plumora::SimAudioOutput output{clock};
    VoiceConversationAudioGraph graph{{.capture = capture, .output = output, .clock = clock}};
    CountingSink sink;

    Conversation()
    {
        capture.setInputFormat({kMicrophoneRate, 1});
        graph.start(sink);
        // Past the canceller's wait for its first reference.
        output.pullMix(plumora::AudioOutput::mixSampleRate);
        settle();
    }
    ~Conversation() { graph.stop(); }
};

// One microphone block through the capture side: to 16-bit, the echo canceller, the queue and
// its hand-over to the session on the main thread.
void captureBlock(benchmark::State& state)
{
    Conversation conversation;
    const std::vector<std::vector<float>> block{
        tone(int(VoiceConversationAudioGraph::tapFrames), kMicrophoneRate, 140)};
    for (auto _ : state) {
        // The reference the canceller needs for this block's time.
        conversation.output.pullMix(VoiceConversationAudioGraph::tapFrames *
                                    plumora::AudioOutput::mixSampleRate / kMicrophoneRate);
        conversation.capture.deliver(block);
        settle();
    }
    state.counters["audio_us"] = 1e6 * double(VoiceConversationAudioGraph::tapFrames) / kMicrophoneRate;
    benchmark::DoNotOptimize(conversation.sink.bytes);
}
BENCHMARK(captureBlock)
    ->Name("voice_capture_block_1024")
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

// The device's pull of 1,024 mix frames while the agent speaks: the agent's 22.05 kHz voice in
// the 48 kHz stereo mix, and the mix resampled to 16 kHz into the canceller as its reference.
void mixPull(benchmark::State& state)
{
    Conversation conversation;
    // A second of the agent's voice lasts about 47 pulls: refilled before it runs dry.
    const QByteArray speech = agentSpeech(kAgentRate);
    conversation.graph.play(speech, kAgentRate);
    int pulls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(conversation.output.pullMix(1024));
        if (++pulls % 40 == 0) {
            state.PauseTiming();
            conversation.graph.play(speech, kAgentRate);
            state.ResumeTiming();
        }
    }
    state.counters["audio_us"] = 1e6 * 1024.0 / plumora::AudioOutput::mixSampleRate;
}
BENCHMARK(mixPull)
    ->Name("voice_mix_pull_1024_resampled")
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
