#include "PlumoraApp/DesignSystem/PlumoraMotion.h"

#include <algorithm>
#include <numbers>

namespace plumora {

namespace PlumoraMotion {

QtSpring spring(double response, double dampingFraction)
{
    const double omega = 2 * std::numbers::pi / std::max(response, 0.15);
    return {omega * omega * springAnimationTick,
            2 * std::max(dampingFraction, 0.0) * omega * springAnimationTick, 1};
}

} // namespace PlumoraMotion

PlumoraMotion::QtSpring MotionParameters::spring(double response, double dampingFraction) const
{
    return PlumoraMotion::spring(response, dampingFraction);
}

} // namespace plumora
