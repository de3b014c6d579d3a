#pragma once

#include <QDateTime>

namespace plumora {

// Per-need quantities that are not deficits: growth rates per second, set-point deltas and the
// change a behaviour advertises (negative relieves).
struct CompanionNeedsVector
{
    double energy = 0;
    double play = 0;
    double curiosity = 0;
    double comfort = 0;

    bool operator==(const CompanionNeedsVector&) const = default;
};

// The companion's four need deficits, each 0 (satisfied) to 100.
struct CompanionNeeds
{
    static constexpr double minimumDeficit = 0;
    static constexpr double maximumDeficit = 100;

    double energyDeficit = 50;
    double playDeficit = 50;
    double curiosityDeficit = 50;
    double comfortDeficit = 50;

    bool operator==(const CompanionNeeds&) const = default;

    // Each deficit clamped to 0..100 (NaN reads as 0).
    CompanionNeeds clamped() const;
    // Each deficit grown linearly by `rates` per second over the time from `from` to `to` (none
    // when `to` is not later), capped to 0..100.
    CompanionNeeds decayed(const QDateTime& from, const QDateTime& to,
                           const CompanionNeedsVector& rates) const;
    // Each deficit changed by `change`, clamped to 0..100.
    CompanionNeeds adding(const CompanionNeedsVector& change) const;
};

} // namespace plumora
