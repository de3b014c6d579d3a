#include "PlumoraApp/Automation/AutomationWaits.h"

#include <cmath>

namespace plumora {

QCoro::Task<bool> waitForAutomationCondition(TaskContext task, double timeoutSeconds, Duration pollInterval,
                                             std::function<bool()> condition)
{
    const Clock& clock = task.clock();
    const QDateTime deadline = clock.now().addMSecs(qint64(std::llround(timeoutSeconds * 1000.0)));
    while (clock.now() < deadline) {
        if (condition())
            co_return true;
        if (co_await task.sleepTolerant(pollInterval))
            break;
    }
    co_return condition();
}

} // namespace plumora
