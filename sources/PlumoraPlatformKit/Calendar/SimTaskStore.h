#pragma once

#include "PlumoraPlatformKit/Calendar/TaskStore.h"

#include <vector>

namespace plumora {

// A task list in memory. Takes every task until the test sets a failure.
class SimTaskStore final : public TaskStore
{
    Q_OBJECT

public:
    using TaskStore::TaskStore;

    QCoro::Task<std::optional<QString>> add(TaskEntry entry) override;

    // Every task added, in order.
    const std::vector<TaskEntry>& tasks() const { return m_tasks; }
    // What every later add answers; none: they succeed.
    void setFailure(std::optional<QString> failure) { m_failure = std::move(failure); }

private:
    std::vector<TaskEntry> m_tasks;
    std::optional<QString> m_failure;
};

} // namespace plumora
