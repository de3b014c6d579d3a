#pragma once

#include "PlumoraPlatformKit/Calendar/CalendarEvent.h"

#include <QStringList>
#include <QTimeZone>

// libical-glib's types, kept out of the kit's public headers' users.
typedef struct _ICalComponent ICalComponent;
typedef struct _ICalTime ICalTime;

namespace plumora::ICalEventReading {

// The instant an iCalendar time names: a zoned or UTC time as it stands, a floating time or a
// date (midnight) in `localZone`.
QDateTime instant(const ICalTime* time, const QTimeZone& localZone);

// One occurrence of an event component, with the user known by `ownAddresses` (compared
// without "mailto:" and letter case).
CalendarEvent event(ICalComponent* component, QDateTime start, QDateTime end, const QString& calendarTitle,
                    const QStringList& ownAddresses);

} // namespace plumora::ICalEventReading
