// The browser reading against the browsers Debian ships, over a real accessibility bus: the
// active tab's address comes from the page's own document, as the browser exposes it, through the
// awareness engine's capture as the program runs it.

#include "PlumoraPlatformKit/Applications/AccessibleActiveFrameReader.h"
#include "PlumoraPlatformKit/Applications/DesktopApplicationMonitor.h"
#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"
#include "PlumoraPlatformKit/AtSpi/AtSpiAccessibilityTree.h"
#include "PlumoraPlatformKit/Browser/BrowserAccessibilityCapture.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"

#include "PlumoraAppSupport/RealClock.h"

#include "TestSupport/ChildEndsWithTest.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/NestedWeston.h"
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
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <unistd.h>

namespace plumora {

// The browsers draw on the private display the main starts.
PLUMORA_TEST_MAIN_RUNS_QT_ON_PRIVATE_X_SERVER();

namespace {

using namespace std::chrono_literals;
using testing::endWithThisProgram;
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

// Where the page comes from: a server on loopback, or a file on this machine.
enum class PageKind { loopback, localFile };

struct BrowserReadingCase
{
    const char* rowName;
    InstalledBrowser browser;
    PageKind page;
};

QStringList browserArguments(const InstalledBrowser& browser, const QString& profile, const QString& page,
                             bool wayland)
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
    if (wayland)
        arguments.prepend(QStringLiteral("--ozone-platform=wayland"));
    // Chromium refuses to run as root inside its sandbox.
    if (::geteuid() == 0)
        arguments.prepend(QStringLiteral("--no-sandbox"));
    return arguments;
}

// A session bus with the desktop's accessibility bus on it, switched on as a screen reader's
// settings switch it, and the reader on it. One for all the browsers, as a desktop session has
// one: the reader meets each browser on a bus that earlier browsers came and went on.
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
        // It, the bus it starts and the accessibility registry write to this program's error
        // output.
        endWithThisProgram(m_launcher);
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
    QDBusConnection session() const { return m_session; }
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

// The desktop's tree, except that it ends the browser as soon as it has handed out the browser's
// application element: every read after that, in the same capture, meets a program that is gone.
class TreeEndingTheBrowserMidCapture final : public AccessibilityTree
{
public:
    TreeEndingTheBrowserMidCapture(AccessibilityTree& tree, qint64 browserProcess)
        : m_tree(tree), m_browserProcess(browserProcess)
    {
    }

    bool isEnabled() override { return m_tree.isEnabled(); }
    void beginWork(int budgetMilliseconds) override { m_tree.beginWork(budgetMilliseconds); }
    AccessibleElementPtr application(std::int32_t processIdentifier) override
    {
        AccessibleElementPtr application = m_tree.application(processIdentifier);
        if (application && processIdentifier == m_browserProcess)
            endBrowser();
        return application;
    }

    bool endedTheBrowser() const { return m_ended; }

private:
    // Killed, and waited for until it is a zombie: its connections are closed by then.
    void endBrowser()
    {
        ::kill(pid_t(m_browserProcess), SIGKILL);
        const QString status = QStringLiteral("/proc/%1/stat").arg(m_browserProcess);
        for (int attempt = 0; attempt < 500; ++attempt) {
            QFile stat(status);
            if (!stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z "))
                break;
            std::this_thread::sleep_for(10ms);
        }
        m_ended = true;
    }

    AccessibilityTree& m_tree;
    qint64 m_browserProcess;
    bool m_ended = false;
};

class AccessEndingTheBrowserMidCapture final : public AccessibilityAccess
{
public:
    AccessEndingTheBrowserMidCapture(AccessibilityAccess& access, qint64 browserProcess)
        : m_access(access), m_browserProcess(browserProcess)
    {
    }

    QCoro::Task<> run(std::function<void(AccessibilityTree&)> work) override
    {
        auto endingWork = [this, work = std::move(work)](AccessibilityTree& tree) {
            TreeEndingTheBrowserMidCapture ending(tree, m_browserProcess);
            work(ending);
            m_ended = m_ended || ending.endedTheBrowser();
        };
        co_await m_access.run(std::move(endingWork));
    }

