#include "PlumoraApp/Rewards/RewardsContext.h"

#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserCalendar.h"
#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

namespace plumora {

std::optional<QString> RewardsContext::stateUserKey() const
{
    return userState.stateUserKey();
}

const PlumoraFeatureFlags& RewardsContext::featureFlags() const
{
    return settings.featureFlags();
}

bool RewardsContext::enabled(PlumoraFeatureAvailability PlumoraFeatureFlags::*flag) const
{
    return featureFlags().*flag == PlumoraFeatureAvailability::enabled;
}

QDateTime RewardsContext::now() const
{
    return clock.now();
}

QString RewardsContext::localDayKey(const QDateTime& date) const
{
    return PlumoraMissionLedgerState::localDayKey(date, calendar.timeZone());
}

void RewardsContext::record(const QString& category, const QString& message,
                            const DiagnosticsMetadata& metadata) const
{
    if (diagnostics)
        diagnostics->record(PlumoraDiagnosticsLogLevel::info, category, message, metadata);
}

} // namespace plumora
