#pragma once

#include <QObject>

namespace plumora {

// Whether the computer is about to sleep. It turns true just before the system suspends and
// false once it has resumed: the moment to re-check anything that counts time across the sleep.
class SleepMonitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~SleepMonitor() override = default;

    virtual bool isPreparingForSleep() const = 0;

    // Sleep waits (as long as the system grants, a few seconds) until the program has saved
    // what it must: the owner calls this once that is done after preparingForSleepChanged(true).
    // The wait is asked for again after each resume. Harmless when nothing holds sleep back.
    virtual void releaseSleepDelay() = 0;

signals:
    void preparingForSleepChanged(bool preparingForSleep);
};

} // namespace plumora
