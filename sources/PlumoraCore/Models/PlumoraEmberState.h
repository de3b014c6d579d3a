#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

#include <QString>

#include <optional>
#include <set>

namespace plumora {

// One user's ember: the daily streak of claimed missions, the cozy days that let it survive
// missed days, and the milestone chests already paid. The ember session changes it.
struct PlumoraEmberState
{
    // A line still to be said about what happened to the ember while the user was away.
    enum class WarmLine { keptWarm, resetToDayOne };

    // Consecutive local days counted so far; 0 after a reset.
    qint64 streakCount = 0;
    // Local day key of the last day the streak counts as lit; absent before the first and after
    // a reset.
    std::optional<QString> lastActiveLocalDay;
    // Missed days the ember can still absorb.
    qint64 cozyDays = 1;
    // What cozyDays is refilled to at a milestone: 2, and 3 once the 30-day milestone is claimed.
    qint64 cozyCap = 2;
    // Streak lengths (3, 7, 14, 30, 50, 100, 365) whose chest was granted; kept across resets.
    std::set<qint64> claimedMilestones;
    std::optional<WarmLine> pendingWarmLine;

    // A user with no stored ember: no streak, one cozy day of a cap of two.
    static PlumoraEmberState fresh() { return {}; }

    bool operator==(const PlumoraEmberState&) const = default;
    static constexpr auto jsonFields()
    {
        using E = PlumoraEmberState;
        return std::tuple{record::field("streakCount", &E::streakCount),
                          record::field("lastActiveLocalDay", &E::lastActiveLocalDay),
                          record::field("cozyDays", &E::cozyDays),
                          record::field("cozyCap", &E::cozyCap),
                          record::field("claimedMilestones", &E::claimedMilestones),
                          record::field("pendingWarmLine", &E::pendingWarmLine)};
    }
};

PLUMORA_JSON_TEXT_ENUM(PlumoraEmberState::WarmLine, {PlumoraEmberState::WarmLine::keptWarm, "keptWarm"},
                       {PlumoraEmberState::WarmLine::resetToDayOne, "resetToDayOne"})

PLUMORA_JSON_RECORD_EXTERN(PlumoraEmberState);

} // namespace plumora
