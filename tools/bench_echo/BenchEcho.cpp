#include "PlumoraPlatformKit/Audio/EchoCancellerModule.h"
#include "PlumoraPlatformKit/Audio/PlumoraEchoCanceller.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kEchoBenchRate = 16000;

// Two seconds of voiced, gliding syllables with pauses, so the canceller works as in a
// conversation rather than on silence.
std::vector<std::int16_t> speechLikeSignal(unsigned seed, double pitch, double level)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::int16_t> out(2 * kEchoBenchRate, 0);
    double phase = 0;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t syllable = std::size_t((0.12 + 0.2 * unit(random)) * kEchoBenchRate);
        const double f0 = pitch * (0.8 + 0.4 * unit(random));
        for (std::size_t i = 0; i < syllable && at + i < out.size(); ++i) {
            phase += 2 * M_PI * f0 / kEchoBenchRate;
            double voiced = 0;
            for (int harmonic = 1; harmonic <= 12; ++harmonic)
                voiced += std::sin(harmonic * phase) / harmonic;
            out[at + i] = std::int16_t(level * std::sin(M_PI * double(i) / syllable) * voiced * 0.6);
        }
        at += syllable + std::size_t((0.04 + 0.12 * unit(random)) * kEchoBenchRate);
    }
    return out;
}

QByteArray block(const std::vector<std::int16_t>& samples, std::size_t at, std::size_t count)
{
    return QByteArray(reinterpret_cast<const char*>(samples.data() + at), qsizetype(count * 2));
}

void echoFrame(benchmark::State& state)
{
    plumora::EchoCancellerModule module(QStringLiteral(PLUMORA_ECHO_CANCELLER_MODULE));
    const auto canceller = plumora::PlumoraEchoCanceller::create(module.library(), kEchoBenchRate);
    if (!canceller) {
        state.SkipWithError(
            qPrintable(QStringLiteral("the audio processing could not be made: ") + module.loadError()));
        return;
    }
    const std::size_t frame = canceller->blockSamples();
    const std::vector<std::int16_t> far = speechLikeSignal(1, 190, 9000);
    const std::vector<std::int16_t> near = speechLikeSignal(2, 120, 5000);
    const std::size_t delay = 640;
    std::vector<std::int16_t> microphone(far.size());
    for (std::size_t i = 0; i < far.size(); ++i)
        microphone[i] = std::int16_t(near[i] / 2 + (i >= delay ? far[i - delay] / 8 : 0));

    std::vector<QByteArray> renderBlocks, captureBlocks;
    for (std::size_t at = 0; at + frame <= far.size(); at += frame) {
        renderBlocks.push_back(block(far, at, frame));
        captureBlocks.push_back(block(microphone, at, frame));
    }
    // Converged before the measurement starts.
    for (std::size_t i = 0; i < renderBlocks.size(); ++i) {
        canceller->pushRenderData(renderBlocks[i]);
        benchmark::DoNotOptimize(canceller->processCaptureData(captureBlocks[i]));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        canceller->pushRenderData(renderBlocks[i]);
        benchmark::DoNotOptimize(canceller->processCaptureData(captureBlocks[i]));
        i = (i + 1) % renderBlocks.size();
    }
    // A frame is 10 ms of audio: CPU time per frame / 10 ms is the share of one core it takes.
}
BENCHMARK(echoFrame)->Name("echo_frame_10ms_16kHz")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
