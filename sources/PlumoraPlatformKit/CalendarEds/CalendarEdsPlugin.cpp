#include "PlumoraPlatformKit/CalendarEds/CalendarEdsPlugin.h"

namespace plumora {

std::optional<std::vector<CalendarEvent>> CalendarEdsPlugin::events(const QDateTime& start,
                                                                    const QDateTime& end)
{
    return m_service.events(start, end);
}

std::optional<QString> CalendarEdsPlugin::addTask(const TaskEntry& entry)
{
    return m_service.addTask(entry);
}

} // namespace plumora
