#pragma once

#include "PlumoraAppSupport/JsonFwd.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace plumora {

// A reminder the user scheduled: a prompt that is next due at `nextFireAt`, once or again every
// `repeatEveryMinutes`.
struct JobReminder
{
    QUuid id;
    QString prompt;
    // The first fire time the user asked for; deliveries never move it.
    std::optional<QDateTime> fireAt;
    // One or more makes the reminder repeating; absent or below one, it fires once.
    std::optional<std::int64_t> repeatEveryMinutes;
    QDateTime createdAt;
    // When a repeating reminder was last delivered.
    std::optional<QDateTime> lastFiredAt;
    QDateTime nextFireAt;

    bool isRepeating() const { return repeatEveryMinutes && *repeatEveryMinutes >= 1; }
    bool operator==(const JobReminder&) const = default;
};

// The longest repeat interval: its length in seconds still fits a signed 64-bit integer.
inline constexpr std::int64_t maximumRepeatEveryMinutes = 153'722'867'280'912'930;

// The reminders of every user, by state user key, each list in stored order.
using JobReminderMap = std::map<QString, std::vector<JobReminder>>;

namespace JobReminderCoding {

// Whole-second UTC internet date-time text ("2026-12-28T09:00:00Z"); the fraction is dropped.
QString dateText(const QDateTime& date);
// Only the whole-second "Z" form reads; none for anything else (a fraction, an offset).
std::optional<QDateTime> parseDate(const QString& text);

Json encode(const JobReminder& reminder);
// Throws JsonError naming the member at fault.
JobReminder decode(const Json& value);

// One user's list as a JSON array; throws JsonError when any reminder does not read.
std::vector<JobReminder> decodeList(const Json& value);

} // namespace JobReminderCoding

} // namespace plumora
