#pragma once

#include "PlumoraPlatformKit/Calendar/CalendarStore.h"

#include <chrono>

namespace plumora {

// The calendars of Evolution Data Server (the one calendar service Linux desktops share, local
// and online accounts alike), over libecal on a worker thread with its own GLib main context.
class DesktopCalendarStore final : public CalendarStore
{
    Q_OBJECT

public:
    // A service that is slow to start gets `timeout`, then the store answers it unreachable.
    explicit DesktopCalendarStore(std::chrono::milliseconds timeout = std::chrono::seconds(20),
                                  QObject* parent = nullptr);

    QCoro::Task<std::optional<std::vector<CalendarEvent>>> events(QDateTime start, QDateTime end) override;

private:
    std::chrono::milliseconds m_timeout;
};

} // namespace plumora
