#pragma once

#include "PlumoraPlatformKit/Calendar/CalendarStore.h"

namespace plumora {

// Calendars in memory. Reachable until the test says otherwise.
class SimCalendarStore final : public CalendarStore
{
    Q_OBJECT

public:
    using CalendarStore::CalendarStore;

    QCoro::Task<std::optional<std::vector<CalendarEvent>>> events(QDateTime start, QDateTime end) override;

    void setEvents(std::vector<CalendarEvent> events) { m_events = std::move(events); }
    void setReachable(bool reachable) { m_reachable = reachable; }
    // Every range asked for, in order.
    const std::vector<std::pair<QDateTime, QDateTime>>& requestedRanges() const { return m_ranges; }

private:
    std::vector<CalendarEvent> m_events;
    std::vector<std::pair<QDateTime, QDateTime>> m_ranges;
    bool m_reachable = true;
};

} // namespace plumora
