#pragma once

#include "PlumoraPlatformKit/CalendarEds/EdsCalendarService.h"

#include <QObject>

namespace plumora {

// The calendar module's entry point, which CalendarServiceModule loads.
class CalendarEdsPlugin final : public QObject, public CalendarServiceLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PlumoraCalendarServiceLibrary_iid)
    Q_INTERFACES(plumora::CalendarServiceLibrary)

public:
    std::optional<std::vector<CalendarEvent>> events(const QDateTime& start, const QDateTime& end) override;
    std::optional<QString> addTask(const TaskEntry& entry) override;

private:
    EdsCalendarService m_service;
};

} // namespace plumora
