#include "PlumoraCore/Models/PlumoraMissionProgressRules.h"

#include <algorithm>
#include <limits>

namespace plumora::PlumoraMissionProgressRules {

namespace {

bool setProgress(PlumoraMissionLedgerEntry& mission, qint64 progress, bool completed)
{
    const bool changed = mission.progressValue != progress || mission.completed != completed;
    mission.progressValue = progress;
    mission.completed = completed;
    return changed;
}

bool setBounded(PlumoraMissionLedgerEntry& mission, qint64 value)
{
    const qint64 progress = std::max<qint64>(0, std::min(mission.goalValue, value));
    return setProgress(mission, progress, progress >= mission.goalValue);
}

} // namespace

bool add(PlumoraMissionLedgerEntry& mission, qint64 amount)
{
    if (amount < 1)
        return false;
    // Saturates rather than overflows on an absurd stored progress.
    const qint64 sum = mission.progressValue > std::numeric_limits<qint64>::max() - amount
                           ? std::numeric_limits<qint64>::max()
                           : mission.progressValue + amount;
    return setBounded(mission, sum);
}

bool complete(PlumoraMissionLedgerEntry& mission)
{
    return setProgress(mission, std::max<qint64>(0, mission.goalValue), true);
}

bool setDerived(PlumoraMissionLedgerEntry& mission, qint64 value)
{
    return setBounded(mission, value);
}

} // namespace plumora::PlumoraMissionProgressRules
