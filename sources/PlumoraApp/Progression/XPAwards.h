#pragma once

#include "PlumoraApp/Progression/XPFloatEvents.h"

#include <QString>

namespace plumora {

class AppSettingsModel;
class MissionEmberStreak;
class PlumoraDiagnosticsStore;
class RandomSource;
class UserStateModel;

// XP awards: the care gate, the thriving and streak multipliers, the stored XP and level, and
// the floating labels each award raises.
class XPAwards
{
public:
    struct Parts
    {
        Clock& clock;
        // The labels' sideways jitter.
        RandomSource& random;
        UserStateModel& userState;
        // Whether the ember streak multiplies.
        AppSettingsModel& settings;
        MissionEmberStreak& ember;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit XPAwards(Parts parts);

    // Grants `baseXP` to the companion under the care gate and the multipliers; the XP granted.
    qint64 awardXP(qint64 baseXP, const QString& companionID);
    // The labels the awards raise.
    const XPFloatEvents& floats() const { return m_floats; }
    XPFloatEvents& floats() { return m_floats; }

private:
    Parts m_parts;
    XPFloatEvents m_floats;
};

} // namespace plumora
