// The active frame on an accessibility bus, for windows the X server does not see: a private
// bus plays the accessibility bus, the test plays its registry, and stand-in applications in
// processes of their own expose frames.

#include "PlumoraPlatformKit/Applications/AccessibleActiveFrameReader.h"
#include "PlumoraPlatformKit/Applications/DesktopApplicationMonitor.h"
#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"

#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"

#include <QCoreApplication>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace plumora {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

struct FrameRegistryReference
{
    QString busName;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const FrameRegistryReference& reference)
{
    argument.beginStructure();
    argument << reference.busName << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, FrameRegistryReference& reference)
{
    argument.beginStructure();
    argument >> reference.busName >> reference.path;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace plumora

Q_DECLARE_METATYPE(plumora::FrameRegistryReference)

namespace plumora {
namespace {

// The registry's desktop: the applications it lists, each with its root.
class StandInFrameRegistry final : public QDBusVirtualObject
{
public:
    QStringList applications;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QStringLiteral("RegisterEvent")) {
            connection.send(message.createReply());
            return true;
        }
        if (message.member() != QStringLiteral("GetChildren"))
            return false;
        QList<FrameRegistryReference> children;
        for (const QString& application : applications)
            children.append(
                {application, QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))});
        connection.send(message.createReply(QVariant::fromValue(children)));
        return true;
    }
};

// A stand-in application in a process of its own: the reader asks the bus for its process.
class StandInAccessibleApplication
{
public:
    StandInAccessibleApplication(const QString& busAddress, const QStringList& nameAndTitles)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/plumora_standin_accessible_app"),
                        nameAndTitles);
        if (m_process.waitForStarted() && m_process.waitForReadyRead(10000))
            m_busName = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    ~StandInAccessibleApplication()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    QString busName() const { return m_busName; }
    qint64 processId() const { return m_process.processId(); }
    // Sends one command and waits for it to be taken ("hang" is never answered).
    bool tell(const QString& command)
    {
        m_process.write(command.toUtf8() + '\n');
        if (command == QStringLiteral("hang"))
            return m_process.waitForBytesWritten(5000);
        return m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "ok";
    }

private:
    QProcess m_process;
    QString m_busName;
};

class AccessibleActiveFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto reason = testing::OnPrivateBus::skipReason())
            GTEST_SKIP() << *reason;
        qDBusRegisterMetaType<FrameRegistryReference>();
        qDBusRegisterMetaType<QList<FrameRegistryReference>>();
        m_bus = std::make_unique<testing::OnPrivateBus>();
        ASSERT_EQ(m_bus->problem(), "");
        ASSERT_TRUE(m_bus->serviceBus().registerService(QStringLiteral("org.a11y.atspi.Registry")));
        ASSERT_TRUE(m_bus->serviceBus().registerVirtualObject(QStringLiteral("/org/a11y/atspi"), &m_registry,
                                                              QDBusConnection::SubPath));
        // The reader finds the accessibility bus by its address, as on a desktop that says it.
        qputenv("AT_SPI_BUS_ADDRESS", m_bus->address().toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("AT_SPI_BUS_ADDRESS");
        m_applications.clear();
        m_bus.reset();
    }

    StandInAccessibleApplication& startApplication(const QStringList& nameAndTitles)
    {
        m_applications.push_back(
            std::make_unique<StandInAccessibleApplication>(m_bus->address(), nameAndTitles));
        m_registry.applications.append(m_applications.back()->busName());
        return *m_applications.back();
    }

    std::unique_ptr<AccessibleActiveFrameReader> makeReader()
    {
        return std::make_unique<AccessibleActiveFrameReader>(
            m_bus->clientBus(), &m_clock, AccessibleActiveFrameReader::Timing{250ms, 50ms});
    }

    RealClock m_clock;
    std::unique_ptr<testing::OnPrivateBus> m_bus;
    StandInFrameRegistry m_registry;
    std::vector<std::unique_ptr<StandInAccessibleApplication>> m_applications;
};

TEST_F(AccessibleActiveFrameTest, TheActiveFrameNamesItsApplicationProcessAndTitle)
{
    StandInAccessibleApplication& editor =
        startApplication({QStringLiteral("Scribe"), QStringLiteral("Notes")});
    StandInAccessibleApplication& browser = startApplication(
        {QStringLiteral("Firefox"), QStringLiteral("Downloads"), QStringLiteral("Tide tables")});
    ASSERT_FALSE(browser.busName().isEmpty());
    ASSERT_TRUE(browser.tell(QStringLiteral("activate 1")));
    const auto reader = makeReader();

    reader->refresh();
    ASSERT_TRUE(waitUntil([&] { return reader->activeFrame().has_value(); }, 10s));
    EXPECT_EQ(reader->activeFrame()->processId, browser.processId());
    EXPECT_EQ(reader->activeFrame()->applicationName, QStringLiteral("Firefox"));
    EXPECT_EQ(reader->activeFrame()->title, QStringLiteral("Tide tables"));
    EXPECT_NE(reader->activeFrame()->processId, editor.processId());
}

