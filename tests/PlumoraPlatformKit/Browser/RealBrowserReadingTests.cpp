// The browser reading against the browsers Debian ships, over a real accessibility bus: the
// active tab's address comes from the page's own document, as the browser exposes it.

#include "PlumoraPlatformKit/AtSpi/AtSpiAccessibilityTree.h"
#include "PlumoraPlatformKit/Browser/BrowserAccessibilityCapture.h"

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/PrivateDBusDaemon.h"
#include "TestSupport/TestMain.h"
#include "TestSupport/XvfbServer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <unistd.h>

namespace plumora {
namespace {

using namespace std::chrono_literals;
using testing::PrivateDBusDaemon;
using testing::waitUntil;

const QString accessibilityBusLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QByteArray tidePageTitle = "Tide tables for Lowmoor";

// One page on loopback, answering every request with the same document.
class LocalPage
{
public:
    LocalPage()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    // The request is read to its blank line; the browser sends no body.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    const QByteArray body = "<!doctype html><html><head><title>" + tidePageTitle +
                                            "</title></head><body><h1>Tides</h1><p>High water at noon.</p>"
                                            "</body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    bool isListening() const { return m_server.isListening(); }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/tides").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

struct InstalledBrowser
{
    const char* name;
    const char* program;
    // The desktop-file id the supported-browser table knows it by.
    const char* identifier;
};

QStringList browserArguments(const InstalledBrowser& browser, const QString& profile, const QString& page)
{
    if (QString::fromLatin1(browser.program) == QStringLiteral("firefox-esr"))
        return {QStringLiteral("--no-remote"), QStringLiteral("--new-instance"), QStringLiteral("--profile"),
                profile, page};
    QStringList arguments{QStringLiteral("--force-renderer-accessibility"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"),
                          QStringLiteral("--disable-sync"),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--password-store=basic"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--user-data-dir=") + profile,
                          page};
    // Chromium refuses to run as root inside its sandbox.
    if (::geteuid() == 0)
        arguments.prepend(QStringLiteral("--no-sandbox"));
    return arguments;
}

// A session bus with the desktop's accessibility bus on it, switched on as a screen reader's
// settings switch it, and the reader on it. One for all the browsers: the reader's library
// (libatspi) can be set up only once in a process.
class AccessibilityDesktop
{
public:
    AccessibilityDesktop()
    {
        if (!m_bus.start(&m_problem))
            return;
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        m_environment.insert(QStringLiteral("DISPLAY"), testing::privateXServer()->displayName());
        m_environment.insert(QStringLiteral("HOME"), m_home.path());
        m_session = QDBusConnection::connectToBus(m_bus.address(), connectionName);
        // The switch is kept in the desktop's settings, whose service this bus cannot start.
        QProcessEnvironment launcherEnvironment = m_environment;
        launcherEnvironment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        m_launcher.setProcessEnvironment(launcherEnvironment);
        m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_launcher.start(accessibilityBusLauncher, {QStringLiteral("--launch-immediately")});
        QDBusMessage reply;
        const bool up = m_launcher.waitForStarted() &&
                        waitUntil(
                            [&] {
                                reply = m_session.call(accessibilityBusCall(QStringLiteral("org.a11y.Bus"),
                                                                            QStringLiteral("GetAddress")));
                                return reply.type() == QDBusMessage::ReplyMessage;
                            },
                            15s);
        if (!up) {
            m_problem = QStringLiteral("the accessibility bus did not come up");
            return;
        }
        // This program's reader finds the bus by its address: Qt's session bus is not this one.
        qputenv("AT_SPI_BUS_ADDRESS", reply.arguments().constFirst().toString().toUtf8());
        QDBusMessage enable =
            accessibilityBusCall(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        enable << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
               << QVariant::fromValue(QDBusVariant(true));
        if (m_session.call(enable).type() != QDBusMessage::ReplyMessage)
            m_problem = QStringLiteral("the accessibility bus cannot be switched on");
        m_access = std::make_unique<DesktopAccessibilityAccess>(m_session, 1.0);
    }

    ~AccessibilityDesktop()
    {
        m_access.reset();
        m_launcher.terminate();
        if (!m_launcher.waitForFinished(10000)) {
            m_launcher.kill();
            m_launcher.waitForFinished();
        }
        qunsetenv("AT_SPI_BUS_ADDRESS");
        QDBusConnection::disconnectFromBus(connectionName);
    }

    QString problem() const { return m_problem; }
    AccessibilityAccess& access() { return *m_access; }
    QProcessEnvironment environment() const { return m_environment; }
    QString home() const { return m_home.path(); }

private:
    static constexpr auto connectionName = "real-browser-reading";

    static QDBusMessage accessibilityBusCall(const QString& interface, const QString& method)
    {
        return QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                              interface, method);
    }

