#pragma once

#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationHarness.h"

#include <QObject>

namespace plumora {

class AppDelegate;
class AppModel;

// Starts the shared-menu scenario an outside runner names in the launch environment, once per
// launch: the old status file goes, "scheduled" is written, and 0.9 s later the scenario's run
// works the real tray panel and model. A name that is not exactly one of the scenarios, or one
// this program has no run for, schedules nothing and leaves the old file as it was.
class SharedMenuAutomationScheduler : public QObject
{
    Q_OBJECT

public:
    static constexpr Duration settlingDelay = std::chrono::milliseconds(900);

    explicit SharedMenuAutomationScheduler(SharedMenuAutomationParts parts, QObject* parent = nullptr);

    void scheduleSharedMenuAutomationIfNeeded();
    bool didScheduleSharedMenuAutomation() const { return m_didSchedule; }
    const SharedMenuAutomationHarness& harness() const { return m_harness; }

private:
    SharedMenuAutomationHarness m_harness;
    bool m_didSchedule = false;
};

// The scheduler's parts in the program: the delegate's tray and overlay and the model's parts.
SharedMenuAutomationParts appModelSharedMenuAutomationParts(AppModel& model, AppDelegate& delegate,
                                                            QProcessEnvironment environment);

} // namespace plumora
