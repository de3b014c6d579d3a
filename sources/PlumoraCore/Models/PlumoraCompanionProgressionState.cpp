#include "PlumoraCore/Models/PlumoraCompanionProgressionState.h"

#include "PlumoraAppSupport/JsonRecord.h"

#include <algorithm>
#include <cmath>

namespace plumora {

qint64 PlumoraCompanionProgressionState::requiredXP(qint64 level)
{
    const double base = static_cast<double>(std::max<qint64>(level, 1));
    return static_cast<qint64>(std::round(10.0 * std::pow(base, 1.65)));
}

std::optional<qint64> PlumoraCompanionProgressionState::addXP(qint64 amount)
{
    const qint64 levelBefore = level;
    totalXP += amount;
    qint64 pool = levelXP + amount;
    qint64 workingLevel = std::max<qint64>(level, 1);
    qint64 need = std::max(requiredXP(workingLevel), xpToNextLevel);
    while (pool >= need) {
        pool -= need;
        ++workingLevel;
        need = requiredXP(workingLevel);
    }
    level = workingLevel;
    levelXP = pool;
    xpToNextLevel = need;
    if (workingLevel > levelBefore)
        return workingLevel;
    return std::nullopt;
}

} // namespace plumora

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraCompanionProgressionState);
