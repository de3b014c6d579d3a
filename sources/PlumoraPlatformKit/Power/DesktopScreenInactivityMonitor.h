#pragma once

#include "PlumoraPlatformKit/Power/ScreenInactivityMonitor.h"
#include "PlumoraPlatformKit/Power/ScreenInactivitySources.h"

#include <QDBusConnection>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace plumora {

// One screensaver service on the session bus: its ActiveChanged signal and, once at start, its
// GetActive answer. A service that leaves the bus no longer counts as active.
class ScreensaverServiceWatch : public QObject
{
    Q_OBJECT

public:
    using Report = std::function<void(const QString& service, bool active)>;

    ScreensaverServiceWatch(QDBusConnection bus, QString service, QString path, Report report,
                            QObject* parent = nullptr);

private slots:
    void onActiveChanged(bool active);

private:
    void readActive(const QString& path);

    QDBusConnection m_bus;
    const QString m_service;
    const Report m_report;
    // A signal is newer than any read still on its way; its answer is then dropped.
    quint64 m_changeCount = 0;
};

// The screensaver and the lock screen on a Linux desktop, merged into one state. The
// screensaver comes from the ActiveChanged signal of whichever of the freedesktop, GNOME, MATE
// and Cinnamon services runs on the session bus; the lock from logind on the system bus (the
// session's Lock and Unlock signals and its LockedHint property). Nothing waits for a bus: the
// state reads active until the services answer, and a part whose bus is missing never reports.
class DesktopScreenInactivityMonitor final : public ScreenInactivityMonitor
{
    Q_OBJECT

public:
    DesktopScreenInactivityMonitor(QDBusConnection sessionBus, QDBusConnection systemBus,
                                   QObject* parent = nullptr);

    bool isInactive() const override { return m_sources.isInactive(); }

private slots:
    void onSessionLock();
    void onSessionUnlock();
    void onSessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                    const QStringList& invalidated);

private:
    void report(const QString& source, bool active);
    void findSession();
    void followSession(const QString& path);
    void readLockedHint();
    void reportLocked(bool locked);

    QDBusConnection m_sessionBus;
    QDBusConnection m_systemBus;
    QString m_sessionPath;
    quint64 m_lockChangeCount = 0;
    ScreenInactivitySources m_sources;
};

} // namespace plumora
