// The desktop stage while the companion walks: the render tick writes the position model every
// frame, and only the positioned companion layers may follow it. The stage itself must not
// recompute (its "stageEvaluations" counter must stay 0; a case that recomputed reports an
// error). The second case measures what one render tick costs those layers: the position
// write, the render time, the figure's origin, the shadow and, with a line shown, the bubble's
// place.

#include "BenchFadedFloats.h"
#include "BenchOverlayStageTick.h"
#include "BenchSelectorIsland.h"
#include "BenchVoiceTrumpet.h"

#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace plumora;

struct WalkingStage
{
    WalkingStage(bool withBubble)
    {
        state.setContainerSize({1440, 870});
        state.setPack(QStringLiteral("zuva"), 1);
        if (withBubble)
            stage.setDesktopPresenceMessage(QStringLiteral("Off for a little stroll along the dock."));
        stage.setDesktopIsWalking(true);
    }

    // One frame of the walk: what the render tick writes and what the positioned layers read.
    QVariantMap frame()
    {
        clock.advance(std::chrono::milliseconds(16));
        progress = progress >= 1 ? 0 : progress + 0.001;
        stage.positionModel()->update(progress, 0, DesktopCompanionFacing::right);
        state.renderTick();
        DesktopCompanionPositionModel& position = *stage.positionModel();
        const QSizeF stageSize = state.stageViewport().size();
        benchmark::DoNotOptimize(
            position.figureOrigin(stageSize, state.avatarSize(), progress, 0, QStringLiteral("zuva")));
        benchmark::DoNotOptimize(position.groundShadowRect(stageSize, state.avatarSize(), state.shadowSize(),
                                                           progress, 0, true, QStringLiteral("zuva"), false,
                                                           false, true, false, state.renderSeconds()));
        benchmark::DoNotOptimize(state.impactShakeOffset(state.renderSeconds()));
        return state.bubbleShown() ? state.positionedBubbleLayout(progress, 0) : QVariantMap();
    }

    VirtualClock clock;
    OverlayHostRelay overlayRelay;
    DesktopStageModel stage{{.clock = clock, .overlay = overlayRelay}};
    OverlayLayerRegistry layers;
    // Nothing answers the stage's actions: its steps are skipped.
    DesktopStageActionsRelay stageActions;
    DesktopCompanionStageState state{
        {.stage = stage, .clock = clock, .layers = layers, .actions = stageActions}};
    double progress = 0.2;
};

void walkingTicks(benchmark::State& state, bool withBubble)
{
    WalkingStage walking(withBubble);
    const std::uint64_t before = walking.state.evaluationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(walking.frame());
    const std::uint64_t evaluations = walking.state.evaluationCount() - before;
    state.counters["stageEvaluations"] = static_cast<double>(evaluations);
    if (evaluations != 0)
        state.SkipWithError("a render tick recomputed the whole stage");
}

} // namespace

int main(int argc, char** argv)
{
    // The bubble's text is measured with the GUI's fonts; the island draws as the view tests do.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    benchmark::RegisterBenchmark("WalkRenderTick/NoLine", walkingTicks, false);
    benchmark::RegisterBenchmark("WalkRenderTick/WithPresenceLine", walkingTicks, true);
    plumora::bench::registerFadedFloatBenchmarks();
    plumora::bench::registerOverlayStageTickBenchmarks();
    plumora::bench::registerSelectorIslandBenchmarks();
    plumora::bench::registerVoiceTrumpetBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    plumora::bench::releaseSelectorIsland();
    plumora::bench::releaseVoiceTrumpet();
    benchmark::Shutdown();
    return 0;
}
