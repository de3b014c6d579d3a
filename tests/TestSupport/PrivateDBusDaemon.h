#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace plumora::testing {

// A private message bus (dbus-daemon) for one test program, standing in for the session or
// the system bus, so the real desktop's services never answer. It starts no service on demand:
// only the stand-ins a test registers itself answer on it. Stopped when destroyed.
class PrivateDBusDaemon
{
public:
    PrivateDBusDaemon() = default;
    ~PrivateDBusDaemon();
    PrivateDBusDaemon(const PrivateDBusDaemon&) = delete;
    PrivateDBusDaemon& operator=(const PrivateDBusDaemon&) = delete;

    static bool isInstalled();

    // Starts the daemon and waits (up to 5 s) for its address. On failure `error` says why.
    bool start(QString* error);
    // The address to pass to QDBusConnection::connectToBus.
    QString address() const { return m_address; }

private:
    QTemporaryDir m_folder; // its configuration and its socket
    QProcess m_process;
    QString m_address;
};

} // namespace plumora::testing
