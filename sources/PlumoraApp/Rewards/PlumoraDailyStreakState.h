#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace plumora {

// One user's run of consecutive local days on which the program was active (launched, or its
// panel opened). No record reads as count 0 with no last day.
struct PlumoraDailyStreakState
{
    qint64 count = 0;
    // Local day key of the last active day.
    std::optional<QString> lastActiveLocalDayKey;

    // The record after the user was active at `now`: unchanged on the same day, one longer the
    // day after, else a new run of 1 (a gap, or a last day after today when the clock went back).
    PlumoraDailyStreakState resolved(const QDateTime& now, const QTimeZone& calendar) const;

    bool operator==(const PlumoraDailyStreakState&) const = default;
    static constexpr auto jsonFields()
    {
        using S = PlumoraDailyStreakState;
        return std::tuple{record::field("count", &S::count),
                          record::field("lastActiveLocalDayKey", &S::lastActiveLocalDayKey)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(PlumoraDailyStreakState);

} // namespace plumora
