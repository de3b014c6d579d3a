#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"
#include "PlumoraAppSupport/ReferenceDate.h"

#include <map>
#include <optional>

namespace plumora {

// How well one user looks after one companion.
struct PlumoraCompanionCareState
{
    // 0 to 100.
    qint64 care = 70;
    // Care points already gained on the current local day, by "<day>|<action>".
    std::map<QString, qint64> dailyActionUsageByDay;
    // The instant up to which decay has been applied; absent before the first decay tick.
    std::optional<ReferenceDate> lastDecayTickAt;

    // What a companion without a stored record has: care 70, no usage, no decay tick.
    static PlumoraCompanionCareState v1StartingState() { return {}; }

    bool operator==(const PlumoraCompanionCareState&) const = default;
    static constexpr auto jsonFields()
    {
        using C = PlumoraCompanionCareState;
        return std::tuple{record::field("care", &C::care),
                          record::field("dailyActionUsageByDay", &C::dailyActionUsageByDay),
                          record::field("lastDecayTickAt", &C::lastDecayTickAt)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(PlumoraCompanionCareState);

} // namespace plumora