TEST_F(AccessibleActiveFrameTest, WhileFollowingActivationsAndTitleChangesAreSeen)
{
    StandInAccessibleApplication& editor =
        startApplication({QStringLiteral("Scribe"), QStringLiteral("Notes")});
    StandInAccessibleApplication& browser =
        startApplication({QStringLiteral("Firefox"), QStringLiteral("Tide tables")});
    ASSERT_TRUE(browser.tell(QStringLiteral("activate 0")));
    const auto reader = makeReader();
    reader->setFollowing(true);
    reader->refresh();
    ASSERT_TRUE(waitUntil(
        [&] { return reader->activeFrame() && reader->activeFrame()->title == "Tide tables"; }, 10s));

    // A tab switch retitles the frame; nothing on the bus announces it.
    ASSERT_TRUE(browser.tell(QStringLiteral("title 0 Harbour webcam")));
    EXPECT_TRUE(waitUntil(
        [&] { return reader->activeFrame() && reader->activeFrame()->title == "Harbour webcam"; }, 10s));

    // Another application's window comes to the front and says so.
    ASSERT_TRUE(browser.tell(QStringLiteral("activate -1")));
    ASSERT_TRUE(editor.tell(QStringLiteral("activate 0")));
    EXPECT_TRUE(waitUntil(
        [&] { return reader->activeFrame() && reader->activeFrame()->processId == editor.processId(); },
        10s));
}

// Without an active frame there is no title to look at again: following then sets no timer, and
// stopping the following of a frame leaves none behind.
TEST(AccessibleActiveFrameFollowing, WithNoActiveFrameFollowingWakesTheProgramForNothing)
{
    VirtualClock clock;
    AccessibleActiveFrameReader reader(QDBusConnection(QStringLiteral("no bus")), &clock);
    reader.setFollowing(true);
    EXPECT_EQ(clock.pendingTimerCount(), 0);
    clock.advance(5s);
    EXPECT_EQ(clock.pendingTimerCount(), 0);
    reader.setFollowing(false);
    EXPECT_EQ(clock.pendingTimerCount(), 0);
}

TEST_F(AccessibleActiveFrameTest, AnApplicationThatStopsAnsweringCostsOneTimeOut)
{
    StandInAccessibleApplication& stuck =
        startApplication({QStringLiteral("Stuck"), QStringLiteral("Frozen")});
    StandInAccessibleApplication& browser =
        startApplication({QStringLiteral("Firefox"), QStringLiteral("Tide tables")});
    ASSERT_TRUE(browser.tell(QStringLiteral("activate 0")));
    ASSERT_TRUE(stuck.tell(QStringLiteral("hang")));
    const auto reader = makeReader();

    QElapsedTimer taken;
    taken.start();
    reader->refresh();
    // The main thread keeps running meanwhile: the wait below spins its event loop.
    ASSERT_TRUE(waitUntil([&] { return reader->activeFrame().has_value(); }, 10s));
    EXPECT_EQ(reader->activeFrame()->processId, browser.processId());
    EXPECT_LT(taken.elapsed(), 2000) << "the calls to the stuck application are made at once, each bounded";
}

// The monitor names a Wayland window's application where the X server names none.
class AccessibleFrontmostTest : public AccessibleActiveFrameTest
{
protected:
    void SetUp() override
    {
        AccessibleActiveFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (const auto reason = testing::OnPrivateXServer::skipReason())
            GTEST_SKIP() << *reason;
        m_x = std::make_unique<testing::OnPrivateXServer>();
        ASSERT_EQ(m_x->problem(), "");
        QFile browserEntry(m_folder.filePath(QStringLiteral("org.example.Tides.desktop")));
        ASSERT_TRUE(browserEntry.open(QIODevice::WriteOnly));
        browserEntry.write("[Desktop Entry]\nType=Application\nName=Tides\nExec=tides\n"
                           "StartupWMClass=plumora_standin_accessible_app\n");
        browserEntry.close();
        QFile probeEntry(m_folder.filePath(QStringLiteral("com.example.Probe.desktop")));
        ASSERT_TRUE(probeEntry.open(QIODevice::WriteOnly));
        probeEntry.write(
            "[Desktop Entry]\nType=Application\nName=Probe\nExec=probe\nStartupWMClass=PlumoraProbe\n");
    }
    void TearDown() override
    {
        m_monitor.reset();
        m_x.reset();
        AccessibleActiveFrameTest::TearDown();
    }

