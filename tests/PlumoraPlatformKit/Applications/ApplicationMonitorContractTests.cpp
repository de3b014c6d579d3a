#include "PlumoraPlatformKit/Applications/DesktopApplicationMonitor.h"
#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"
#include "PlumoraPlatformKit/Applications/SimApplicationMonitor.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <map>

namespace plumora {
namespace {

using testing::ContractTest;
using testing::TestXClient;
using testing::waitUntil;

// An installed application, and one without a .desktop file.
const RunningApplication probe{QStringLiteral("com.example.Probe"), QStringLiteral("plumora-probe"),
                               QStringLiteral("PlumoraProbe"), 4242, QStringLiteral("Probe — notes")};
const RunningApplication terminal{QString(), QStringLiteral("xterm"), QStringLiteral("XTerm"), 200,
                                  QString()};

RunningApplication withWindow(RunningApplication application, qint64 processId, QString title)
{
    application.processId = processId;
    application.windowTitle = std::move(title);
    return application;
}

// Applications come and go through the Sim's own scripting; a window is the application it
// belongs to.
class SimApplications
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }

    ApplicationMonitor& subject() { return m_monitor; }

    int openWindow(const RunningApplication& application)
    {
        m_windows.push_back(application);
        m_monitor.launch(application);
        return int(m_windows.size()) - 1;
    }
    void activate(int window) { m_monitor.activate(m_windows.at(window)); }
    void deactivate() { m_monitor.setFrontmostApplication(std::nullopt); }
    void retitle(int window, const QString& title)
    {
        m_windows.at(window).windowTitle = title;
        m_monitor.setFrontmostApplication(m_windows.at(window));
    }
    void quit(qint64 processId) { m_monitor.quit(processId); }

private:
    SimApplicationMonitor m_monitor;
    std::vector<RunningApplication> m_windows;
};

// The test client plays the window manager (active window, client list) and the applications'
// windows; the installed applications are one .desktop file in a temporary folder.
class DesktopApplications : public testing::OnPrivateXServer
{
public:
    static constexpr const char* name = "Desktop";

    DesktopApplications()
    {
        QFile file(m_applications.filePath(QStringLiteral("com.example.Probe.desktop")));
        if (file.open(QIODevice::WriteOnly))
            file.write(
                "[Desktop Entry]\nType=Application\nName=Probe\nExec=probe\nStartupWMClass=PlumoraProbe\n");
        file.close();
        if (OnPrivateXServer::problem().empty()) {
            m_monitor = std::make_unique<DesktopApplicationMonitor>(
                x11(), std::make_shared<DesktopFileIndex>(QStringList{m_applications.path()}));
        }
    }

    ApplicationMonitor& subject() { return *m_monitor; }

    xcb_window_t openWindow(const RunningApplication& application)
    {
        const xcb_window_t window = client().createWindow(QRect(10, 10, 200, 100));
        client().setWmClass(window, application.wmClassInstance.toUtf8(), application.wmClassName.toUtf8());
        if (application.processId != 0)
            client().setProcessId(window, std::uint32_t(application.processId));
        if (!application.windowTitle.isEmpty())
            client().setTitle(window, application.windowTitle);
        m_windows.emplace(window, application.processId);
        announceClientList();
        return window;
    }
    void activate(xcb_window_t window) { client().setActiveWindow(window); }
    void deactivate() { client().setActiveWindow(XCB_WINDOW_NONE); }
    void retitle(xcb_window_t window, const QString& title) { client().setTitle(window, title); }
    void quit(qint64 processId)
    {
        std::erase_if(m_windows, [&](const auto& window) { return window.second == processId; });
        announceClientList();
    }

private:
    void announceClientList()
    {
        std::vector<xcb_window_t> windows;
        for (const auto& [window, processId] : m_windows)
            windows.push_back(window);
        client().setClientList(windows);
    }

    QTemporaryDir m_applications;
    std::unique_ptr<DesktopApplicationMonitor> m_monitor;
    std::map<xcb_window_t, qint64> m_windows; // in creation order: ids grow
};

template <typename Side> class ApplicationMonitorContract : public ContractTest<Side>
{
protected:
    ApplicationMonitor& monitor() { return this->side->subject(); }
};

using ApplicationMonitorSides = ::testing::Types<SimApplications, DesktopApplications>;
TYPED_TEST_SUITE(ApplicationMonitorContract, ApplicationMonitorSides, testing::SideNames);

