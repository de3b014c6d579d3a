// Asking the companion for the playback it already plays: features do this many times a second
// (idles, speech restores, autonomy ticks), so an identical request must cost little and publish
// nothing. Each case counts the change notifications the request caused; any notification fails
// the case.

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCompanionKit/Catalog/CompanionLibrary.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

namespace {

using namespace plumora;

std::optional<CompanionPack> loadDefaultPlaybackPack()
{
    QTemporaryDir dropIns;
    const auto packs =
        CompanionLibrary(QStringLiteral(PLUMORA_BUILD_DIR "/resources/CompanionPacks"), dropIns.path())
            .loadPacks();
    if (packs.empty())
        return std::nullopt;
    return packs.front();
}

struct PlaybackRequest
{
    const char* name;
    QString baseAnimationName;
    bool loops;
    std::vector<NativeSpineTrackPlayback> overlayTracks;
    std::vector<NativeSpineQueuedAnimation> queuedAnimations;
    bool restartsIdenticalPlayback;
};

void identicalPlaybackBenchmark(benchmark::State& state, const CompanionPack& pack,
                                const PlaybackRequest& request, CompanionPlacement placement)
{
    VirtualClock clock;
    SeededRandomSource random(1);
    CompanionSceneModel scene({.clock = clock});
    CompanionPlaybackModel playback({.scene = scene, .clock = clock, .random = random});
    scene.setSelectedPack(pack);
    scene.updateState([&](CompanionRuntimeState& runtime) { runtime.activePlacement = placement; });
    playback.setCompanionPlayback(request.baseAnimationName, request.loops, request.overlayTracks,
                                  request.queuedAnimations, false);

    int notifications = 0;
    const auto count = [&] { ++notifications; };
    QObject::connect(&scene, &CompanionSceneModel::companionAnimationNameChanged, count);
    QObject::connect(&scene, &CompanionSceneModel::companionAnimationLoopsChanged, count);
    QObject::connect(&scene, &CompanionSceneModel::companionPlaybackChanged, count);
    QObject::connect(&scene, &CompanionSceneModel::stateChanged, count);

    for (auto _ : state) {
        playback.setCompanionPlayback(request.baseAnimationName, request.loops, request.overlayTracks,
                                      request.queuedAnimations, request.restartsIdenticalPlayback);
    }
    state.counters["notifications"] = notifications;
    if (notifications != 0)
        state.SkipWithError("an identical request published a change");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    static const std::optional<CompanionPack> pack = loadDefaultPlaybackPack();
    if (!pack) {
        std::fprintf(stderr, "bench_playback: no default pack found\n");
        return 1;
    }
    const QString idle = pack->animations() && !pack->animations()->idle.empty()
                             ? pack->animations()->idle.front().animation
                             : QStringLiteral("idle");
    static const std::vector<PlaybackRequest> requests{
        {"baseOnly", idle, true, {}, {}, false},
        {"baseWithOverlaysAndQueue",
         idle,
         true,
         {NativeSpineTrackPlayback{1, idle, true, 1.0f, {}},
          NativeSpineTrackPlayback{2, std::nullopt, false, 1.0f, {}}},
         {NativeSpineQueuedAnimation{idle, true, 0.2f}},
         false},
        // A looping base alone never restarts, even when the caller allows it.
        {"restartAllowedButNotNeeded", idle, true, {}, {}, true},
    };
    for (const PlaybackRequest& request : requests) {
        for (CompanionPlacement placement : allCases<CompanionPlacement>) {
            const std::string name =
                std::string("identical_playback/") + request.name + "/" + rawValue(placement).toStdString();
            benchmark::RegisterBenchmark(name.c_str(), [&request, placement](benchmark::State& state) {
                identicalPlaybackBenchmark(state, *pack, request, placement);
            })->Unit(benchmark::kNanosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
