#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

namespace QCoro {
template <typename T> class Task;
} // namespace QCoro

namespace plumora {

// One to-do for the user's task list.
struct TaskEntry
{
    // Kept exactly as given.
    QString title;
    // None: the task has no due date.
    std::optional<QDateTime> due;

    bool operator==(const TaskEntry&) const = default;
};

// The user's task list, written to only by adding.
class TaskStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~TaskStore() override = default;

    // Adds the task at the end of the user's default task list. None when it was added, else
    // why not (no task service reachable, the list refused it). Never blocks the caller's
    // thread.
    virtual QCoro::Task<std::optional<QString>> add(TaskEntry entry) = 0;
};

} // namespace plumora
