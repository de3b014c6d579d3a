#pragma once

#include <QObject>

#include <cstdint>

namespace plumora {

// Tells when followed processes end. Main thread.
class ProcessTerminationWatcher : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~ProcessTerminationWatcher() override = default;

    // Follows the process until it ends or is forgotten; harmless for one already followed.
    // A process that is already gone is reported at once, on the next turn of the event loop.
    virtual void watch(std::int64_t processID) = 0;
    virtual void forget(std::int64_t processID) = 0;
    virtual void forgetAll() = 0;

signals:
    // Once per watched process; it is no longer watched afterwards.
    void processTerminated(std::int64_t processID);
};

} // namespace plumora
