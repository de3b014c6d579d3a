#pragma once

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

// Medium date and short time in a locale and time zone, as the reminder rows write their next
// delivery.
class ReminderTimeFormatter
{
public:
    ReminderTimeFormatter(const QLocale& locale, const QTimeZone& timeZone);
    ~ReminderTimeFormatter();
    ReminderTimeFormatter(const ReminderTimeFormatter&) = delete;
    ReminderTimeFormatter& operator=(const ReminderTimeFormatter&) = delete;

    // The one formatter of the process, for the system's locale and time zone, made on first use.
    static const ReminderTimeFormatter& system();

    QString format(const QDateTime& time) const;

private:
    struct Formatter;
    std::unique_ptr<Formatter> m_formatter;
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
