#pragma once

#include <QByteArray>
#include <QLocale>
#include <QTimeZone>

namespace plumora {

// The person's calendar: the zone their days begin and end in, and the locale their dates are
// written in. Read at each use and never kept, since either may change while the program runs.
// Production reads the system's (SystemUserCalendar); tests pin one.
class UserCalendar
{
public:
    virtual ~UserCalendar() = default;

    virtual QTimeZone timeZone() const = 0;
    // The zone's name as the system gives it, kept even where timeZone() cannot resolve it.
    virtual QByteArray timeZoneId() const = 0;
    virtual QLocale locale() const = 0;
};

// The system's zone and the default locale, read again at each call.
class SystemUserCalendar final : public UserCalendar
{
public:
    QTimeZone timeZone() const override;
    QByteArray timeZoneId() const override;
    QLocale locale() const override;
};

} // namespace plumora
