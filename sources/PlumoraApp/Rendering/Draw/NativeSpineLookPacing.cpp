#include "PlumoraApp/Rendering/Draw/NativeSpineLookPacing.h"

#include <algorithm>
#include <cmath>

namespace plumora {

double nativeSpineNextLookDelay(const NativeSpineLookPacing& pacing, std::optional<float> displacement,
                                bool drawn, double sinceReference)
{
    const double shortest = pacing.frameInterval;
    const double longest = std::max(pacing.restInterval, shortest);
    if (!displacement || !(pacing.stillWithin > 0) || !(sinceReference > 0))
        return shortest;
    if (*displacement <= 0)
        return longest;
    const double speed = *displacement / sinceReference;
    const double remaining =
        drawn ? pacing.stillWithin : std::max(0.0, double(pacing.stillWithin) - *displacement);
    const double wait = remaining / speed;
    return std::isfinite(wait) ? std::clamp(wait, shortest, longest) : shortest;
}

} // namespace plumora
