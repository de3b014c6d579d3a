#pragma once

#include "PlumoraPlatformKit/Calendar/TaskStore.h"

#include <chrono>

namespace plumora {

// The default task list of Evolution Data Server (the one the desktop's task apps show), over
// libecal on a worker thread, as the calendar store reads events.
class DesktopTaskStore final : public TaskStore
{
    Q_OBJECT

public:
    // A service that is slow to start gets `timeout`, then the store answers it unreachable.
    explicit DesktopTaskStore(std::chrono::milliseconds timeout = std::chrono::seconds(20),
                              QObject* parent = nullptr);

    QCoro::Task<std::optional<QString>> add(TaskEntry entry) override;

private:
    std::chrono::milliseconds m_timeout;
};

} // namespace plumora
