#include "PlumoraPlatformKit/Power/DesktopSleepMonitor.h"

#include "PlumoraPlatformKit/Logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace plumora {

namespace {
const QString kSleepLogindService = QStringLiteral("org.freedesktop.login1");
const QString kSleepLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kSleepManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
} // namespace

DesktopSleepMonitor::DesktopSleepMonitor(QDBusConnection systemBus, QObject* parent)
    : SleepMonitor(parent), m_bus(std::move(systemBus))
{
    if (!m_bus.isConnected()) {
        qCWarning(lcPlatform) << "no system bus: sleep and resume go unnoticed";
        return;
    }
    if (!m_bus.connect(kSleepLogindService, kSleepLogindPath, kSleepManagerInterface,
                       QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool))))
        qCWarning(lcPlatform) << "cannot follow logind's sleep signal";
    takeSleepDelay();
}

void DesktopSleepMonitor::onPrepareForSleep(bool start)
{
    if (m_preparingForSleep == start)
        return;
    m_preparingForSleep = start;
    if (!start) {
        m_releaseBeforeAnswer = false;
        takeSleepDelay();
    }
    emit preparingForSleepChanged(start);
}

void DesktopSleepMonitor::releaseSleepDelay()
{
    if (m_delayRequested)
        m_releaseBeforeAnswer = true;
    // Closing our descriptor is what lets logind go on.
    m_delay = QDBusUnixFileDescriptor();
}

void DesktopSleepMonitor::takeSleepDelay()
{
    if (m_delay.isValid() || m_delayRequested)
        return;
    if (!(m_bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
        qCInfo(lcPlatform) << "the system bus passes no file descriptors: sleep does not wait for saving";
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kSleepLogindService, kSleepLogindPath,
                                                       kSleepManagerInterface, QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Fablewisp")
         << QStringLiteral("Saving unsent work before the computer sleeps") << QStringLiteral("delay");
    m_delayRequested = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        m_delayRequested = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
        if (reply.isError()) {
            qCWarning(lcPlatform) << "logind grants no sleep delay; sleep does not wait for saving:"
                                  << reply.error().message();
            return;
        }
        if (m_releaseBeforeAnswer) {
            m_releaseBeforeAnswer = false;
            return;
        }
        m_delay = reply.value();
    });
}

} // namespace plumora