    PrivateDBusDaemon m_bus;
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QDBusConnection m_session{QString()};
    QProcess m_launcher;
    QString m_problem;
    std::unique_ptr<DesktopAccessibilityAccess> m_access;
};

class RealBrowserReading : public ::testing::TestWithParam<InstalledBrowser>
{
protected:
    static void TearDownTestSuite() { desktop.reset(); }

    void SetUp() override
    {
        // A cold browser start can take most of the contract tests' time limit on a loaded
        // machine, so these run when asked for, where the browsers are installed.
        if (!qEnvironmentVariableIsSet("PLUMORA_REAL_BROWSER_TESTS"))
            GTEST_SKIP() << "set PLUMORA_REAL_BROWSER_TESTS=1 to read real browsers";
        if (QStandardPaths::findExecutable(QString::fromLatin1(GetParam().program)).isEmpty())
            GTEST_SKIP() << GetParam().program << " is not installed (Debian package " << GetParam().program
                         << ")";
        if (!QFileInfo(accessibilityBusLauncher).isExecutable())
            GTEST_SKIP() << "the accessibility bus is not installed (Debian package at-spi2-core)";
        if (!PrivateDBusDaemon::isInstalled() || !testing::privateXServer())
            GTEST_SKIP() << "no private bus or X server";
        if (!desktop)
            desktop = std::make_unique<AccessibilityDesktop>();
        ASSERT_EQ(desktop->problem(), QString());
        ASSERT_TRUE(m_page.isListening());
    }

    void TearDown() override
    {
        if (m_browser.state() == QProcess::NotRunning)
            return;
        m_browser.terminate();
        if (!m_browser.waitForFinished(10000)) {
            m_browser.kill();
            m_browser.waitForFinished();
        }
    }

    void startBrowser()
    {
        const QString profile = m_profile.path();
        if (QString::fromLatin1(GetParam().program) == QStringLiteral("firefox-esr")) {
            // A first run would open its welcome page in a tab of its own, in front of ours.
            QFile preferences(profile + QStringLiteral("/user.js"));
            ASSERT_TRUE(preferences.open(QIODevice::WriteOnly));
            preferences.write(R"(user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
)");
        }
        m_browser.setProcessEnvironment(desktop->environment());
        m_browser.setStandardOutputFile(QProcess::nullDevice());
        m_browser.setStandardErrorFile(QProcess::nullDevice());
        m_browser.start(QString::fromLatin1(GetParam().program),
                        browserArguments(GetParam(), profile, m_page.address()));
        ASSERT_TRUE(m_browser.waitForStarted());
    }

    static inline std::unique_ptr<AccessibilityDesktop> desktop;
    QTemporaryDir m_profile;
    LocalPage m_page;
    QProcess m_browser;
};

TEST_P(RealBrowserReading, ReadsTheActiveTabsAddressFromThePageOnScreen)
{
    ASSERT_NO_FATAL_FAILURE(startBrowser());
    AccessibilityAccess& access = desktop->access();
    const BrowserApplication application{QString::fromLatin1(GetParam().identifier),
                                         QString::fromLatin1(GetParam().name),
                                         std::int32_t(m_browser.processId())};
    std::optional<AccessibilityBrowserContext> context;
    // A cold start of a browser on a loaded machine takes its time; each reading stays within
    // the per-call time-outs and the work's budget.
    const bool read = waitUntil(
        [&] {
            QCoro::waitFor(access.run([&](AccessibilityTree& tree) {
                context = BrowserAccessibilityCapture::activeWindowContext(tree, application);
            }));
            return context && context->urlString == m_page.address();
        },
        90s);
    ASSERT_TRUE(read) << "last reading: "
                      << (context ? context->urlString.value_or(QStringLiteral("(no address)")).toStdString()
                                  : std::string("nothing"));
    // Which reader got there first depends on how far the browser has built its tree: the page
    // on screen, or the browser's own interface (Firefox, early on). Both read the page's address.
    EXPECT_TRUE(context->urlSource == BrowserTabMetadataSource::accessibilityWindowTitle ||
                context->urlSource == BrowserTabMetadataSource::browserUIAdapter)
        << "read through " << int(context->urlSource);
}

INSTANTIATE_TEST_SUITE_P(Browsers, RealBrowserReading,
                         ::testing::Values(InstalledBrowser{"Chromium", "chromium", "chromium"},
                                           InstalledBrowser{"Firefox ESR", "firefox-esr", "firefox-esr"}),
                         [](const ::testing::TestParamInfo<InstalledBrowser>& info) {
                             return info.index == 0 ? std::string("chromium") : std::string("firefoxEsr");
                         });

} // namespace
} // namespace plumora
