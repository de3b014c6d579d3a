#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"

#include <qcoro/qcorotask.h>

namespace plumora {

class CalendarStore;
class Clock;
class ToolConsent;

// The "query_calendar_events" tool: the events of the person's calendars in a range, listed,
// found or searched for a speaker, after the person allowed the program to read them. Reads
// only. Main thread.
class CalendarToolAdapter
{
public:
    struct Parts
    {
        Clock& clock;
        CalendarStore& calendar;
        ToolConsent& consent;
    };

    explicit CalendarToolAdapter(Parts parts);

    // Never throws; every outcome is a result.
    QCoro::Task<MacAgentToolResult> query(Json parameters);

private:
    Parts m_parts;
};

} // namespace plumora
