#include "PlumoraCore/Behavior/CompanionNeeds.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

double clampedDeficit(double value)
{
    if (std::isnan(value))
        return CompanionNeeds::minimumDeficit;
    return std::clamp(value, CompanionNeeds::minimumDeficit, CompanionNeeds::maximumDeficit);
}

} // namespace

CompanionNeeds CompanionNeeds::clamped() const
{
    return {clampedDeficit(energyDeficit), clampedDeficit(playDeficit), clampedDeficit(curiosityDeficit),
            clampedDeficit(comfortDeficit)};
}

CompanionNeeds CompanionNeeds::decayed(const QDateTime& from, const QDateTime& to,
                                       const CompanionNeedsVector& rates) const
{
    const double elapsed = std::max(0.0, static_cast<double>(from.msecsTo(to)) / 1000.0);
    return adding(
        {rates.energy * elapsed, rates.play * elapsed, rates.curiosity * elapsed, rates.comfort * elapsed});
}

CompanionNeeds CompanionNeeds::adding(const CompanionNeedsVector& change) const
{
    return CompanionNeeds{energyDeficit + change.energy, playDeficit + change.play,
                          curiosityDeficit + change.curiosity, comfortDeficit + change.comfort}
        .clamped();
}

} // namespace plumora
