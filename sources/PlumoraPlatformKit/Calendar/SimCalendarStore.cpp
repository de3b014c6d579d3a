#include "PlumoraPlatformKit/Calendar/SimCalendarStore.h"

#include <qcoro/qcorotask.h>

namespace plumora {

QCoro::Task<std::optional<std::vector<CalendarEvent>>> SimCalendarStore::events(QDateTime start,
                                                                                QDateTime end)
{
    m_ranges.emplace_back(start, end);
    if (!m_reachable)
        co_return std::nullopt;
    std::vector<CalendarEvent> overlapping;
    for (const CalendarEvent& event : m_events) {
        // A moment event (start == end) counts when it lies inside the range.
        if (event.start < end && (event.end > start || event.start >= start))
            overlapping.push_back(event);
    }
    co_return overlapping;
}

} // namespace plumora
