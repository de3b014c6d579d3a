#pragma once

#include "PlumoraPlatformKit/Calendar/CalendarServiceLibrary.h"

namespace plumora {

// The calendars and the default task list of Evolution Data Server (the one calendar service
// Linux desktops share, local and online accounts alike), over libecal. Each call opens a
// session of its own on the calling thread; libedataserver's blocking calls run their own main
// loops there.
class EdsCalendarService final : public CalendarServiceLibrary
{
public:
    std::optional<std::vector<CalendarEvent>> events(const QDateTime& start, const QDateTime& end) override;
    std::optional<QString> addTask(const TaskEntry& entry) override;
};

} // namespace plumora
