#include "PlumoraApp/Menu/Pages/Settings/SettingsReminderSchedule.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace plumora {

struct ReminderTimeFormatter::Formatter
{
    std::unique_ptr<icu::DateFormat> format;
};

ReminderTimeFormatter::ReminderTimeFormatter(const QLocale& locale, const QTimeZone& timeZone)
    : m_formatter(std::make_unique<Formatter>())
{
    const QByteArray localeName = locale.bcp47Name().toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale = icu::Locale::forLanguageTag(localeName.constData(), status);
    m_formatter->format.reset(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort,
                                                U_SUCCESS(status) ? icuLocale : icu::Locale::getRoot()));
    if (m_formatter->format) {
        const QByteArray zone = timeZone.id();
        m_formatter->format->adoptTimeZone(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
    }
}

ReminderTimeFormatter::~ReminderTimeFormatter() = default;

const ReminderTimeFormatter& ReminderTimeFormatter::system()
{
    static const ReminderTimeFormatter formatter(QLocale::system(), QTimeZone::systemTimeZone());
    return formatter;
}

QString ReminderTimeFormatter::format(const QDateTime& time) const
{
    if (!m_formatter->format)
        return QLocale::c().toString(time, QLocale::ShortFormat);
    icu::UnicodeString text;
    m_formatter->format->format(static_cast<UDate>(time.toMSecsSinceEpoch()), text);
    std::string utf8;
    text.toUTF8String(utf8);
    return QString::fromStdString(utf8);
}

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
