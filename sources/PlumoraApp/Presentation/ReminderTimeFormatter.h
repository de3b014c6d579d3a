#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <memory>

namespace plumora {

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

// A date written with a fixed pattern ("EEEE 'at' h:mm a") in a locale and time zone, so
// weekday names and day-period markers follow the user's language.
class PatternDateFormatter
{
public:
    PatternDateFormatter(const QString& pattern, const QLocale& locale, const QTimeZone& timeZone);
    ~PatternDateFormatter();
    PatternDateFormatter(const PatternDateFormatter&) = delete;
    PatternDateFormatter& operator=(const PatternDateFormatter&) = delete;

    QString format(const QDateTime& time) const;

private:
    struct Formatter;
    std::unique_ptr<Formatter> m_formatter;
};

} // namespace plumora
