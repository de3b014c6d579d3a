#pragma once

#include "PlumoraPlatformKit/Power/SleepMonitor.h"

namespace plumora {

// A computer that sleeps and wakes when the test says.
class SimSleepMonitor final : public SleepMonitor
{
    Q_OBJECT

public:
    using SleepMonitor::SleepMonitor;

    bool isPreparingForSleep() const override { return m_preparingForSleep; }
    void releaseSleepDelay() override { m_holdsSleepDelay = false; }

    // Whether sleep is being held back for the program; true while awake and after a sleep
    // announcement until releaseSleepDelay().
    bool holdsSleepDelay() const { return m_holdsSleepDelay; }

    void sleep() { setPreparingForSleep(true); }
    void wake() { setPreparingForSleep(false); }
    void setPreparingForSleep(bool preparingForSleep);

private:
    bool m_preparingForSleep = false;
    bool m_holdsSleepDelay = true;
};

} // namespace plumora
