#include "TestSupport/EventLoopWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace plumora::testing {

namespace {
// A condition that reads the screen costs milliseconds: asked at every wake it would take most of
// a core from the program it watches. It is asked again only once the loop has run a few times
// its cost, up to this much later.
constexpr qint64 longestPauseBetweenAsksMs = 100;
constexpr qint64 pauseForEachMsOfAsking = 3;
} // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    // Wakes the loop regularly, so a condition that changes without an event (or a deadline
    // passing while nothing happens) is noticed.
    QTimer tick;
    tick.start(5);
    QElapsedTimer asking;
    asking.start();
    while (!condition()) {
        const qint64 pause = std::min(asking.elapsed() * pauseForEachMsOfAsking, longestPauseBetweenAsksMs);
        QElapsedTimer sinceAsked;
        sinceAsked.start();
        do {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            // deleteLater() from code running outside a nested loop waits for this.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } while (sinceAsked.elapsed() < pause);
        asking.restart();
    }
    return true;
}

void runEventsFor(std::chrono::milliseconds duration)
{
    QElapsedTimer elapsed;
    elapsed.start();
    waitUntil([&] { return elapsed.elapsed() >= duration.count(); }, duration + std::chrono::seconds(1));
}

} // namespace plumora::testing
