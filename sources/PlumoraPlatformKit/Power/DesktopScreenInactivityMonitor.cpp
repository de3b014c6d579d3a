#include "PlumoraPlatformKit/Power/DesktopScreenInactivityMonitor.h"

#include "PlumoraPlatformKit/Logging.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace plumora {

namespace {

struct ScreensaverService
{
    const char* service;
    const char* path;
};

// Desktops announce their screensaver under different names; whichever runs is followed.
constexpr ScreensaverService kScreensaverServices[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"},
    {"org.mate.ScreenSaver", "/org/mate/ScreenSaver"},
    {"org.cinnamon.ScreenSaver", "/org/cinnamon/ScreenSaver"},
};

const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString kSessionLockSource = QStringLiteral("session lock");

// Properties.Get answers a variant; QtDBus may hand it over still wrapped.
QVariant unwrapInactivityVariant(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

ScreensaverServiceWatch::ScreensaverServiceWatch(QDBusConnection bus, QString service, QString path,
                                                 Report report, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_service(std::move(service)), m_report(std::move(report))
{
    // Some desktops send the signal from more than one object path: any path of this service.
    if (!m_bus.connect(m_service, QString(), m_service, QStringLiteral("ActiveChanged"), this,
                       SLOT(onActiveChanged(bool))))
        qCWarning(lcPlatform) << "cannot follow" << m_service << "on the session bus";
    auto* vanished =
        new QDBusServiceWatcher(m_service, m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(vanished, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        ++m_changeCount;
        m_report(m_service, false);
    });
    readActive(path);
}

void ScreensaverServiceWatch::onActiveChanged(bool active)
{
    ++m_changeCount;
    m_report(m_service, active);
}

void ScreensaverServiceWatch::readActive(const QString& path)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_service, path, m_service, QStringLiteral("GetActive"));
    // Asking must not start a screensaver the desktop does not run.
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    const quint64 changesBefore = m_changeCount;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, changesBefore](auto* finished) {
        finished->deleteLater();
        const QDBusPendingReply<bool> reply = *finished;
        if (reply.isError() || m_changeCount != changesBefore)
            return;
        m_report(m_service, reply.value());
    });
}

DesktopScreenInactivityMonitor::DesktopScreenInactivityMonitor(QDBusConnection sessionBus,
                                                               QDBusConnection systemBus, QObject* parent)
    : ScreenInactivityMonitor(parent), m_sessionBus(std::move(sessionBus)), m_systemBus(std::move(systemBus))
{
    if (m_sessionBus.isConnected()) {
        for (const ScreensaverService& each : kScreensaverServices)
            new ScreensaverServiceWatch(
                m_sessionBus, QString::fromLatin1(each.service), QString::fromLatin1(each.path),
                [this](const QString& service, bool active) { report(service, active); }, this);
    } else {
        qCWarning(lcPlatform) << "no session bus: the screensaver goes unnoticed";
    }
    if (m_systemBus.isConnected())
        findSession();
    else
        qCWarning(lcPlatform) << "no system bus: the lock screen goes unnoticed";
}

void DesktopScreenInactivityMonitor::report(const QString& source, bool active)
{
    if (m_sources.set(source, active))
        emit inactiveChanged(isInactive());
}

void DesktopScreenInactivityMonitor::findSession()
{
    // "auto" is this process's session, or the user's graphical one when it runs outside any.
    QDBusMessage call = QDBusMessage::createMethodCall(
        kLogindService, QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSession"));
    call << QStringLiteral("auto");
    auto* watcher = new QDBusPendingCallWatcher(m_systemBus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](auto* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    qCWarning(lcPlatform)
                        << "logind names no session for this program; the lock screen goes unnoticed:"
                        << reply.error().message();
                    return;
                }
                followSession(reply.value().path());
            });
}

void DesktopScreenInactivityMonitor::followSession(const QString& path)
{
    m_sessionPath = path;
    const bool lock = m_systemBus.connect(kLogindService, path, kLogindSessionInterface,
                                          QStringLiteral("Lock"), this, SLOT(onSessionLock()));
    const bool unlock = m_systemBus.connect(kLogindService, path, kLogindSessionInterface,
                                            QStringLiteral("Unlock"), this, SLOT(onSessionUnlock()));
    const bool properties =
        m_systemBus.connect(kLogindService, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                            QStringLiteral("PropertiesChanged"), this,
                            SLOT(onSessionPropertiesChanged(QString, QVariantMap, QStringList)));
    if (!lock || !unlock || !properties)
        qCWarning(lcPlatform) << "cannot follow logind's session lock";
    readLockedHint();
}

void DesktopScreenInactivityMonitor::readLockedHint()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kLogindService, m_sessionPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << kLogindSessionInterface << QStringLiteral("LockedHint");
    auto* watcher = new QDBusPendingCallWatcher(m_systemBus.asyncCall(call), this);
    const quint64 changesBefore = m_lockChangeCount;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, changesBefore](auto* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        if (reply.isError() || m_lockChangeCount != changesBefore)
            return;
        const QVariant value = unwrapInactivityVariant(QVariant::fromValue(reply.value()));
        if (value.metaType() == QMetaType::fromType<bool>())
            report(kSessionLockSource, value.toBool());
    });
}

void DesktopScreenInactivityMonitor::reportLocked(bool locked)
{
    ++m_lockChangeCount;
    report(kSessionLockSource, locked);
}

void DesktopScreenInactivityMonitor::onSessionLock()
{
    reportLocked(true);
}

void DesktopScreenInactivityMonitor::onSessionUnlock()
{
    reportLocked(false);
}

void DesktopScreenInactivityMonitor::onSessionPropertiesChanged(const QString& interface,
                                                                const QVariantMap& changed,
                                                                const QStringList& /*invalidated*/)
{
    if (interface != kLogindSessionInterface)
        return;
    const auto hint = changed.constFind(QStringLiteral("LockedHint"));
    if (hint == changed.constEnd())
        return;
    const QVariant value = unwrapInactivityVariant(*hint);
    if (value.metaType() == QMetaType::fromType<bool>())
        reportLocked(value.toBool());
}

} // namespace plumora
