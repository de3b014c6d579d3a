#include "TestSupport/PrivateDBusDaemon.h"

#include "TestSupport/ChildEndsWithTest.h"
#include "TestSupport/EventLoopWait.h"

#include <QFile>
#include <QStandardPaths>

namespace plumora::testing {

PrivateDBusDaemon::~PrivateDBusDaemon()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool PrivateDBusDaemon::isInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty();
}

bool PrivateDBusDaemon::start(QString* error)
{
    if (!isInstalled()) {
        *error = QStringLiteral("dbus-daemon is not installed");
        return false;
    }
    // The session configuration (anyone may own any name, which the stand-in services need)
    // without its service folders: with them, a call to an installed service's name (a keyring,
    // the accessibility bus) would start that service on this bus.
    const QString configuration = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(configuration);
    if (!m_folder.isValid() || !file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write the configuration of dbus-daemon");
        return false;
    }
    file.write(
        QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
            .arg(m_folder.path().toHtmlEscaped())
            .toUtf8());
    file.close();
    // The services started on the bus (the accessibility registry) live as long as it does.
    endWithThisProgram(m_process);
    m_process.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--config-file=") + configuration, QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
    if (!m_process.waitForStarted(5000)) {
        *error = QStringLiteral("cannot start dbus-daemon");
        return false;
    }
    if (!waitUntil([&] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }) ||
        !m_process.canReadLine()) {
        *error = QStringLiteral("dbus-daemon did not report its address");
        return false;
    }
    m_address = QString::fromUtf8(m_process.readLine()).trimmed();
    return true;
}

} // namespace plumora::testing
