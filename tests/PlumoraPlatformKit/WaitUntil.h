#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace plumora::testing {

// Processes events until `condition` holds or `timeoutMs` pass; returns whether it held.
template <typename Condition> bool waitUntil(Condition condition, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

} // namespace plumora::testing