TYPED_TEST(ApplicationMonitorContract, FrontmostApplicationFollowsTheActiveWindow)
{
    ApplicationMonitor& monitor = this->monitor();
    EXPECT_FALSE(monitor.frontmostApplication());
    const auto window = this->side->openWindow(probe);
    QSignalSpy changed(&monitor, &ApplicationMonitor::frontmostApplicationChanged);

    this->side->activate(window);
    ASSERT_TRUE(waitUntil([&] { return monitor.frontmostApplication().has_value(); }));
    EXPECT_EQ(*monitor.frontmostApplication(), probe);
    EXPECT_EQ(changed.count(), 1);

    this->side->retitle(window, QStringLiteral("Probe — drafts"));
    EXPECT_TRUE(waitUntil([&] { return monitor.frontmostApplication()->windowTitle == "Probe — drafts"; }))
        << "a title change of the frontmost window is seen";

    this->side->deactivate();
    EXPECT_TRUE(waitUntil([&] { return !monitor.frontmostApplication(); }));
}

TYPED_TEST(ApplicationMonitorContract, AWindowWithoutADesktopFileKeepsItsRawIdentity)
{
    const RunningApplication unknown{QString(), QStringLiteral("xterm"), QStringLiteral("XTerm"), 0,
                                     QString()};
    this->side->activate(this->side->openWindow(unknown));
    ASSERT_TRUE(waitUntil([&] { return this->monitor().frontmostApplication().has_value(); }));
    EXPECT_EQ(*this->monitor().frontmostApplication(), unknown);
}

TYPED_TEST(ApplicationMonitorContract, RunningApplicationsAreListedOncePerProcessInOrder)
{
    ApplicationMonitor& monitor = this->monitor();
    this->side->openWindow(withWindow(probe, 100, QStringLiteral("first")));
    this->side->openWindow(terminal);
    this->side->openWindow(withWindow(probe, 100, QStringLiteral("second")));
    ASSERT_TRUE(waitUntil([&] { return monitor.runningApplications().size() == 2; }))
        << monitor.runningApplications().size();
    EXPECT_EQ(monitor.runningApplications().at(0), withWindow(probe, 100, QStringLiteral("first")));
    EXPECT_EQ(monitor.runningApplications().at(1), terminal);

    QSignalSpy changed(&monitor, &ApplicationMonitor::runningApplicationsChanged);
    this->side->quit(100);
    ASSERT_TRUE(waitUntil([&] { return monitor.runningApplications().size() == 1; }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(monitor.runningApplications().at(0), terminal);
}

TYPED_TEST(ApplicationMonitorContract, OurOwnWindowTakingTheFocusLeavesThePersonsApplicationInFront)
{
    ApplicationMonitor& monitor = this->monitor();
    const auto window = this->side->openWindow(probe);
    this->side->activate(window);
    ASSERT_TRUE(waitUntil([&] { return monitor.frontmostApplication() == probe; }));

    const RunningApplication overlay{QString(), QStringLiteral("fablewisp"), QStringLiteral("fablewisp"),
                                     QCoreApplication::applicationPid(), QStringLiteral("Fablewisp Overlay")};
    this->side->activate(this->side->openWindow(overlay));
    // The window left behind is still followed: its title change is seen.
    this->side->retitle(window, QStringLiteral("Probe — drafts"));
    ASSERT_TRUE(waitUntil([&] {
        return monitor.frontmostApplication() &&
               monitor.frontmostApplication()->windowTitle == "Probe — drafts";
    })) << "frontmost: "
        << (monitor.frontmostApplication() ? monitor.frontmostApplication()->windowTitle.toStdString()
                                           : "none");
    EXPECT_EQ(monitor.frontmostApplication()->processId, probe.processId);
    for (const RunningApplication& running : monitor.runningApplications())
        EXPECT_NE(running.processId, QCoreApplication::applicationPid())
            << "this program is listed as running";
}

// What only the desktop has: windows that name no application.
using DesktopApplicationMonitorTest = ContractTest<DesktopApplications>;

TEST_F(DesktopApplicationMonitorTest, WindowsWithoutAClassAreNoApplication)
{
    ApplicationMonitor& monitor = side->subject();
    TestXClient& client = side->client();
    const xcb_window_t anonymous = client.createWindow(QRect(0, 0, 50, 50));
    const xcb_window_t named = client.createWindow(QRect(0, 0, 50, 50));
    client.setWmClass(named, "xterm", "XTerm");
    client.setProcessId(named, 200);
    client.setClientList({anonymous, named});
    ASSERT_TRUE(waitUntil([&] { return monitor.runningApplications().size() == 1; }));
    EXPECT_EQ(monitor.runningApplications().at(0), terminal);
}

} // namespace
} // namespace plumora
