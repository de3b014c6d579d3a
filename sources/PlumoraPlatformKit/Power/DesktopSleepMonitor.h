#pragma once

#include "PlumoraPlatformKit/Power/SleepMonitor.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>

namespace plumora {

// Sleep and resume from logind's PrepareForSleep signal on the system bus, with a "delay"
// inhibitor so that sleep waits until the owner calls releaseSleepDelay() (logind bounds the
// wait itself). The inhibitor is taken at start and again after each resume; nothing waits for
// the bus. Without a bus or logind the computer never seems to sleep.
class DesktopSleepMonitor final : public SleepMonitor
{
    Q_OBJECT

public:
    explicit DesktopSleepMonitor(QDBusConnection systemBus, QObject* parent = nullptr);

    bool isPreparingForSleep() const override { return m_preparingForSleep; }
    void releaseSleepDelay() override;

    // Whether an inhibitor is held right now.
    bool holdsSleepDelay() const { return m_delay.isValid(); }

private slots:
    void onPrepareForSleep(bool start);

private:
    void takeSleepDelay();

    QDBusConnection m_bus;
    bool m_preparingForSleep = false;
    // The inhibitor: sleep is held back while this descriptor stays open.
    QDBusUnixFileDescriptor m_delay;
    bool m_delayRequested = false;
    // Set when the release came before logind's answer, which is then closed as it arrives.
    bool m_releaseBeforeAnswer = false;
};

} // namespace plumora
