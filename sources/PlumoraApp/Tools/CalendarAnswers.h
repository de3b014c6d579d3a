#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"
#include "PlumoraApp/Presentation/ReminderTimeFormatter.h"
#include "PlumoraPlatformKit/Calendar/CalendarEvent.h"

#include <map>
#include <optional>
#include <vector>

namespace plumora {

// The two ways the calendar tool writes a time: in an event's summary ("Tue Mar 4 at 3:30 PM")
// and in a spoken line ("Tuesday at 3:30 PM"), in one locale and time zone.
class CalendarDateTexts
{
public:
    CalendarDateTexts(const QLocale& locale, const QTimeZone& timeZone);

    QString summary(const QDateTime& time) const { return m_summary.format(time); }
    QString spoken(const QDateTime& time) const { return m_spoken.format(time); }

private:
    PatternDateFormatter m_summary;
    PatternDateFormatter m_spoken;
};

namespace CalendarAnswers {

// The speaker the event names: in its title ("Lunch with the design lead - Q3 review"), after a
// prefix of its notes ("Speaker: …"), or its first attendee who is not the user.
std::optional<QString> extractSpeaker(const CalendarEvent& event);

std::map<QString, QString> eventSummary(const CalendarEvent& event, bool includeNotes,
                                        const CalendarDateTexts& dates);

// The answer to the events of the range as the store gave them: sorted by start (stably),
// narrowed by `query`, then listed, found or searched for a speaker by `intent`.
MacAgentToolResult answer(std::vector<CalendarEvent> events, const Json& parameters,
                          const CalendarDateTexts& dates);

} // namespace CalendarAnswers

} // namespace plumora
