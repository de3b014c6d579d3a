#include "PlumoraApp/Menu/Pages/Settings/SettingsReminderSchedule.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace plumora {
namespace {

QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2026, 3, 14), QTime(hour, minute), QTimeZone::utc());
}

SettingsReminder reminder(const char* prompt, QDateTime next, std::optional<int> repeat = std::nullopt)
{
    return {.id = QUuid::createUuid(),
            .prompt = QString::fromUtf8(prompt),
            .repeatEveryMinutes = repeat,
            .nextFireAt = std::move(next)};
}

TEST(SettingsReminderOrder, SoonestFirstAndTiesKeepTheirStoredOrder)
{
    const QList<SettingsReminder> sorted = SettingsReminderSchedule::sortedByNextFire(
        {reminder("late", at(18, 0)), reminder("tie first", at(9, 0)), reminder("early", at(7, 30)),
         reminder("tie second", at(9, 0))});
    QStringList prompts;
    for (const SettingsReminder& entry : sorted)
        prompts.append(entry.prompt);
    EXPECT_EQ(prompts, (QStringList{"early", "tie first", "tie second", "late"}));
}

TEST(SettingsReminderSchedule, WritesOnceOrEveryInTheFormattersLocale)
{
    const ReminderTimeFormatter formatter(QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone::utc());
    const QString time = formatter.format(at(15, 5));
    // Medium date, short time.
    EXPECT_TRUE(time.startsWith(QStringLiteral("Mar 14, 2026"))) << time.toStdString();
    EXPECT_TRUE(time.contains(QStringLiteral("3:05"))) << time.toStdString();

    EXPECT_EQ(SettingsReminderSchedule::scheduleText(reminder("stretch", at(15, 5)), formatter),
              QStringLiteral("Once · ") + time);
    EXPECT_EQ(SettingsReminderSchedule::scheduleText(reminder("water", at(15, 5), 30), formatter),
              QStringLiteral("Every 30 min · next ") + time);
}

TEST(SettingsReminderSchedule, TheFormatterFollowsItsTimeZone)
{
    const ReminderTimeFormatter tokyo(QLocale(QLocale::English, QLocale::UnitedStates),
                                      QTimeZone("Asia/Tokyo"));
    EXPECT_TRUE(tokyo.format(at(15, 5)).contains(QStringLiteral("12:05")))
        << tokyo.format(at(15, 5)).toStdString();
}

TEST(SettingsReminderSymbol, RepeatsShowTheRepeatMark)
{
    EXPECT_EQ(SettingsReminderSchedule::symbol(reminder("a", at(1, 0))), QStringLiteral("clock"));
    EXPECT_EQ(SettingsReminderSchedule::symbol(reminder("a", at(1, 0), 30)), QStringLiteral("repeat"));
    EXPECT_EQ(SettingsReminderSchedule::symbol(reminder("a", at(1, 0), 0)), QStringLiteral("clock"));
}

} // namespace
} // namespace plumora
