#include "PlumoraApp/Progression/XPAwards.h"

#include "PlumoraApp/Progression/MissionRewardSinks.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

namespace plumora {

XPAwards::XPAwards(Parts parts)
    : m_parts(parts), m_floats(XPFloatEvents::Parts{.clock = parts.clock, .random = parts.random})
{
}

qint64 XPAwards::awardXP(qint64 baseXP, const QString& companionID)
{
    if (baseXP <= 0)
        return 0;
    const qint64 care = m_parts.userState.companionCareState(companionID).care;
    const std::optional<double> thriving = PlumoraV1XPContract::thrivingMultiplier(care);
    if (!thriving)
        return 0;
    std::map<PlumoraXPMultiplierKind, double> multipliers{{PlumoraXPMultiplierKind::thriving, *thriving}};
    if (m_parts.settings.featureFlags().emberStreak == PlumoraFeatureAvailability::enabled)
        multipliers[PlumoraXPMultiplierKind::streakMultiplier] =
            PlumoraV1XPContract::streakMultiplier(m_parts.ember.emberStreakCount());
    const qint64 granted = PlumoraV1XPContract::resolvedXP(baseXP, {}, multipliers);
    if (granted <= 0)
        return 0;

    std::optional<qint64> newLevel;
    m_parts.userState.updateCompanionProgressionState(
        companionID, [&](PlumoraCompanionProgressionState& state) { newLevel = state.addXP(granted); });
    // A guest sees the label too, though nothing was stored.
    m_floats.recordXPGain(granted, companionID);
    if (newLevel) {
        m_floats.recordLevelUp(*newLevel, companionID);
        if (m_parts.diagnostics)
            m_parts.diagnostics->record(
                PlumoraDiagnosticsLogLevel::info, QStringLiteral("level-up"),
                QStringLiteral("Companion reached new level"),
                DiagnosticsMetadata{{QStringLiteral("companionID"), companionID},
                                    {QStringLiteral("newLevel"), QString::number(*newLevel)}});
    }
    return granted;
}

} // namespace plumora
