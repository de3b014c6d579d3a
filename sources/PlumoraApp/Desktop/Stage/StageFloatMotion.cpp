#include "PlumoraApp/Desktop/Stage/StageFloatMotion.h"

#include "PlumoraCore/Stage/StageEasing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora::StageFloatMotion {

namespace {

// The y of a cubic Bézier from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2) at
// the x given, found by bisection (the curve's x grows monotonically for these control points).
double cubicBezierAt(double x, double x1, double y1, double x2, double y2)
{
    const double target = StageEasing::clamp(x, 0, 1);
    // The ends are exact: an effect that has not started, or has finished, is exactly there.
    if (target <= 0 || target >= 1)
        return target;
    const auto component = [](double s, double a, double b) {
        const double r = 1 - s;
        return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
    };
    double lo = 0;
    double hi = 1;
    for (int step = 0; step < 40; ++step) {
        const double mid = (lo + hi) / 2;
        (component(mid, x1, x2) < target ? lo : hi) = mid;
    }
    return component((lo + hi) / 2, y1, y2);
}

double shareOf(double elapsed, double start, double duration)
{
    return StageEasing::clamp((elapsed - start) / duration, 0, 1);
}

} // namespace

double easeIn(double x)
{
    return cubicBezierAt(x, 0.42, 0, 1, 1);
}

double easeOut(double x)
{
    return cubicBezierAt(x, 0, 0, 0.58, 1);
}

double spring(double t, double response, double dampingFraction)
{
    if (t <= 0)
        return 0;
    const double omega = 2 * std::numbers::pi / std::max(response, 0.01);
    const double zeta = std::max(dampingFraction, 0.0);
    if (zeta >= 1)
        return 1 - std::exp(-omega * t) * (1 + omega * t);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * omega * t) *
                   (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
}

Look petFloat(double elapsed)
{
    if (elapsed < 0)
        return {};
    return {-64 * easeOut(shareOf(elapsed, 0, 2.0)), 1 - easeIn(shareOf(elapsed, 1.2, 1.0)), 1};
}

Look xpGain(double elapsed)
{
    if (elapsed < 0)
        return {0, 0, 0.85};
    const double entry = easeOut(shareOf(elapsed, 0, 0.18));
    return {-72 * easeOut(shareOf(elapsed, 0, 2.4)), entry * (1 - easeIn(shareOf(elapsed, 1.7, 0.7))),
            0.85 + 0.15 * entry};
}

std::vector<double> xpGainStackOffsets(const std::vector<double>& spawnedAt)
{
    std::vector<double> offsets;
    offsets.reserve(spawnedAt.size());
    for (std::size_t i = 0; i < spawnedAt.size(); ++i) {
        const bool previousShows = i > 0 && spawnedAt[i] - spawnedAt[i - 1] < xpGainSeconds;
        offsets.push_back(previousShows ? offsets.back() + xpGainLabelStep : 0);
    }
    return offsets;
}

Look levelUp(double elapsed)
{
    if (elapsed < 0)
        return {8, 0, 0.55};
    const double pop = spring(elapsed, 0.42, 0.55);
    const double exit = easeIn(shareOf(elapsed, 2.6, 0.55));
    const double restingOffset = 8 + (-2 - 8) * pop;
    const double settledAtExit = 8 + (-2 - 8) * spring(2.6, 0.42, 0.55);
    const double offset = elapsed < 2.6 ? restingOffset : settledAtExit + (-16 - settledAtExit) * exit;
    return {offset, StageEasing::clamp(pop, 0, 1) * (1 - exit), 0.55 + 0.45 * pop};
}

Look sleepZ(const SleepZParticle& particle, double elapsed, double fadeSeconds)
{
    const double t = elapsed - particle.delay;
    if (t < 0 || particle.duration <= 0)
        return {};
    const double fadeStart = std::max(particle.duration - fadeSeconds, 0.0);
    const double fadeLength = particle.duration - fadeStart;
    const double opacity =
        fadeLength > 0 ? 1 - easeIn(shareOf(t, fadeStart, fadeLength)) : (t < fadeStart ? 1 : 0);
    return {particle.rise * easeOut(shareOf(t, 0, particle.duration)), opacity, 1};
}

double sleepZBurstSeconds(const std::vector<SleepZParticle>& particles)
{
    double seconds = 0;
    for (const SleepZParticle& particle : particles)
        seconds = std::max(seconds, particle.delay + std::max(particle.duration, 0.0));
    return seconds;
}

} // namespace plumora::StageFloatMotion
