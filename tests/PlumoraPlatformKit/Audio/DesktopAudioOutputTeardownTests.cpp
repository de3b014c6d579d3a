// The desktop audio output ends with the process as in the app: made after the application
// object, destroyed before it, at any moment of a sound's life. Each case runs the child
// program (AudioOutputChild.cpp) once without a sound server and once against a private
// PulseAudio server with a null sink, never the user's own.
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using plumora::testing::waitUntil;

QString teardownChild()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plumora_audio_output_child");
}

QString teardownSound()
{
    return plumora::testing::buildPath(
        QStringLiteral("test-resources/CompanionPacks/Pebble/resources/footstep.wav"));
}

// A private sound server: PulseAudio on a socket in a temporary folder, with one null sink as
// the default output, no autospawn and no session bus.
class PrivatePulseServer
{
public:
    PrivatePulseServer()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty()) {
            m_problem = "pulseaudio is not installed (Debian package pulseaudio)";
            return;
        }
        m_socket = m_folder.filePath(QStringLiteral("native"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_folder.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.filePath(QStringLiteral("config")));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("DISPLAY"));
        m_server.setProcessEnvironment(environment);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(program,
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                        QStringLiteral("--disable-shm"), QStringLiteral("-L"),
                        QStringLiteral("module-null-sink sink_name=teardown"), QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + m_socket});
        if (!waitUntil(
                [&] { return QFileInfo::exists(m_socket) || m_server.state() == QProcess::NotRunning; }) ||
            !QFileInfo::exists(m_socket)) {
            m_problem = "pulseaudio did not start: " + m_server.readAll().toStdString();
        }
    }
    ~PrivatePulseServer()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    const std::string& problem() const { return m_problem; }
    QString address() const { return QStringLiteral("unix:") + m_socket; }

private:
    QTemporaryDir m_folder;
    QProcess m_server;
    QString m_socket;
    std::string m_problem;
};

struct TeardownCase
{
    const char* name;
    const char* mode; // the child's mode
    const char* says; // the line it prints once it has got that far
    bool withServer;
};

class DesktopAudioOutputTeardown : public ::testing::TestWithParam<TeardownCase>
{
};

TEST_P(DesktopAudioOutputTeardown, ProcessEndsCleanly)
{
    const TeardownCase& row = GetParam();
    ASSERT_TRUE(QFile::exists(teardownChild())) << teardownChild().toStdString();
    std::unique_ptr<PrivatePulseServer> server;
    if (row.withServer) {
        server = std::make_unique<PrivatePulseServer>();
        if (!server->problem().empty())
            GTEST_SKIP() << server->problem();
    }
    QTemporaryDir home;
    const QString clientConfig = home.filePath(QStringLiteral("client.conf"));
    {
        QFile config(clientConfig);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("autospawn = no\n");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Never the user's sound server: the private one, or a socket where nothing listens.
    environment.insert(QStringLiteral("PULSE_SERVER"),
                       server ? server->address()
                              : QStringLiteral("unix:") + home.filePath(QStringLiteral("none")));
    environment.insert(QStringLiteral("PULSE_CLIENTCONFIG"), clientConfig);
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(teardownChild(), {teardownSound(), QString::fromLatin1(row.mode)});
    ASSERT_TRUE(child.waitForFinished(30000)) << "the child did not end";
    const std::string output = child.readAllStandardOutput().toStdString();
    const std::string errors = child.readAllStandardError().toStdString();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output << errors;
    EXPECT_EQ(child.exitCode(), 0) << output << errors;
    EXPECT_NE(output.find(row.says), std::string::npos) << output << errors;
    // With the private server the mix really went to a device.
    if (server) {
        EXPECT_EQ(output.find("device: \n"), std::string::npos) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopAudioOutputTeardown,
    ::testing::Values(TeardownCase{"quitWhileDecodingWithoutServer", "decoding", "decoding", false},
                      TeardownCase{"quitWhileDecodingOnNullSink", "decoding", "decoding", true},
                      TeardownCase{"quitWhilePlayingOnNullSink", "quit", "playing", true},
                      TeardownCase{"quitAfterPlayingOutOnNullSink", "finish", "finished", true},
                      TeardownCase{"quitAfterPlayingOutWithoutServer", "finish", "finished", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
