#pragma once

#include "PlumoraApp/Presentation/ReminderTimeFormatter.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <memory>
#include <optional>

namespace plumora {

// What the reminders section shows of one scheduled reminder.
struct SettingsReminder
{
    QUuid id;
    QString prompt;
    // Absent for a one-off reminder.
    std::optional<int> repeatEveryMinutes;
    QDateTime nextFireAt;
    bool operator==(const SettingsReminder&) const = default;
};

namespace SettingsReminderSchedule {

// Soonest first; reminders due at the same moment keep the order they came in.
QList<SettingsReminder> sortedByNextFire(QList<SettingsReminder> reminders);
// "Once · <time>" or "Every N min · next <time>".
QString scheduleText(const SettingsReminder& reminder, const ReminderTimeFormatter& formatter);
// "repeat" for a reminder that repeats at least every minute, else "clock".
QString symbol(const SettingsReminder& reminder);

} // namespace SettingsReminderSchedule

} // namespace plumora
