#include "TestSupport/PrivatePulseServer.h"

#include "TestSupport/EventLoopWait.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <memory>

namespace plumora::testing {

PrivatePulseServer::~PrivatePulseServer()
{
    if (m_changedEnvironment) {
        if (m_savedServer)
            qputenv("PULSE_SERVER", *m_savedServer);
        else
            qunsetenv("PULSE_SERVER");
    }
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

bool PrivatePulseServer::isInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty();
}

bool PrivatePulseServer::start(QString* error)
{
    if (!isInstalled()) {
        *error = QStringLiteral("pulseaudio is not installed");
        return false;
    }
    if (!m_folder.isValid()) {
        *error = QStringLiteral("no temporary folder for the sound server");
        return false;
    }
    const QString socket = m_folder.filePath(QStringLiteral("native"));
    // Its own home and runtime folder: no configuration, cookie or socket of the user's is read;
    // no bus and no display, so it finds no session bus nor launches one through the display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_folder.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.remove(QStringLiteral("DISPLAY"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // The microphone is a source made of a sink's monitor, so a test can play what it "hears"; it
    // is virtual, as a null source is. The defaults are named: two null sinks rank alike.
    const QString script = m_folder.filePath(QStringLiteral("server.pa"));
    QFile scriptFile(script);
    if (!scriptFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        scriptFile.write(QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                                        "load-module module-null-sink sink_name=%2\n"
                                        "load-module module-null-sink sink_name=%3\n"
                                        "load-module module-remap-source source_name=%4 master=%3.monitor"
                                        " source_properties=\"device.description=PlumoraTestMicrophone"
                                        " device.class=abstract\"\n"
                                        "set-default-sink %2\n"
                                        "set-default-source %4\n")
                             .arg(socket, QLatin1String(speakerSink), QLatin1String(microphoneSink),
                                  QLatin1String(microphoneSource))
                             .toUtf8()) < 0) {
        *error = QStringLiteral("cannot write the sound server's script");
        return false;
    }
    scriptFile.close();
    m_process.start(QStringLiteral("pulseaudio"),
                    {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                     QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                     QStringLiteral("--disable-shm=yes"), QStringLiteral("-F"), script});
    if (!m_process.waitForStarted(5000)) {
        *error = QStringLiteral("cannot start pulseaudio");
        return false;
    }
    if (!waitUntil([&] { return QFileInfo::exists(socket) || m_process.state() == QProcess::NotRunning; }) ||
        !QFileInfo::exists(socket)) {
        *error = QStringLiteral("pulseaudio did not open its socket: ") +
                 QString::fromLocal8Bit(m_process.readAll());
        return false;
    }
    m_address = QStringLiteral("unix:") + socket;
    if (m_clients == Clients::otherPrograms)
        return true;
    if (qEnvironmentVariableIsSet("PULSE_SERVER"))
        m_savedServer = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", m_address.toLocal8Bit());
    m_changedEnvironment = true;
    return true;
}

PrivatePulseServer* PrivatePulseServer::shared(QString* error)
{
    static std::unique_ptr<PrivatePulseServer> server;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        server = std::make_unique<PrivatePulseServer>();
        if (!server->start(&failure))
            server.reset();
    }
    if (!server)
        *error = failure;
    return server.get();
}

} // namespace plumora::testing
