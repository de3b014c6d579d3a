#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// Someone invited to an event.
struct CalendarAttendee
{
    // Empty when the calendar gives only the address.
    QString name;
    // The address as text ("mailto:ada@example.com").
    QString address;
    // The calendar's owner, known by the calendar account's own addresses.
    bool isCurrentUser = false;
    bool operator==(const CalendarAttendee&) const = default;
};

// One event of the user's calendars, as the calendar tool reads it.
struct CalendarEvent
{
    // Absent when the event has no title.
    std::optional<QString> title;
    QDateTime start;
    QDateTime end;
    // The title of the calendar the event belongs to.
    QString calendarTitle;
    std::optional<QString> location;
    std::optional<QString> notes;
    // In the event's own order.
    std::vector<CalendarAttendee> attendees;
    bool operator==(const CalendarEvent&) const = default;
};

} // namespace plumora
