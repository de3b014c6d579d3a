#include "PlumoraApp/Nook/NookExpansionSpring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora {

namespace {

// Small fixed sub-steps keep the semi-implicit integration stable whatever the caller's tick.
constexpr double kSubstep = 1.0 / 480.0;

} // namespace

bool NookExpansionSpring::step(double target, double seconds)
{
    const double omega = 2 * std::numbers::pi / response;
    double left = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    while (left > 0) {
        const double dt = std::min(kSubstep, left);
        const double acceleration =
            -omega * omega * (position - target) - 2 * dampingFraction * omega * velocity;
        velocity += acceleration * dt;
        position += velocity * dt;
        left -= dt;
    }
    if (std::abs(position - target) < restingDistance && std::abs(velocity) < restingSpeed) {
        settle(target);
        return true;
    }
    return false;
}

} // namespace plumora
