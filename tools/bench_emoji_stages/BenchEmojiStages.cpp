#include "PlumoraApp/Social/Emoji/FriendEmojiReceiveStages.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotionFrame.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace plumora {
namespace {

namespace Stages = FriendEmojiReceiveStages;
using Style = PlumoraFriendEmojiReceivePresentationStyle;

const QSizeF kStage(1920, 1050);
const QSizeF kCompanion(168, 168);

// A placement as the overlay makes it on every frame.
CourierFigurePlacement placed(CourierFigurePlacement::Role role)
{
    return CourierFigurePlacement::place(QStringLiteral("mochi"), kCompanion, kStage, role, 6, 0, {});
}

Stages::Timing timing(double elapsed)
{
    return {.phase = PlumoraFriendEmojiReceivePhase::presenting,
            .elapsed = elapsed,
            .phaseDuration = 2.78,
            .presentationDuration = 2.78};
}

// One frame of a stage: its placement and its geometry, as the overlay's model computes them.
[[gnu::noinline]] double stageOnce(Style style, double elapsed)
{
    const Stages::Timing t = timing(elapsed);
    switch (style) {
    case Style::screenEdgeCourier:
        return Stages::screenEdgeCourier(kStage, placed(CourierFigurePlacement::Role::courier), t)
            .figureOrigin.x();
    case Style::stationaryNotch:
        return Stages::stationaryNotch(kStage, kCompanion).badgeOrigin.x();
    case Style::screenEdgePeek:
        return Stages::screenEdgePeek(kStage, kCompanion, placed(CourierFigurePlacement::Role::courier),
                                      {6, 4, 12}, t)
            .figureOrigin.x();
    case Style::stationaryDock:
        return Stages::stationaryDock(kStage, placed(CourierFigurePlacement::Role::stationaryDock), t)
            .cardOpacity;
    case Style::dockUndersidePeek:
        return Stages::dockUndersidePeek(kStage, placed(CourierFigurePlacement::Role::dockUndersidePeek), t)
            .badgeOrigin.y();
    }
    return 0;
}

PlumoraFriendEmojiSendMotionState departing()
{
    PlumoraFriendEmojiSendMotionState m;
    m.phase = PlumoraFriendEmojiSendPhase::departing;
    m.departureDuration = 2.5;
    m.exitFacing = DesktopCompanionFacing::right;
    return m;
}

FriendEmojiSendMotionFrame::Geometry sendGeometry()
{
    return {.homeOrigin = QPointF(1100, 860),
            .homeShadowCenter = QPointF(1184, 1040),
            .avatarSize = kCompanion,
            .shadowSize = QSizeF(118, 22),
            .stageSize = kStage,
            .placement = placed(CourierFigurePlacement::Role::courier)};
}

// The placement is the stage's work when it builds the layer; a frame is the motion's geometry.
[[gnu::noinline]] double sendOnce(const PlumoraFriendEmojiSendMotionState& motion,
                                  const FriendEmojiSendMotionFrame::Geometry& geometry, double elapsed)
{
    const auto frame = FriendEmojiSendMotionFrame::frame(motion, geometry, elapsed);
    return frame.figureOrigin.x() +
           FriendEmojiSendMotionFrame::figureTimelineSeconds(motion, elapsed, 0, elapsed);
}

void BM_ReceiveStage(benchmark::State& state)
{
    const auto style = static_cast<Style>(state.range(0));
    double elapsed = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stageOnce(style, elapsed));
        elapsed = elapsed > 2.78 ? 0 : elapsed + 1.0 / 60;
    }
}
BENCHMARK(BM_ReceiveStage)->DenseRange(0, 4);

void BM_SendMotion(benchmark::State& state)
{
    const auto motion = departing();
    const auto geometry = sendGeometry();
    double elapsed = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sendOnce(motion, geometry, elapsed));
        elapsed = elapsed > 2.5 ? 0 : elapsed + 1.0 / 60;
    }
}
BENCHMARK(BM_SendMotion);

} // namespace
} // namespace plumora

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* prefix = "--callgrind-runs=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) != 0)
            continue;
        const int runs = std::atoi(argv[i] + std::strlen(prefix));
        double x = 0;
        for (int style = 0; style <= 4; ++style)
            for (int run = 0; run < runs; ++run)
                x += plumora::stageOnce(
                    static_cast<plumora::PlumoraFriendEmojiReceivePresentationStyle>(style), run / 60.0);
        const auto motion = plumora::departing();
        const auto geometry = plumora::sendGeometry();
        for (int run = 0; run < runs; ++run)
            x += plumora::sendOnce(motion, geometry, run / 60.0);
        std::printf("%d frames a stage: %f\n", runs, x);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
