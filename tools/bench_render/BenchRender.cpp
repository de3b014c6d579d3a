#include "BenchRenderReports.h"
#include "PackRenderFrames.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewRenderer.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineKeptRaster.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineRenderFrameHitMask.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineSnapshotRenderer.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

using namespace plumora;
using benchrender::kBreathingFrameInterval;
using benchrender::kBreathingSize;

constexpr int kQuadSide = 400;
constexpr QSizeF kSnapshotSize(400, 400);

struct Fixture
{
    renderfixtures::PackFigure figure;
    QList<QImage> pages;
    std::vector<NativeSpineRenderVertex> quad;
    std::vector<NativeSpineRenderVertex> tintedQuad;
    NativeSpineRenderFrame snapshotFrame;
    std::optional<NativeSpineRenderFrameHitMask> mask;
    QImage target;
    std::shared_ptr<NativeSpineScene> scene;
    double sceneTime = 0.4;
    // A breathing figure on screen: the idle clip's frames at the figure's pace, each brought
    // into the kept picture as the view does.
    std::vector<std::shared_ptr<const NativeSpineRenderFrame>> breathingFrames;
    std::size_t breathingAt = 0;
    // Draws every pose; the other keeps the pictures of poses that come back, with room for the
    // whole loop at this size.
    NativeSpineKeptRaster drawingRaster{0};
    NativeSpineKeptRaster keptRaster{std::size_t{32} << 20};
    // The same loop kept in order, then shown every other pose: each pose after another than the
    // one it followed when it was kept.
    NativeSpineKeptRaster skippingRaster{std::size_t{32} << 20};
    std::size_t skippingAt = 0;
    bool skippingWarm = false;
    // A walking figure: the walk loop's poses at the lively pace, fitted as one so the figure
    // holds its place as it does in its window, each a new pose drawn into the kept picture.
    std::vector<std::shared_ptr<const NativeSpineRenderFrame>> walkingFrames;
    std::size_t walkingAt = 0;
    NativeSpineKeptRaster walkingRaster{0};
    // What each walking pose offers to keep, as the kept raster hands it on after drawing that
    // pose over the one before, and pictures of their own to keep it in, emptied before each.
    struct Offer
    {
        QImage image;
        QRect drawn;
        NativeSpineDrawnPictures::Change change;
    };
    std::vector<Offer> walkingOffers;
    std::size_t offerAt = 0;
    std::optional<NativeSpineDrawnPictures::Change> nextOffer;
    NativeSpineDrawnPictures offerPictures{std::size_t{32} << 20};
    // The lively idle, whose every pose moves most of the figure, looping on kept pictures.
    std::vector<std::shared_ptr<const NativeSpineRenderFrame>> livelyFrames;
    std::size_t livelyAt = 0;
    NativeSpineKeptRaster livelyRaster{std::size_t{32} << 20};
    // A scene of its own playing the lively idle through the frame step, on the grid a figure
    // standing in place is posed on.
    std::shared_ptr<NativeSpineScene> livelyScene;
    int livelyLook = 0;
    // The same looks at a scene that poses every one: it turns a bone it lacks, which no kept
    // frame stands for and which changes no frame.
    std::shared_ptr<NativeSpineScene> posingScene;
    int posingLook = 0;
};

constexpr const char* kWalkingClip = "mochi_walking_A_loop";
constexpr double kWalkingFrameInterval = 1.0 / 24.0;

// Two triangles covering the whole target with one packed region of the page (the largest), so
// the sampled texels mix opaque, translucent and empty ones as a figure's do.
std::vector<NativeSpineRenderVertex> regionQuad(const QImage& page, bool tinted)
{
    // The body region of the default pack: 224 × 208 at (340, 2) in its 1024 × 1024 page.
    const float u0 = 340.0f / page.width(), v0 = 2.0f / page.height();
    const float u1 = 564.0f / page.width(), v1 = 210.0f / page.height();
    const float side = kQuadSide;
    auto vertex = [&](float x, float y, float u, float v, std::array<float, 4> color) {
        NativeSpineRenderVertex out;
        out.position = {x, y};
        out.uv = {u, v};
        out.color = color;
        return out;
    };
    const std::array<float, 4> a =
        tinted ? std::array<float, 4>{1.0f, 0.8f, 0.6f, 0.9f} : std::array<float, 4>{1, 1, 1, 1};
    const std::array<float, 4> b = tinted ? std::array<float, 4>{0.6f, 0.9f, 1.0f, 0.7f} : a;
    return {vertex(0, 0, u0, v1, a), vertex(side, 0, u1, v1, b),    vertex(side, side, u1, v0, a),
            vertex(0, 0, u0, v1, a), vertex(side, side, u1, v0, a), vertex(0, side, u0, v0, b)};
}