    bool endedTheBrowser() const { return m_ended; }

private:
    AccessibilityAccess& m_access;
    qint64 m_browserProcess;
    bool m_ended = false;
};

class RealBrowserReading : public ::testing::TestWithParam<BrowserReadingCase>
{
protected:
    static void TearDownTestSuite() { desktop.reset(); }

    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QString::fromLatin1(browser().program)).isEmpty())
            GTEST_SKIP() << browser().program << " is not installed (Debian package " << browser().program
                         << ")";
        if (!QFileInfo(accessibilityBusLauncher).isExecutable())
            GTEST_SKIP() << "the accessibility bus is not installed (Debian package at-spi2-core)";
        if (!PrivateDBusDaemon::isInstalled() || !testing::privateXServer())
            GTEST_SKIP() << "no private bus or X server";
        if (!desktop)
            desktop = std::make_unique<AccessibilityDesktop>();
        ASSERT_EQ(desktop->problem(), QString());
        ASSERT_TRUE(m_page.isListening());
        QFile page(m_files.filePath(QStringLiteral("login.html")));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<!doctype html><html><head><title>" + tidePageTitle +
                   "</title></head><body><form><label>Name <input name=user></label></form></body></html>");
    }

    static const InstalledBrowser& browser() { return GetParam().browser; }
    QString pageAddress() const
    {
        return GetParam().page == PageKind::loopback
                   ? m_page.address()
                   : QUrl::fromLocalFile(m_files.filePath(QStringLiteral("login.html"))).toString();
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

    // Under a Wayland compositor, the browser is a Wayland client of it. A browser started
    // again after it was killed gets a profile of its own: the old one is still locked.
    void startBrowser(const testing::NestedWeston* compositor = nullptr,
                      const QTemporaryDir* profileFolder = nullptr)
    {
        const QString profile = (profileFolder ? *profileFolder : m_profile).path();
        if (QString::fromLatin1(browser().program) == QStringLiteral("firefox-esr")) {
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
        QProcessEnvironment environment = desktop->environment();
        if (compositor) {
            environment.remove(QStringLiteral("DISPLAY"));
            const QProcessEnvironment client = compositor->clientEnvironment();
            for (const QString& name : client.keys())
                environment.insert(name, client.value(name));
            environment.insert(QStringLiteral("MOZ_ENABLE_WAYLAND"), QStringLiteral("1"));
        }
        m_browser.setProcessEnvironment(environment);
        endWithThisProgram(m_browser);
        m_browser.setStandardOutputFile(QProcess::nullDevice());
        m_browser.setStandardErrorFile(QProcess::nullDevice());
        m_browser.start(QString::fromLatin1(browser().program),
                        browserArguments(browser(), profile, pageAddress(), compositor != nullptr));
        ASSERT_TRUE(m_browser.waitForStarted());
    }

    FrontmostApplicationContext browserInFront() const
    {
        return {QString::fromLatin1(browser().name), QString::fromLatin1(browser().identifier),
                std::int32_t(m_browser.processId())};
    }

    // Captures until the page's address is read; a cold start of a browser on a loaded machine
    // takes its time, and each capture stays within the per-call time-outs and the work's budget.
    static bool captureUntilTheAddressIs(BrowserAwarenessEngine& engine,
                                         const FrontmostApplicationContext& front, const QString& expected,
                                         BrowserAwarenessCaptureResult& result)
    {
        return waitUntil(
            [&] {
                result = QCoro::waitFor(engine.captureDetailedSnapshot(front));
                return readAddress(result) == expected;
            },
            90s);
    }

    static std::optional<QString> readAddress(const BrowserAwarenessCaptureResult& result)
    {
        return result.snapshot.browserTabs.empty() ? std::nullopt
                                                   : result.snapshot.browserTabs.front().urlString;
    }

    static std::string accessibilitySummary(const BrowserAwarenessCaptureResult& result)
    {
        return (result.observation ? result.observation->accessibilityTransport.debugSummary()
                                   : QStringLiteral("(no observation)"))
            .toStdString();
    }

    static inline std::unique_ptr<AccessibilityDesktop> desktop;
    QTemporaryDir m_profile;
    QTemporaryDir m_secondProfile;
    QTemporaryDir m_files;
    LocalPage m_page;
    QProcess m_browser;
};

TEST_P(RealBrowserReading, TheCaptureReadsTheActiveTabsAddressFromThePageOnScreen)
{
    ASSERT_NO_FATAL_FAILURE(startBrowser());
    RealClock clock;
    SimWindowListSource noWindows;
    const std::unique_ptr<BrowserAwarenessEngine> engine =
        makeBrowserAwarenessEngine(desktop->access(), noWindows, clock);
    BrowserAwarenessCaptureResult result;
    ASSERT_TRUE(captureUntilTheAddressIs(*engine, browserInFront(), pageAddress(), result))
        << "last capture: " << readAddress(result).value_or(QStringLiteral("(no address)")).toStdString()
        << "; accessibility: " << accessibilitySummary(result);
    // Which reader got there first depends on how far the browser has built its tree: the page
    // on screen, or the browser's own interface (Firefox, early on). Both read the page's address.
    const BrowserTabSnapshot& tab = result.snapshot.browserTabs.front();
    EXPECT_TRUE(tab.urlSource == BrowserTabMetadataSource::accessibilityWindowTitle ||
                tab.urlSource == BrowserTabMetadataSource::browserUIAdapter)
        << "read through " << int(tab.urlSource.value_or(BrowserTabMetadataSource::windowServerTitle));
}

TEST_P(RealBrowserReading, ABrowserEndingInTheMiddleOfACaptureReadsNoAddressAndTheNextBrowserIsReadAgain)
{
    ASSERT_NO_FATAL_FAILURE(startBrowser());
    RealClock clock;
    SimWindowListSource noWindows;
    BrowserAwarenessCaptureResult result;
    {
        const std::unique_ptr<BrowserAwarenessEngine> engine =
            makeBrowserAwarenessEngine(desktop->access(), noWindows, clock);
        ASSERT_TRUE(captureUntilTheAddressIs(*engine, browserInFront(), pageAddress(), result))
            << "accessibility: " << accessibilitySummary(result);
    }

    // A fresh engine, so no tabs kept from the reading above stand in for this capture's.
    AccessEndingTheBrowserMidCapture ending(desktop->access(), m_browser.processId());
    const std::unique_ptr<BrowserAwarenessEngine> endingEngine =
        makeBrowserAwarenessEngine(ending, noWindows, clock);
    result = QCoro::waitFor(endingEngine->captureDetailedSnapshot(browserInFront()));
    ASSERT_TRUE(ending.endedTheBrowser());
    EXPECT_EQ(readAddress(result), std::nullopt);
    ASSERT_TRUE(result.observation);
    EXPECT_NE(result.observation->accessibilityTransport.status, BrowserAwarenessTransportStatus::succeeded)
        << accessibilitySummary(result);
    // The process may have been reaped already, while the capture's events ran.
    ASSERT_TRUE(m_browser.state() == QProcess::NotRunning || m_browser.waitForFinished(10000));

    // The reader goes on: the next browser's page is read through the same accessibility access.
    ASSERT_NO_FATAL_FAILURE(startBrowser(nullptr, &m_secondProfile));
    const std::unique_ptr<BrowserAwarenessEngine> engine =
        makeBrowserAwarenessEngine(desktop->access(), noWindows, clock);
    EXPECT_TRUE(captureUntilTheAddressIs(*engine, browserInFront(), pageAddress(), result))
        << "accessibility: " << accessibilitySummary(result);
}

TEST_P(RealBrowserReading, AsAWaylandClientTheBrowserIsNamedFromTheAccessibilityBusAndItsTabIsRead)
{
    if (!testing::NestedWeston::isInstalled())
        GTEST_SKIP() << "weston or Xwayland is not installed (Debian packages weston, xwayland)";
    testing::NestedWeston weston;
    QString problem;
    ASSERT_TRUE(weston.start(&problem)) << problem.toStdString();
    // The program's monitor on the compositor's Xwayland, running before the browser starts.
    RealClock clock;
    DesktopApplicationMonitor monitor(
        X11Connection::open(weston.displayName()),
        std::make_shared<DesktopFileIndex>(DesktopFileIndex::standardApplicationFolders()),
        std::make_unique<AccessibleActiveFrameReader>(desktop->session(), &clock));
    ASSERT_NO_FATAL_FAILURE(startBrowser(&weston));

    const auto browserInFront = [&] {
        const std::optional<RunningApplication> front = monitor.frontmostApplication();
        return front && front->processId == m_browser.processId() &&
               front->windowTitle.contains(QString::fromUtf8(tidePageTitle));
    };
    ASSERT_TRUE(waitUntil(browserInFront, 90s))
        << "frontmost: "
        << (monitor.frontmostApplication() ? monitor.frontmostApplication()->windowTitle.toStdString()
                                           : std::string("nothing"));
    const RunningApplication front = *monitor.frontmostApplication();
    EXPECT_EQ(front.desktopFileId, QString::fromLatin1(browser().identifier));

    // The capture as the program makes it from what the monitor named.
    SimWindowListSource noWindows;
    const std::unique_ptr<BrowserAwarenessEngine> engine =
        makeBrowserAwarenessEngine(desktop->access(), noWindows, clock);
    const FrontmostApplicationContext context{front.wmClassName, front.desktopFileId,
                                              std::int32_t(front.processId), front.windowTitle};
    BrowserAwarenessCaptureResult result;
    const bool read = waitUntil(
        [&] {
            result = QCoro::waitFor(engine->captureDetailedSnapshot(context));
            return !result.snapshot.browserTabs.empty() &&
                   result.snapshot.browserTabs.front().urlString == pageAddress();
        },
        60s);
    EXPECT_TRUE(read) << "the active tab's address was not read";
}

INSTANTIATE_TEST_SUITE_P(
    Browsers, RealBrowserReading,
    ::testing::Values(
        BrowserReadingCase{"chromiumLoopbackPage", {"Chromium", "chromium", "chromium"}, PageKind::loopback},
        BrowserReadingCase{
            "firefoxEsrLoopbackPage", {"Firefox ESR", "firefox-esr", "firefox-esr"}, PageKind::loopback},
        BrowserReadingCase{
            "firefoxEsrLocalFile", {"Firefox ESR", "firefox-esr", "firefox-esr"}, PageKind::localFile}),
    [](const ::testing::TestParamInfo<BrowserReadingCase>& info) { return std::string(info.param.rowName); });

} // namespace
} // namespace plumora
