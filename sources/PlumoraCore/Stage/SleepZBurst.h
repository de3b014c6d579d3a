#pragma once

#include <QDateTime>
#include <QPointF>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

class RandomSource;

// One drifting "z" of a sleep burst. The view reveals it `delay` seconds after the burst, moves
// it to `rise` over `duration` and fades it out over the last `fadeSeconds` of that.
struct SleepZParticle
{
    QUuid id;
    // Font size, points.
    double size = 0;
    // Sideways from the stack centre.
    double xOffset = 0;
    double delay = 0;
    double duration = 0;
    // The final vertical offset, drawn when the particle is revealed (negative rises).
    double rise = 0;

    bool operator==(const SleepZParticle&) const = default;
};

// The ranges one kind of burst draws from; the desktop's Zs drift up, the notch's sink down,
// away from the screen's top edge.
struct SleepZBurstStyle
{
    double sizeLow, sizeHigh, sizeStep;
    double offsetLow, offsetHigh, offsetStep;
    double delayLow, delayHigh;
    double durationLow, durationHigh;
    double riseLow, riseHigh;
    double fadeSeconds;
    // Where the particle stack is centred relative to its anchor point.
    QPointF stackOffset;

    static SleepZBurstStyle desktop();
    static SleepZBurstStyle notch();
};

namespace SleepZBurst {

// Two or three particles: sizes shrink, offsets move right and delays grow with the index (the
// first shows at once). Draws in order: the count, then per particle size, offset, delay,
// duration and rise.
std::vector<SleepZParticle> spawn(const SleepZBurstStyle& style, RandomSource& random);

// The notch stack's centre for a dashboard of `stageWidth` under a band `chromeHeight` high.
QPointF notchStackCenter(double stageWidth, double chromeHeight);

// Whether a trigger counter's change starts an effect: only a change, and never to 0.
inline bool triggerStartsEffect(std::uint64_t previous, std::uint64_t current)
{
    return current != previous && current != 0;
}

// The sleep cycle's pacing: without a next time it sets one 1.5 to 3 s ahead and fires nothing;
// once that time has passed it fires and sets the next one 3.5 to 8 s ahead.
struct Pacing
{
    bool fires = false;
    QDateTime nextAt;
};
Pacing pace(const std::optional<QDateTime>& nextAt, const QDateTime& now, RandomSource& random);

} // namespace SleepZBurst

} // namespace plumora
