// XP awards: the care gate and the multipliers, and the floating labels they raise.
#include "PlumoraApp/Progression/MissionRewardSinks.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

qint64 ProgressionModel::awardXP(qint64 baseXP, const QString& companionID)
{
    if (baseXP <= 0)
        return 0;
    const qint64 care = m_context.userState.companionCareState(companionID).care;
    const std::optional<double> thriving = PlumoraV1XPContract::thrivingMultiplier(care);
    if (!thriving)
        return 0;
    std::map<PlumoraXPMultiplierKind, double> multipliers{{PlumoraXPMultiplierKind::thriving, *thriving}};
    if (enabled(&PlumoraFeatureFlags::emberStreak) && m_ember)
        multipliers[PlumoraXPMultiplierKind::streakMultiplier] =
            PlumoraV1XPContract::streakMultiplier(m_ember->emberStreakCount());
    const qint64 granted = PlumoraV1XPContract::resolvedXP(baseXP, {}, multipliers);
    if (granted <= 0)
        return 0;

    std::optional<qint64> newLevel;
    m_context.userState.updateCompanionProgressionState(
        companionID, [&](PlumoraCompanionProgressionState& state) { newLevel = state.addXP(granted); });
    // A guest sees the label too, though nothing was stored.
    m_floats.recordXPGain(granted, companionID);
    if (newLevel) {
        m_floats.recordLevelUp(*newLevel, companionID);
        record(QStringLiteral("level-up"), QStringLiteral("Companion reached new level"),
               {{QStringLiteral("companionID"), companionID},
                {QStringLiteral("newLevel"), QString::number(*newLevel)}});
    }
    return granted;
}

} // namespace plumora
