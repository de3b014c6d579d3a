#include "PlumoraPlatformKit/CalendarEds/ICalEventReading.h"

// GLib names a struct member `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libical-glib/libical-glib.h>
#pragma pop_macro("signals")

namespace plumora::ICalEventReading {

namespace {

std::optional<QString> nonEmpty(const char* text)
{
    if (!text || !*text)
        return std::nullopt;
    return QString::fromUtf8(text);
}

QString bareAddress(QString address)
{
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address.remove(0, 7);
    return address.trimmed();
}

bool isOwnAddress(const QString& address, const QStringList& ownAddresses)
{
    const QString bare = bareAddress(address);
    if (bare.isEmpty())
        return false;
    for (const QString& own : ownAddresses) {
        if (bareAddress(own).compare(bare, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

CalendarAttendee attendee(ICalProperty* property, const QStringList& ownAddresses)
{
    CalendarAttendee result;
    result.address = QString::fromUtf8(i_cal_property_get_attendee(property));
    if (ICalParameter* name = i_cal_property_get_first_parameter(property, I_CAL_CN_PARAMETER)) {
        result.name = QString::fromUtf8(i_cal_parameter_get_cn(name));
        g_object_unref(name);
    }
    result.isCurrentUser = isOwnAddress(result.address, ownAddresses);
    return result;
}

} // namespace

QDateTime instant(const ICalTime* time, const QTimeZone& localZone)
{
    if (!time || i_cal_time_is_null_time(time))
        return {};
    ICalTimezone* zone = i_cal_time_get_timezone(time);
    if (i_cal_time_is_date(time) || (!zone && !i_cal_time_is_utc(time)))
        return QDateTime(
            QDate(i_cal_time_get_year(time), i_cal_time_get_month(time), i_cal_time_get_day(time)),
            i_cal_time_is_date(time)
                ? QTime(0, 0)
                : QTime(i_cal_time_get_hour(time), i_cal_time_get_minute(time), i_cal_time_get_second(time)),
            localZone);
    return QDateTime::fromSecsSinceEpoch(i_cal_time_as_timet_with_zone(time, zone), QTimeZone::utc());
}

CalendarEvent event(ICalComponent* component, QDateTime start, QDateTime end, const QString& calendarTitle,
                    const QStringList& ownAddresses)
{
    CalendarEvent result;
    result.title = nonEmpty(i_cal_component_get_summary(component));
    result.start = std::move(start);
    result.end = std::move(end);
    result.calendarTitle = calendarTitle;
    result.location = nonEmpty(i_cal_component_get_location(component));
    result.notes = nonEmpty(i_cal_component_get_description(component));
    for (ICalProperty* property = i_cal_component_get_first_property(component, I_CAL_ATTENDEE_PROPERTY);
         property; property = i_cal_component_get_next_property(component, I_CAL_ATTENDEE_PROPERTY)) {
        result.attendees.push_back(attendee(property, ownAddresses));
        g_object_unref(property);
    }
    return result;
}

} // namespace plumora::ICalEventReading
