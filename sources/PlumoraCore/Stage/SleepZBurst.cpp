#include "PlumoraCore/Stage/SleepZBurst.h"

#include "PlumoraAppSupport/RandomSource.h"

namespace plumora {

SleepZBurstStyle SleepZBurstStyle::desktop()
{
    return {14, 22, 2, -8, 16, 6, 0.25, 0.5, 1.8, 2.6, -72, -48, 0.8, QPointF(14, -12)};
}

SleepZBurstStyle SleepZBurstStyle::notch()
{
    return {11, 16, 1.5, -6, 12, 5, 0.2, 0.45, 1.6, 2.2, 28, 48, 0.6, QPointF(20, -8)};
}

namespace SleepZBurst {

std::vector<SleepZParticle> spawn(const SleepZBurstStyle& style, RandomSource& random)
{
    const int count = 2 + static_cast<int>(random.uniformInt(0, 1));
    std::vector<SleepZParticle> particles;
    for (int i = 0; i < count; ++i) {
        const double size = random.uniform(style.sizeLow, style.sizeHigh);
        const double offset = random.uniform(style.offsetLow, style.offsetHigh);
        const double delay = random.uniform(style.delayLow, style.delayHigh);
        const double duration = random.uniform(style.durationLow, style.durationHigh);
        const double rise = random.uniform(style.riseLow, style.riseHigh);
        particles.push_back({QUuid::createUuid(), size - style.sizeStep * i, offset + style.offsetStep * i,
                             delay * i, duration, rise});
    }
    return particles;
}

QPointF notchStackCenter(double stageWidth, double chromeHeight)
{
    const QPointF offset = SleepZBurstStyle::notch().stackOffset;
    return {stageWidth * 0.5 + offset.x(), chromeHeight + offset.y()};
}

Pacing pace(const std::optional<QDateTime>& nextAt, const QDateTime& now, RandomSource& random)
{
    if (!nextAt)
        return {false, now.addMSecs(static_cast<qint64>(random.uniform(1.5, 3.0) * 1000))};
    if (now < *nextAt)
        return {false, *nextAt};
    return {true, now.addMSecs(static_cast<qint64>(random.uniform(3.5, 8.0) * 1000))};
}

} // namespace SleepZBurst

} // namespace plumora
