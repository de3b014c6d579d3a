#pragma once

#include "PlumoraPlatformKit/Calendar/TaskStore.h"

#include <chrono>
#include <memory>

namespace plumora {

class CalendarServiceModule;

// The default task list of Evolution Data Server (the one the desktop's task apps show), through
// the calendar module on a worker thread, as the calendar store reads events. The module loads
// at the first task added; one that cannot load answers every task unreachable, the reason
// logged.
class DesktopTaskStore final : public TaskStore
{
    Q_OBJECT

public:
    // A service that is slow to start gets `timeout`, then the store answers it unreachable.
    explicit DesktopTaskStore(std::shared_ptr<CalendarServiceModule> module,
                              std::chrono::milliseconds timeout = std::chrono::seconds(20),
                              QObject* parent = nullptr);
    ~DesktopTaskStore() override;

    QCoro::Task<std::optional<QString>> add(TaskEntry entry) override;

private:
    std::shared_ptr<CalendarServiceModule> m_module;
    std::chrono::milliseconds m_timeout;
};

} // namespace plumora
