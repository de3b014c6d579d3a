#include "PlumoraApp/Rendering/Draw/NativeSpineLookPacing.h"

#include <algorithm>
#include <cmath>

namespace plumora {

double nativeSpineNextLookDelay(const NativeSpineLookPacing& pacing, std::optional<float> displacement,
                                bool drawn, double sinceReference, std::optional<float> passedOverBefore)
{
    const double shortest = pacing.frameInterval;
    const double longest = std::max(pacing.restInterval, shortest);
    if (!displacement || !(pacing.stillWithin > 0) || !(sinceReference > 0))
        return shortest;
    if (*displacement <= 0 || (!drawn && passedOverBefore && *displacement <= *passedOverBefore))
        return longest;
    const double speed = *displacement / sinceReference;
    const double remaining =
        drawn ? pacing.stillWithin : std::max(0.0, double(pacing.stillWithin) - *displacement);
    const double wait = remaining / speed;
    if (!std::isfinite(wait))
        return shortest;
    const double slowest = speed < pacing.slowBelow ? std::min(pacing.slowFrameInterval, longest) : 0.0;
    return std::clamp(wait, std::max(shortest, slowest), longest);
}

} // namespace plumora