Fixture& fixture()
{
    static Fixture* made = [] {
        auto* fixture = new Fixture{benchrender::defaultFigure(), {}, {}, {}, {}, {}, {}, {}, 0.4, {}, 0};
        const skeletal::Animation* walk = fixture->figure.data->findAnimation(kWalkingClip);
        if (!walk) {
            std::fprintf(stderr, "bench_render: the default pack has no %s\n", kWalkingClip);
            std::exit(1);
        }
        std::vector<std::vector<NativeSpineRenderPass>> walkingPoses;
        for (int i = 0; i * kWalkingFrameInterval < walk->duration() - 1e-6; ++i)
            walkingPoses.push_back(
                renderfixtures::posedPasses(fixture->figure, kWalkingClip, i * kWalkingFrameInterval));
        for (NativeSpineRenderFrame& frame : renderfixtures::fittedLoop(walkingPoses, QSizeF(kBreathingSize)))
            fixture->walkingFrames.push_back(
                std::make_shared<const NativeSpineRenderFrame>(std::move(frame)));
        fixture->pages = fixture->figure.cache->premultipliedPages();
        NativeSpineKeptRaster offering{0};
        const auto& walking = fixture->walkingFrames;
        offering.update(walking.back(), kBreathingSize, fixture->pages, fixture->figure.premultipliedAlpha);
        for (std::size_t i = 0; i < walking.size(); ++i) {
            const QImage before = offering.image().copy();
            const std::vector<int> tiles = offering.update(walking[i], kBreathingSize, fixture->pages,
                                                           fixture->figure.premultipliedAlpha);
            const QRect area = offering.updatedArea();
            fixture->walkingOffers.push_back(
                {offering.image().copy(),
                 offering.drawnRect(),
                 {area, before.copy(area), walking[(i + walking.size() - 1) % walking.size()], tiles,
                  offering.changedBoxes()}});
        }
        const skeletal::Animation* lively = fixture->figure.data->findAnimation("mochi_idle_C");
        const int livelyCount = lively ? static_cast<int>(lively->duration() / kBreathingFrameInterval) : 0;
        for (int i = 0; i < livelyCount; ++i)
            fixture->livelyFrames.push_back(
                std::make_shared<const NativeSpineRenderFrame>(renderfixtures::fittedFrame(
                    renderfixtures::posedPasses(fixture->figure, "mochi_idle_C", i * kBreathingFrameInterval),
                    QSizeF(kBreathingSize))));
        fixture->quad = regionQuad(fixture->pages.front(), false);
        fixture->tintedQuad = regionQuad(fixture->pages.front(), true);
        fixture->snapshotFrame = renderfixtures::fittedFrame(
            renderfixtures::posedPasses(fixture->figure, "mochi_idle_A", 0.4), kSnapshotSize);
        fixture->mask = NativeSpineRenderFrameHitMask::make(fixture->snapshotFrame);
        fixture->breathingFrames = benchrender::breathingFrames(fixture->figure);
        fixture->target = QImage(kQuadSide, kQuadSide, QImage::Format_ARGB32_Premultiplied);
        fixture->target.fill(Qt::transparent);
        try {
            const CompanionPack pack = CompanionPackFolderReader::readPack(
                renderfixtures::defaultPackFolder(), CompanionPackSource::bundled);
            fixture->scene = NativeSpineScene::load(pack, {});
            fixture->livelyScene = NativeSpineScene::load(pack, {});
            fixture->posingScene = NativeSpineScene::load(pack, {});
        } catch (const std::exception& error) {
            std::fprintf(stderr, "bench_render: the default pack's scene did not load: %s\n", error.what());
        }
        if (!fixture->scene || !fixture->livelyScene || !fixture->posingScene) {
            std::fprintf(stderr, "bench_render: the default pack has no scene\n");
            std::exit(1);
        }
        return fixture;
    }();
    return *made;
}

