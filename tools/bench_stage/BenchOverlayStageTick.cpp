// One render tick of a walk through the overlay's root as the program loads it: the render
// position written and the render time moved, with the stage's own layers (the companion layer
// and the floats) mounted and nothing else running. Without a window or a pack the figure draws
// nowhere, stands in as its still picture (whose motion follows every tick) and the layer's items
// follow it, where in the program the figure walks drawn from its scene in a window of its own
// and the items hold still: the figures compare two builds' stage bindings, they are not what a
// tick costs the program.

#include "BenchOverlayStageTick.h"

#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>

#include "BenchQmlComponent.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace plumora::bench {
namespace {

void overlayStageWalkTick(benchmark::State& state)
{
    VirtualClock clock;
    OverlayHostRelay overlayRelay;
    DesktopStageModel stage{{.clock = clock, .overlay = overlayRelay}};
    OverlayLayerRegistry stageLayers;
    DesktopStageActionsRelay stageActions;
    DesktopCompanionStageState stageState{
        {.stage = stage, .clock = clock, .layers = stageLayers, .actions = stageActions}};
    OverlayLayerRegistry rootLayers;
    OverlayRootState rootState{nullptr, &rootLayers};
    OverlayLayerSlots::RootFacts facts;
    facts.overlayShouldBeVisible = true;
    rootState.setFacts(facts);
    stageState.setContainerSize({1440, 870});
    stageState.setPack(QStringLiteral("zuva"), 1);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml")));
    const DesktopOverlayParts parts{.companionPosition = stage.positionModel(),
                                    .stageModel = &stage,
                                    .rootState = &rootState,
                                    .stageState = &stageState};
    const std::unique_ptr<QObject> root =
        createOrSkip(component, {{QStringLiteral("parts"), QVariant::fromValue(parts)}}, state);
    if (!root)
        return;
    stage.setDesktopIsWalking(true);
    double progress = 0.2;
    for (auto _ : state) {
        clock.advance(std::chrono::milliseconds(16));
        progress = progress >= 0.8 ? 0.2 : progress + 0.001;
        stage.positionModel()->update(progress, 0, DesktopCompanionFacing::right);
        stageState.renderTick();
    }
}

} // namespace

void registerOverlayStageTickBenchmarks()
{
    benchmark::RegisterBenchmark("WalkRenderTick/OverlayRoot", overlayStageWalkTick);
}

} // namespace plumora::bench
