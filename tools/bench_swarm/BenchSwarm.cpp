// A frame of a doomscroll swarm on the shipped Doru pack: every clone's place and its posed,
// collected and fitted frame, and the companion's beside them.
//
//   bench_swarm                        the measurements
//   bench_swarm --callgrind-frames=N   N plain frames, for callgrind's instruction counts

#include "PlumoraApp/Gags/DoomscrollSwarmCasting.h"
#include "PlumoraApp/Gags/DoomscrollSwarmFrame.h"
#include "PlumoraApp/Gags/DoomscrollSwarmLayerModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace plumora {
namespace {

namespace Casting = DoomscrollSwarmCasting;
constexpr double kTick = 1.0 / 30.0;
const QSizeF kStage(1920, 1050);
const QSizeF kAvatar(168, 168);

struct Clone
{
    Casting::Member member;
    std::shared_ptr<NativeSpineScene> scene;
    NativeSpinePlayback playback;
    DoomscrollSwarmFrame::Placement placement;
};

struct Swarm
{
    std::shared_ptr<NativeSpineScene> companion;
    std::vector<Clone> clones;
    double exitStart = 0;
    double maxExitTravel = 0;
};

std::optional<Swarm> loadSwarm()
{
    const CompanionPack pack = CompanionPackFolderReader::readPack(
        QStringLiteral(PLUMORA_BUILD_DIR "/resources/CompanionPacks/Doru"), CompanionPackSource::bundled);
    Swarm swarm;
    swarm.companion = NativeSpineScene::load(pack, {});
    if (!swarm.companion)
        return std::nullopt;
    const NativeSpineScene* scene = swarm.companion.get();
    const QStringList backflips = Casting::backflipClips(pack, scene);
    if (backflips.isEmpty())
        return std::nullopt;
    const std::vector<Casting::Member> members = Casting::buildMembers(
        backflips, Casting::loopChoices(pack, scene), Casting::walkClip(pack, scene),
        Casting::waveClip(scene), Casting::happyClip(pack, scene),
        Casting::runtimePhaseChoice(QStringLiteral("videogame"), QStringLiteral("phase2_loopa"), scene),
        Casting::scubaChoices(scene));
    const QString skin = pack.manifest().display ? pack.manifest().display->defaultSkin : QString();
    const DoomscrollSwarmBuild built = DoomscrollSwarmLayerModel::build(pack, members, skin);
    std::vector<DoomscrollSwarmFrame::Placement> placements;
    for (const Casting::Member& member : members) {
        Clone clone{member, built.scenes.value(member.id),
                    DoomscrollSwarmFrame::playback(member, built.clipDurations),
                    DoomscrollSwarmFrame::placement(member, kStage, kAvatar, pack.id())};
        if (!clone.scene)
            return std::nullopt;
        placements.push_back(clone.placement);
        swarm.clones.push_back(std::move(clone));
    }
    swarm.exitStart = DoomscrollSwarmFrame::exitStart(members);
    swarm.maxExitTravel = DoomscrollSwarmFrame::maxExitTravel(placements);
    return swarm;
}

// One tick of the stage during a run: each clone placed and drawn, then the companion.
[[gnu::noinline]] int swarmFrame(Swarm& swarm, double elapsed)
{
    int drawn = 0;
    for (Clone& clone : swarm.clones) {
        const DoomscrollSwarmFrame::Pose pose = DoomscrollSwarmFrame::pose(
            clone.member, clone.placement, kStage, elapsed, swarm.exitStart, swarm.maxExitTravel, true);
        if (!pose.visible)
            continue;
        NativeSpineFrameInputs inputs;
        inputs.playbackTime = elapsed - clone.member.entryDelay;
        inputs.playback = clone.playback;
        inputs.facingScaleX = clone.member.entersFromLeft ? -1 : 1;
        inputs.size = clone.placement.size;
        if (clone.scene->renderFrame(inputs).status == NativeSpineFrameStepResult::Status::drawn)
            ++drawn;
    }
    NativeSpineFrameInputs companion;
    companion.playbackTime = elapsed;
    companion.animationName = swarm.companion->defaultAnimationName();
    companion.size = kAvatar;
    if (swarm.companion->renderFrame(companion).status == NativeSpineFrameStepResult::Status::drawn)
        ++drawn;
    return drawn;
}

std::optional<Swarm>& sharedSwarm()
{
    static std::optional<Swarm> swarm = loadSwarm();
    return swarm;
}

// Every member in place, dancing or idling: the run's longest stretch.
void SwarmFrameInPlace(benchmark::State& state)
{
    auto& swarm = sharedSwarm();
    if (!swarm) {
        state.SkipWithError("no shipped Doru pack with swarm intros");
        return;
    }
    double elapsed = 5;
    int drawn = 0;
    for (auto _ : state) {
        elapsed += kTick;
        if (elapsed > swarm->exitStart)
            elapsed = 5;
        drawn = swarmFrame(*swarm, elapsed);
    }
    state.counters["figures"] = drawn;
}
BENCHMARK(SwarmFrameInPlace)->Unit(benchmark::kMicrosecond);

// A whole run, entrances and exits included, tick after tick.
void SwarmFrameWholeRun(benchmark::State& state)
{
    auto& swarm = sharedSwarm();
    if (!swarm) {
        state.SkipWithError("no shipped Doru pack with swarm intros");
        return;
    }
    const double end = swarm->exitStart + 4.2;
    double elapsed = 0;
    for (auto _ : state) {
        elapsed = elapsed + kTick > end ? 0 : elapsed + kTick;
        benchmark::DoNotOptimize(swarmFrame(*swarm, elapsed));
    }
}
BENCHMARK(SwarmFrameWholeRun)->Unit(benchmark::kMicrosecond);

int runForCallgrind(int frames)
{
    auto& swarm = sharedSwarm();
    if (!swarm) {
        std::fprintf(stderr, "no shipped Doru pack with swarm intros\n");
        return 1;
    }
    int drawn = 0;
    for (int i = 0; i < frames; ++i)
        drawn = swarmFrame(*swarm, 5 + i * kTick);
    std::printf("%d swarm frames of %d figures\n", frames, drawn);
    return 0;
}

} // namespace
} // namespace plumora

int main(int argc, char** argv)
{
    const char* prefix = "--callgrind-frames=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            return plumora::runForCallgrind(std::atoi(argv[i] + std::strlen(prefix)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
