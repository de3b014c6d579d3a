#pragma once

#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora {

class AppSettingsModel;
class Clock;
class PlumoraDiagnosticsStore;
class UserCalendar;
class UserDefaults;
class UserStateModel;

// What every reward session reads of the program around it: the time, the stored defaults, who
// is signed in (through the per-user state), the feature availabilities and the journal. The
// calendar is asked at each use, so a change of the system's time zone is followed.
struct RewardsContext
{
    Clock& clock;
    UserDefaults& defaults;
    UserStateModel& userState;
    AppSettingsModel& settings;
    PlumoraDiagnosticsStore* diagnostics = nullptr;
    const UserCalendar& calendar;

    // The current user's state user key; none for a guest.
    std::optional<QString> stateUserKey() const;
    const PlumoraFeatureFlags& featureFlags() const;
    // True only when the flag's availability is exactly "enabled".
    bool enabled(PlumoraFeatureAvailability PlumoraFeatureFlags::*flag) const;
    QDateTime now() const;
    // The local day key of `date` in the current calendar.
    QString localDayKey(const QDateTime& date) const;
    void record(const QString& category, const QString& message,
                const DiagnosticsMetadata& metadata = {}) const;
};

} // namespace plumora