[[gnu::noinline]] void rasterQuad(Fixture& f, NativeSpineTextureSampling sampling, bool tinted)
{
    NativeSpineRasterizer::drawTriangles(f.target, f.pages.front(), tinted ? f.tintedQuad : f.quad,
                                         NativeSpineBlendMode::normal,
                                         {sampling, f.figure.premultipliedAlpha});
}

[[gnu::noinline]] void measureNearest(Fixture& f)
{
    rasterQuad(f, NativeSpineTextureSampling::nearest, false);
}

[[gnu::noinline]] void measureBilinear(Fixture& f)
{
    rasterQuad(f, NativeSpineTextureSampling::bilinear, false);
}

[[gnu::noinline]] void measureNearestTinted(Fixture& f)
{
    rasterQuad(f, NativeSpineTextureSampling::nearest, true);
}

[[gnu::noinline]] void measureBilinearTinted(Fixture& f)
{
    rasterQuad(f, NativeSpineTextureSampling::bilinear, true);
}

// A whole snapshot of a posed frame: the transparent image and every pass drawn into it.
[[gnu::noinline]] QImage measureSnapshot(Fixture& f)
{
    return NativeSpineSnapshotRenderer::render(f.snapshotFrame, kSnapshotSize, f.pages,
                                               f.figure.premultipliedAlpha);
}

// The same with posing the skeleton and fitting the frame, as a snapshot of a scene does.
[[gnu::noinline]] QImage measurePosedSnapshot(Fixture& f)
{
    const NativeSpineRenderFrame frame = renderfixtures::fittedFrame(
        renderfixtures::posedPasses(f.figure, "mochi_idle_A", 0.4), kSnapshotSize);
    return NativeSpineSnapshotRenderer::render(frame, kSnapshotSize, f.pages, f.figure.premultipliedAlpha);
}

// A snapshot of the default pack's scene as previews take one: the scene posed one frame later
// than the last call (a new pose every time), fitted and drawn into a transparent image.
[[gnu::noinline]] QImage measureSceneSnapshot(Fixture& f)
{
    f.sceneTime += 1.0 / 30.0;
    return CompanionPreviewRenderer::snapshot(*f.scene, kSnapshotSize, QStringLiteral("mochi_idle_A"),
                                              std::nullopt, f.sceneTime,
                                              NativeSpinePresentationMode::articulated);
}

// One frame of the breathing figure brought into the kept picture: the damage against the last
// frame, that part drawn again (or, for a pose seen before, copied from its kept picture) and the
// changed tiles found.
[[gnu::noinline]] std::size_t measureBreathingFrame(Fixture& f, NativeSpineKeptRaster& kept)
{
    const auto& frame = f.breathingFrames[f.breathingAt];
    f.breathingAt = (f.breathingAt + 1) % f.breathingFrames.size();
    return kept.update(frame, kBreathingSize, f.pages, f.figure.premultipliedAlpha).size();
}

// One frame of the walking figure: a new pose, drawn again where it differs from the last.
[[gnu::noinline]] std::size_t measureWalkingFrame(Fixture& f)
{
    const auto& frame = f.walkingFrames[f.walkingAt];
    f.walkingAt = (f.walkingAt + 1) % f.walkingFrames.size();
    return f.walkingRaster.update(frame, kBreathingSize, f.pages, f.figure.premultipliedAlpha).size();
}

// Looks up the next walking pose in pictures that keep none, so that it may be offered.
void prepareWalkingOffer(Fixture& f)
{
    const Fixture::Offer& offer = f.walkingOffers[f.offerAt];
    f.offerPictures.clear();
    f.offerPictures.find(f.walkingFrames[f.offerAt], {kBreathingSize, &f.pages, f.figure.premultipliedAlpha});
    f.nextOffer = offer.change;
}

