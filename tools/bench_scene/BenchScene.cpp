// Skeletal scene costs on the default companion pack the build generates.
//
//   bench_scene                      all measurements
//   bench_scene --benchmark_filter=X one of them
//
// PackSwitchMainThreadWait loads the default pack on the scene loader's worker while the main
// thread keeps drawing (tryRenderFrame) and making the requests the app makes every frame
// (bone override, accessory skins, playback reset); its counters give the longest single call
// on the main thread during the load and how many frames found the runtime busy.

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Scene/SpineRuntimeLoader.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace plumora;
using Clock = std::chrono::steady_clock;

std::optional<CompanionPack> defaultPack()
{
    static const std::optional<CompanionPack> pack = []() -> std::optional<CompanionPack> {
        const QDir packs(QStringLiteral(PLUMORA_BUILD_DIR "/resources/CompanionPacks"));
        for (const QString& folder : packs.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            try {
                return CompanionPackFolderReader::readPack(packs.filePath(folder),
                                                           CompanionPackSource::bundled);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "skipping %s: %s\n", qPrintable(folder), error.what());
            }
        }
        return std::nullopt;
    }();
    return pack;
}

std::shared_ptr<NativeSpineScene> defaultScene()
{
    const auto pack = defaultPack();
    return pack ? NativeSpineScene::load(*pack, {}) : nullptr;
}

NativeSpineFrameInputs idleFrame(const NativeSpineScene& scene, double time)
{
    NativeSpineFrameInputs inputs;
    inputs.animationName = scene.defaultAnimationName();
    inputs.playbackTime = time;
    inputs.size = QSizeF(400, 400);
    return inputs;
}

void SceneLoad(benchmark::State& state)
{
    const auto pack = defaultPack();
    if (!pack) {
        state.SkipWithError("no generated pack");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(NativeSpineScene::load(*pack, {}));
}
BENCHMARK(SceneLoad)->Unit(benchmark::kMillisecond);

// A breathing idle at 30 frames a second: every step poses, collects and fits a new frame.
void FrameStepBreathing(benchmark::State& state)
{
    const auto scene = defaultScene();
    if (!scene) {
        state.SkipWithError("no generated pack");
        return;
    }
    if (scene->renderFrame(idleFrame(*scene, 0)).status != NativeSpineFrameStepResult::Status::drawn) {
        state.SkipWithError("the default pack draws nothing");
        return;
    }
    double time = 0;
    for (auto _ : state) {
        time += 1.0 / 30.0;
        benchmark::DoNotOptimize(scene->renderFrame(idleFrame(*scene, time)));
    }
}
BENCHMARK(FrameStepBreathing)->Unit(benchmark::kMicrosecond);

// The same time again: the runtime keeps the pose; the step still fits and copies the passes.
void FrameStepUnchangedPose(benchmark::State& state)
{
    const auto scene = defaultScene();
    if (!scene) {
        state.SkipWithError("no generated pack");
        return;
    }
    scene->renderFrame(idleFrame(*scene, 1.0));
    for (auto _ : state)
        benchmark::DoNotOptimize(scene->renderFrame(idleFrame(*scene, 1.0)));
}
BENCHMARK(FrameStepUnchangedPose)->Unit(benchmark::kMicrosecond);

void PackSwitchMainThreadWait(benchmark::State& state)
{
    const auto pack = defaultPack();
    const auto scene = defaultScene();
    if (!pack || !scene) {
        state.SkipWithError("no generated pack");
        return;
    }
    SpineRuntimeLoader loader({}, nullptr);
    double longestMicros = 0;
    std::int64_t busyFrames = 0;
    std::int64_t frames = 0;
    double time = 0;
    for (auto _ : state) {
        std::atomic<bool> done = false;
        std::shared_ptr<LoadedSpineSceneHandle> handle;
        auto task = [&]() -> QCoro::Task<> {
            handle = co_await loader.loadSceneState(*pack);
            done = true;
        };
        auto running = task();
        while (!done) {
            QCoreApplication::processEvents();
            const auto start = Clock::now();
            time += 1.0 / 60.0;
            const auto result = scene->tryRenderFrame(idleFrame(*scene, time));
            scene->setBoneRotationOverride(QStringLiteral("head"), 5.0f);
            scene->applyEquippedAccessorySkins({}, {});
            const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            longestMicros = std::max(longestMicros, micros);
            busyFrames += result.status == NativeSpineFrameStepResult::Status::busy ? 1 : 0;
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        benchmark::DoNotOptimize(loader.takeSceneState(handle));
    }
    state.counters["longestMainThreadCallUs"] = longestMicros;
    state.counters["busyFrames"] = static_cast<double>(busyFrames);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(PackSwitchMainThreadWait)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
