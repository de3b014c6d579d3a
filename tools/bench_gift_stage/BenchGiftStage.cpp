#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryStage.h"
#include "PlumoraCore/Stage/CourierFigurePlacement.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace plumora {
namespace {

// A delivery walking in, as the overlay holds it.
PlumoraFriendGiftDeliveryState walkingIn()
{
    PlumoraFriendGiftDeliveryState d;
    d.phase = PlumoraFriendGiftDeliveryPhase::delivering;
    d.carryingAnimationName = QStringLiteral("tansy_carry");
    d.dropAnimationName = QStringLiteral("tansy_drop");
    d.exitAnimationName = QStringLiteral("tansy_walk");
    d.receiverIdleAnimationName = QStringLiteral("mochi_idle");
    d.enterDuration = 3;
    d.dropDuration = 2.25;
    d.exitDuration = 3;
    return d;
}

struct FrameInput
{
    PlumoraFriendGiftDeliveryState delivery = walkingIn();
    QSizeF stage{1920, 1050};
    QSizeF avatar{168, 168};
    std::optional<QString> courierPack = QStringLiteral("tansy");
    std::optional<QString> receiverPack = QStringLiteral("mochi");
};

[[gnu::noinline]] FriendGiftStageFrame frameOnce(const FrameInput& in, double elapsed)
{
    const CourierFigurePlacement receiver = CourierFigurePlacement::place(
        in.receiverPack, in.avatar, in.stage, CourierFigurePlacement::Role::receiver, 0, 0, {});
    const CourierFigurePlacement courier = CourierFigurePlacement::place(
        in.courierPack, in.avatar, in.stage, CourierFigurePlacement::Role::courier, 0, 0, {});
    const FriendGiftDeliveryRouteMetrics route =
        FriendGiftDeliveryStage::route(in.stage.width(), QPointF(1100, 860), receiver.figureSize,
                                       courier.figureSize.width(), receiver.figureOriginY);
    const FriendGiftRouteTiming timing =
        FriendGiftDeliveryStage::routeTiming(route, in.stage.width(), in.delivery.travelPace,
                                             in.delivery.travelAuthoredSpeed, in.delivery.dropDuration);
    benchmark::DoNotOptimize(FriendGiftDeliveryStage::needsTimingWriteBack(in.delivery, timing));
    return FriendGiftDeliveryStage::frame(FriendGiftDeliveryStage::timed(in.delivery, timing), route, elapsed,
                                          elapsed, std::nullopt);
}

void BM_GiftStageFrame(benchmark::State& state)
{
    const FrameInput input;
    double elapsed = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(frameOnce(input, elapsed));
        elapsed = elapsed > 8 ? 0 : elapsed + 1.0 / 60;
    }
}
BENCHMARK(BM_GiftStageFrame);

} // namespace
} // namespace plumora

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* prefix = "--callgrind-runs=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) != 0)
            continue;
        const int runs = std::atoi(argv[i] + std::strlen(prefix));
        const plumora::FrameInput input;
        double x = 0;
        for (int run = 0; run < runs; ++run)
            x += plumora::frameOnce(input, run / 60.0).courier.position.x();
        std::printf("%d frames: %f\n", runs, x);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