// Keeping a walking pose just drawn: its picture and its change from the pose before found,
// and the smaller kept.
[[gnu::noinline]] std::uint64_t measureWalkingOffer(Fixture& f)
{
    const Fixture::Offer& offer = f.walkingOffers[f.offerAt];
    f.offerAt = (f.offerAt + 1) % f.walkingOffers.size();
    return f.offerPictures.offer(offer.image, offer.drawn, std::move(*f.nextOffer));
}

// One frame of the breathing figure, every other pose of the loop, once the loop was kept in
// order and shown every other pose twice round.
[[gnu::noinline]] std::size_t measureBreathingFrameAfterAnother(Fixture& f)
{
    const std::size_t count = f.breathingFrames.size();
    if (!std::exchange(f.skippingWarm, true)) {
        for (std::size_t i = 0; i < 2 * count; ++i)
            f.skippingRaster.update(f.breathingFrames[i % count], kBreathingSize, f.pages,
                                    f.figure.premultipliedAlpha);
        for (std::size_t i = 0; i < 2 * count; i += 2)
            f.skippingRaster.update(f.breathingFrames[i % count], kBreathingSize, f.pages,
                                    f.figure.premultipliedAlpha);
    }
    const auto& frame = f.breathingFrames[f.skippingAt];
    f.skippingAt = (f.skippingAt + 2) % count;
    return f.skippingRaster.update(frame, kBreathingSize, f.pages, f.figure.premultipliedAlpha).size();
}

// One frame of the lively idle once its loop is kept: a copy of the pose's frame, as each look
// makes a new one.
[[gnu::noinline]] std::size_t measureLivelyFrameSeenBefore(Fixture& f)
{
    const auto frame = std::make_shared<const NativeSpineRenderFrame>(*f.livelyFrames[f.livelyAt]);
    f.livelyAt = (f.livelyAt + 1) % f.livelyFrames.size();
    return f.livelyRaster.update(frame, kBreathingSize, f.pages, f.figure.premultipliedAlpha).size();
}

// One look at the lively idle through the scene's frame step, as a figure standing in place is
// looked at: on its grid of 1/24 s, just past a point, one or two points after the look before.
// Once a round was looked at, the next rounds look at the same points.
constexpr double kLivelyGridStep = 1.0 / 24.0;
bool lookAtLivelyIdle(NativeSpineScene& scene, int& look)
{
    NativeSpineFrameInputs inputs;
    inputs.animationName = QStringLiteral("mochi_idle_C");
    inputs.size = QSizeF(kBreathingSize);
    inputs.samplingStep = kLivelyGridStep;
    inputs.playbackTime = (look / 2 * 3 + look % 2) * kLivelyGridStep + 0.003;
    ++look;
    const auto result = scene.renderFrame(inputs);
    return result.status == NativeSpineFrameStepResult::Status::drawn && result.frame;
}

[[gnu::noinline]] bool measureLivelyIdleStep(Fixture& f)
{
    return lookAtLivelyIdle(*f.livelyScene, f.livelyLook);
}

[[gnu::noinline]] bool measureLivelyIdleStepPosed(Fixture& f)
{
    return lookAtLivelyIdle(*f.posingScene, f.posingLook);
}

// Three rounds of the lively idle looked at before the measured looks.
void warmLivelyIdle(Fixture& f)
{
    if (f.livelyLook > 0)
        return;
    f.posingScene->setBoneRotationOverride(QStringLiteral("no_such_bone"), 0.0f);
    const double rounds = 3 * f.livelyScene->duration(QStringLiteral("mochi_idle_C"));
    // Outside the counted routines.
    while ((f.livelyLook / 2 * 3 + f.livelyLook % 2) * kLivelyGridStep < rounds) {
        lookAtLivelyIdle(*f.livelyScene, f.livelyLook);
        lookAtLivelyIdle(*f.posingScene, f.posingLook);
    }
}

[[gnu::noinline]] bool measureHitTest(const NativeSpineRenderFrameHitMask& mask, double x, double y)
{
    return mask.contains(x, y);
}

