#include "PlumoraAppSupport/UserCalendar.h"

namespace plumora {

QTimeZone SystemUserCalendar::timeZone() const
{
    return QTimeZone::systemTimeZone();
}

QByteArray SystemUserCalendar::timeZoneId() const
{
    return QTimeZone::systemTimeZoneId();
}

QLocale SystemUserCalendar::locale() const
{
    return QLocale();
}

} // namespace plumora
