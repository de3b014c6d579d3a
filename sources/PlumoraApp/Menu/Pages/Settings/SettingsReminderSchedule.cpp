#include "PlumoraApp/Menu/Pages/Settings/SettingsReminderSchedule.h"

#include <algorithm>

namespace plumora {

namespace SettingsReminderSchedule {

QList<SettingsReminder> sortedByNextFire(QList<SettingsReminder> reminders)
{
    std::stable_sort(
        reminders.begin(), reminders.end(),
        [](const SettingsReminder& a, const SettingsReminder& b) { return a.nextFireAt < b.nextFireAt; });
    return reminders;
}

QString scheduleText(const SettingsReminder& reminder, const ReminderTimeFormatter& formatter)
{
    const QString time = formatter.format(reminder.nextFireAt);
    if (!reminder.repeatEveryMinutes)
        return QStringLiteral("Once · ") + time;
    return QStringLiteral("Every %1 min · next ").arg(*reminder.repeatEveryMinutes) + time;
}

QString symbol(const SettingsReminder& reminder)
{
    return reminder.repeatEveryMinutes && *reminder.repeatEveryMinutes >= 1 ? QStringLiteral("repeat")
                                                                            : QStringLiteral("clock");
}

} // namespace SettingsReminderSchedule

} // namespace plumora
