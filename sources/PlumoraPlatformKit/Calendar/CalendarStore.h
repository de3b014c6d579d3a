#pragma once

#include "PlumoraPlatformKit/Calendar/CalendarEvent.h"

#include <QDateTime>
#include <QObject>

#include <optional>
#include <vector>

namespace QCoro {
template <typename T> class Task;
} // namespace QCoro

namespace plumora {

// The events of the user's calendars, read only.
class CalendarStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~CalendarStore() override = default;

    // The events of every enabled calendar that overlap [start, end), each repetition of a
    // repeating event as its own event, in the store's order. None when no calendar service
    // can be reached. Never blocks the caller's thread.
    virtual QCoro::Task<std::optional<std::vector<CalendarEvent>>> events(QDateTime start, QDateTime end) = 0;
};

} // namespace plumora
