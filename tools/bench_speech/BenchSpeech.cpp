#include "PlumoraApp/Speech/SpeechInputLevel.h"
#include "PlumoraPlatformKit/Speech/DesktopSpeechRecognitionEngine.h"
#include "PlumoraPlatformKit/Speech/SpeechRecognitionModule.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace plumora;

namespace {

// Debian's recorded test utterance: 16 kHz, 16-bit, mono.
const char* const kUtterance = "/usr/share/pocketsphinx/test/data/goforward.raw";
constexpr double kUtteranceRate = 16000;

std::vector<float> utteranceSamples()
{
    QFile file(QString::fromLatin1(kUtterance));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const auto* pcm = reinterpret_cast<const std::int16_t*>(bytes.constData());
    std::vector<float> samples(size_t(bytes.size()) / 2);
    for (size_t index = 0; index < samples.size(); ++index)
        samples[index] = float(pcm[index]) / 32768.0f;
    return samples;
}

// The capture tap's work on one block besides handing it on: the meter's level and the RMS the
// diagnostics keep.
void BM_SpeechLevelAndRawRMSPerBlock(benchmark::State& state)
{
    std::vector<float> samples(1024);
    for (size_t index = 0; index < samples.size(); ++index)
        samples[index] = 0.2f * std::sin(float(index) * 0.07f);
    const AudioSampleBlock block{samples.data(), 1024, 1, 48000};
    for (auto _ : state) {
        benchmark::DoNotOptimize(speechInputLevel(block));
        benchmark::DoNotOptimize(speechRawRMS(block));
    }
}
BENCHMARK(BM_SpeechLevelAndRawRMSPerBlock);

// One recognition of the utterance, fed in capture-sized blocks, to its final result.
void BM_PocketSphinxUtterance(benchmark::State& state)
{
    const std::vector<float> samples = utteranceSamples();
    DesktopSpeechRecognitionEngine engine(
        std::make_shared<SpeechRecognitionModule>(QStringLiteral(PLUMORA_SPEECH_RECOGNITION_MODULE)));
    auto recognizer = engine.makeRecognizer(QLocale(QLocale::English, QLocale::UnitedStates));
    if (samples.empty() || !recognizer || !recognizer->isAvailable()) {
        state.SkipWithError("PocketSphinx's English model or test data is not installed");
        return;
    }
    const double audioSeconds = double(samples.size()) / kUtteranceRate;
    bool recognised = true;
    for (auto _ : state) {
        auto request = recognizer->makeRequest({});
        auto task = recognizer->startTask(request);
        QEventLoop loop;
        QObject::connect(task.get(), &SpeechRecognitionTask::finished, &loop, [&](bool successfully) {
            recognised = recognised && successfully;
            loop.quit();
        });
        for (size_t offset = 0; offset < samples.size(); offset += 1024) {
            const qint64 frames = qint64(std::min<size_t>(1024, samples.size() - offset));
            request->append(AudioSampleBlock{samples.data() + offset, frames, 1, kUtteranceRate});
        }
        request->endAudio();
        loop.exec();
    }
    if (!recognised)
        state.SkipWithError("the recognition failed");
    state.counters["real_time_factor"] = benchmark::Counter(
        audioSeconds * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PocketSphinxUtterance)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