[[gnu::noinline]] std::optional<NativeSpineRenderFrameHitMask> measureHitMaskBuild(const Fixture& f)
{
    return NativeSpineRenderFrameHitMask::make(f.snapshotFrame);
}

void pixelCounters(benchmark::State& state)
{
    state.counters["pixels"] = kQuadSide * kQuadSide;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kQuadSide * kQuadSide);
}

// A case over Mochi's lively idle: skipped where the default pack has none, warmed, then measured.
template <typename Warm, typename Measure>
void registerLivelyIdleCase(const char* name, Warm warm, Measure measure)
{
    benchmark::RegisterBenchmark(name, [warm, measure](benchmark::State& state) {
        Fixture& f = fixture();
        if (f.livelyFrames.empty()) {
            state.SkipWithError("the default pack has no mochi_idle_C");
            return;
        }
        warm(f);
        for (auto _ : state)
            benchmark::DoNotOptimize(measure(f));
    })->Unit(benchmark::kMicrosecond);
}

void registerBenchmarks()
{
    benchmark::RegisterBenchmark("raster/nearest", [](benchmark::State& state) {
        Fixture& f = fixture();
        for (auto _ : state)
            measureNearest(f);
        pixelCounters(state);
    });
    benchmark::RegisterBenchmark("raster/nearest_tinted", [](benchmark::State& state) {
        Fixture& f = fixture();
        for (auto _ : state)
            measureNearestTinted(f);
        pixelCounters(state);
    });
    benchmark::RegisterBenchmark("raster/bilinear", [](benchmark::State& state) {
        Fixture& f = fixture();
        for (auto _ : state)
            measureBilinear(f);
        pixelCounters(state);
    });
    benchmark::RegisterBenchmark("raster/bilinear_tinted", [](benchmark::State& state) {
        Fixture& f = fixture();
        for (auto _ : state)
            measureBilinearTinted(f);
        pixelCounters(state);
    });
    benchmark::RegisterBenchmark("snapshot/default_pack_400", [](benchmark::State& state) {
        Fixture& f = fixture();
        for (auto _ : state)
            benchmark::DoNotOptimize(measureSnapshot(f));
        state.counters["vertices"] = static_cast<double>(f.snapshotFrame.totalVertexCount());
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("snapshot/default_pack_400_posed", [](benchmark::State& state) {
        Fixture& f = fixture();
        for (auto _ : state)
            benchmark::DoNotOptimize(measurePosedSnapshot(f));
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("snapshot/default_pack_scene_400", [](benchmark::State& state) {
        Fixture& f = fixture();
        for (auto _ : state)
            benchmark::DoNotOptimize(measureSceneSnapshot(f));
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("kept_raster/breathing_frame", [](benchmark::State& state) {
        Fixture& f = fixture();
        measureBreathingFrame(f, f.drawingRaster);
        for (auto _ : state)
            benchmark::DoNotOptimize(measureBreathingFrame(f, f.drawingRaster));
    })->Unit(benchmark::kMicrosecond);
    // The same loop of poses once each has been drawn twice: every frame a kept picture.
    benchmark::RegisterBenchmark("kept_raster/breathing_frame_seen_before", [](benchmark::State& state) {
        Fixture& f = fixture();
        for (std::size_t i = 0; i < 2 * f.breathingFrames.size() + 1; ++i)
            measureBreathingFrame(f, f.keptRaster);
        for (auto _ : state)
            benchmark::DoNotOptimize(measureBreathingFrame(f, f.keptRaster));
    })->Unit(benchmark::kMicrosecond);
    registerLivelyIdleCase(
        "kept_raster/lively_frame_seen_before",
        [](Fixture& f) {
            for (std::size_t i = 0; i < 3 * f.livelyFrames.size(); ++i)
                measureLivelyFrameSeenBefore(f);
        },
        measureLivelyFrameSeenBefore);
    registerLivelyIdleCase("scene/lively_idle_step_seen_before", warmLivelyIdle, measureLivelyIdleStep);
    registerLivelyIdleCase("scene/lively_idle_step_posed", warmLivelyIdle, measureLivelyIdleStepPosed);
    benchmark::RegisterBenchmark("kept_raster/breathing_frame_after_another", [](benchmark::State& state) {
        Fixture& f = fixture();
        measureBreathingFrameAfterAnother(f);
        for (auto _ : state)
            benchmark::DoNotOptimize(measureBreathingFrameAfterAnother(f));
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("kept_raster/walking_frame", [](benchmark::State& state) {
        Fixture& f = fixture();
        measureWalkingFrame(f);
        for (auto _ : state)
            benchmark::DoNotOptimize(measureWalkingFrame(f));
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("kept_raster/walking_offer", [](benchmark::State& state) {
        Fixture& f = fixture();
        for (auto _ : state) {
            state.PauseTiming();
            prepareWalkingOffer(f);
            state.ResumeTiming();
            benchmark::DoNotOptimize(measureWalkingOffer(f));
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("hit_mask/build", [](benchmark::State& state) {
        Fixture& f = fixture();
        for (auto _ : state)
            benchmark::DoNotOptimize(measureHitMaskBuild(f));
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("hit_mask/hit_test", [](benchmark::State& state) {
        Fixture& f = fixture();
        double x = 0.0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(measureHitTest(*f.mask, x, 0.02));
            x = x > 1.0 ? 0.0 : x + 0.013;
        }
    });
}

// Plain calls for instruction counting; print what one call covers.
void runForCallgrind(int calls)
{
    Fixture& f = fixture();
    // The walk's first measured pose follows its last, as round the loop.
    f.walkingRaster.update(f.walkingFrames.back(), kBreathingSize, f.pages, f.figure.premultipliedAlpha);
    // The lively loop kept before counting, three times round outside the counted routine.
    for (std::size_t i = 0; i < 3 * f.livelyFrames.size(); ++i)
        f.livelyRaster.update(
            std::make_shared<const NativeSpineRenderFrame>(*f.livelyFrames[i % f.livelyFrames.size()]),
            kBreathingSize, f.pages, f.figure.premultipliedAlpha);
    if (!f.livelyFrames.empty())
        warmLivelyIdle(f);
    for (int i = 0; i < calls; ++i) {
        measureNearest(f);
        measureBilinear(f);
        measureNearestTinted(f);
        measureBilinearTinted(f);
        measureSnapshot(f);
        measurePosedSnapshot(f);
        measureSceneSnapshot(f);
        measureHitMaskBuild(f);
        measureBreathingFrame(f, f.drawingRaster);
        measureBreathingFrameAfterAnother(f);
        measureWalkingFrame(f);
        prepareWalkingOffer(f);
        measureWalkingOffer(f);
        if (!f.livelyFrames.empty()) {
            measureLivelyFrameSeenBefore(f);
            measureLivelyIdleStep(f);
            measureLivelyIdleStepPosed(f);
        }
        // A miss at the bottom-left corner: the whole 5 × 5 neighbourhood is read.
        measureHitTest(*f.mask, 0.0, 0.0);
    }
    std::printf("%d calls each; raster quads %d x %d pixels; snapshot %d vertices in %zu passes\n", calls,
                kQuadSide, kQuadSide, static_cast<int>(f.snapshotFrame.totalVertexCount()),
                f.snapshotFrame.passes.size());
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* prefix = "--callgrind=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
            runForCallgrind(std::atoi(argv[i] + std::strlen(prefix)));
            return 0;
        }
        // --loop-memory [width height [poses-per-second]]
        if (std::strcmp(argv[i], "--loop-memory") == 0) {
            const QSize size =
                i + 2 < argc ? QSize(std::atoi(argv[i + 1]), std::atoi(argv[i + 2])) : QSize(360, 396);
            return benchrender::printLoopMemory(size, i + 3 < argc ? std::atof(argv[i + 3]) : 12.0);
        }
        if (std::strcmp(argv[i], "--pose-digests") == 0)
            return benchrender::printPoseDigests();
        const char* writePrefix = "--write-frames=";
        if (std::strncmp(argv[i], writePrefix, std::strlen(writePrefix)) == 0)
            return benchrender::writeFrames(QString::fromLocal8Bit(argv[i] + std::strlen(writePrefix)));
    }
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
