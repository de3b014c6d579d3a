#pragma once

#include "PlumoraPlatformKit/Calendar/CalendarStore.h"

#include <chrono>
#include <memory>

namespace plumora {

class CalendarServiceModule;

// The calendars of Evolution Data Server (the one calendar service Linux desktops share, local
// and online accounts alike), through the calendar module on a worker thread. The module loads
// at the first read; one that cannot load answers every read unreachable, the reason logged.
class DesktopCalendarStore final : public CalendarStore
{
    Q_OBJECT

public:
    // A service that is slow to start gets `timeout`, then the store answers it unreachable.
    explicit DesktopCalendarStore(std::shared_ptr<CalendarServiceModule> module,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(20),
                                  QObject* parent = nullptr);
    ~DesktopCalendarStore() override;

    QCoro::Task<std::optional<std::vector<CalendarEvent>>> events(QDateTime start, QDateTime end) override;

private:
    std::shared_ptr<CalendarServiceModule> m_module;
    std::chrono::milliseconds m_timeout;
};

} // namespace plumora