    DesktopApplicationMonitor& monitor()
    {
        if (!m_monitor)
            m_monitor = std::make_unique<DesktopApplicationMonitor>(
                m_x->x11(), std::make_shared<DesktopFileIndex>(QStringList{m_folder.path()}), makeReader());
        return *m_monitor;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<testing::OnPrivateXServer> m_x;
    std::unique_ptr<DesktopApplicationMonitor> m_monitor;
};

TEST_F(AccessibleFrontmostTest, WithNoActiveXWindowTheActiveFrameIsTheFrontmostApplication)
{
    StandInAccessibleApplication& browser =
        startApplication({QStringLiteral("Tides"), QStringLiteral("Tide tables — Tides")});
    ASSERT_TRUE(browser.tell(QStringLiteral("activate 0")));
    m_x->client().setActiveWindow(XCB_WINDOW_NONE);
    DesktopApplicationMonitor& applications = monitor();

    ASSERT_TRUE(waitUntil([&] { return applications.frontmostApplication().has_value(); }, 10s));
    const RunningApplication front = *applications.frontmostApplication();
    EXPECT_EQ(front.desktopFileId, QStringLiteral("org.example.Tides"));
    EXPECT_EQ(front.processId, browser.processId());
    EXPECT_EQ(front.windowTitle, QStringLiteral("Tide tables — Tides"));
    EXPECT_EQ(front.wmClassName, QStringLiteral("Tides"));
}

TEST_F(AccessibleFrontmostTest, AnXWindowOfAKnownApplicationComesFirst)
{
    StandInAccessibleApplication& browser =
        startApplication({QStringLiteral("Tides"), QStringLiteral("Tide tables")});
    ASSERT_TRUE(browser.tell(QStringLiteral("activate 0")));
    DesktopApplicationMonitor& applications = monitor();
    ASSERT_TRUE(waitUntil([&] { return applications.frontmostApplication().has_value(); }, 10s));

    testing::TestXClient& client = m_x->client();
    const xcb_window_t window = client.createWindow(QRect(10, 10, 200, 100));
    client.setWmClass(window, "plumora-probe", "PlumoraProbe");
    client.setProcessId(window, 4242);
    client.setTitle(window, QStringLiteral("Probe — notes"));
    client.setActiveWindow(window);
    EXPECT_TRUE(waitUntil(
        [&] {
            return applications.frontmostApplication() &&
                   applications.frontmostApplication()->desktopFileId == QStringLiteral("com.example.Probe");
        },
        10s));

    // Back to a window the X server does not see: the frame is read again.
    client.setActiveWindow(XCB_WINDOW_NONE);
    EXPECT_TRUE(waitUntil(
        [&] {
            return applications.frontmostApplication() &&
                   applications.frontmostApplication()->processId == browser.processId();
        },
        10s));
}

TEST_F(AccessibleFrontmostTest, OurOwnWindowTakingTheFocusLeavesTheWaylandApplicationInFront)
{
    StandInAccessibleApplication& browser =
        startApplication({QStringLiteral("Tides"), QStringLiteral("Tide tables")});
    ASSERT_TRUE(browser.tell(QStringLiteral("activate 0")));
    DesktopApplicationMonitor& applications = monitor();
    ASSERT_TRUE(waitUntil(
        [&] {
            return applications.frontmostApplication() &&
                   applications.frontmostApplication()->processId == browser.processId();
        },
        10s));

    // The composer takes the keyboard: the browser's frame is no longer active.
    testing::TestXClient& client = m_x->client();
    const xcb_window_t overlay = client.createWindow(QRect(0, 0, 200, 100));
    client.setWmClass(overlay, "fablewisp", "fablewisp");
    client.setProcessId(overlay, std::uint32_t(QCoreApplication::applicationPid()));
    ASSERT_TRUE(browser.tell(QStringLiteral("activate -1")));
    client.setActiveWindow(overlay);
    QSignalSpy changed(&applications, &ApplicationMonitor::frontmostApplicationChanged);
    // Long enough for the reading the activation asks for.
    waitUntil([] { return false; }, 500ms);
    ASSERT_TRUE(applications.frontmostApplication());
    EXPECT_EQ(applications.frontmostApplication()->processId, browser.processId());
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
} // namespace plumora
