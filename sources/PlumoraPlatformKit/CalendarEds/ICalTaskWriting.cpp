#include "PlumoraPlatformKit/CalendarEds/ICalTaskWriting.h"

#include <QUuid>

#pragma push_macro("signals")
#undef signals
#include <libical-glib/libical-glib.h>
#pragma pop_macro("signals")

namespace plumora::ICalTaskWriting {

namespace {

ICalTime* utcTime(const QDateTime& instant)
{
    return i_cal_time_new_from_timet_with_zone(instant.toSecsSinceEpoch(), 0,
                                               i_cal_timezone_get_utc_timezone());
}

void addTimeProperty(ICalComponent* component, ICalProperty* (*make)(ICalTime*), const QDateTime& instant)
{
    ICalTime* time = utcTime(instant);
    i_cal_component_take_property(component, make(time));
    g_object_unref(time);
}

} // namespace

ICalComponent* todo(const TaskEntry& entry, const QDateTime& now)
{
    ICalComponent* component = i_cal_component_new_vtodo();
    const QByteArray uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8();
    i_cal_component_set_uid(component, uid.constData());
    // The setter writes the text through libical's own escaping, so quotes, backslashes,
    // commas and line breaks come back as they were.
    i_cal_component_set_summary(component, entry.title.toUtf8().constData());
    i_cal_component_take_property(component, i_cal_property_new_status(I_CAL_STATUS_NEEDSACTION));
    addTimeProperty(component, i_cal_property_new_dtstamp, now);
    addTimeProperty(component, i_cal_property_new_created, now);
    if (entry.due)
        addTimeProperty(component, i_cal_property_new_due, *entry.due);
    return component;
}

} // namespace plumora::ICalTaskWriting
