#pragma once

#include "PlumoraPlatformKit/Calendar/CalendarEvent.h"
#include "PlumoraPlatformKit/Calendar/TaskStore.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// What the calendar and the task list ask of the desktop's calendar service. The module that
// links Evolution Data Server's libraries implements it and is loaded at the first calendar read
// or task added (CalendarServiceModule): those libraries and the ~50 they need cost every launch
// a share of the dynamic loader's work, for a feature used only when the model asks for it.
// Each call blocks until the service answers and may run on any thread, each with a session of
// its own.
class CalendarServiceLibrary
{
public:
    // What a task added answers when no task service can be reached.
    static constexpr auto taskListUnreachable = "I can't reach your task list on this computer.";

    virtual ~CalendarServiceLibrary() = default;

    // As CalendarStore::events.
    virtual std::optional<std::vector<CalendarEvent>> events(const QDateTime& start,
                                                             const QDateTime& end) = 0;
    // As TaskStore::add: none when added, else why not.
    virtual std::optional<QString> addTask(const TaskEntry& entry) = 0;
};

} // namespace plumora

#define PlumoraCalendarServiceLibrary_iid "org.fablewisp.CalendarServiceLibrary/1"
Q_DECLARE_INTERFACE(plumora::CalendarServiceLibrary, PlumoraCalendarServiceLibrary_iid)
