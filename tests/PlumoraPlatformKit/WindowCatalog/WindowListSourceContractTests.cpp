#include "PlumoraPlatformKit/Applications/DesktopApplicationMonitor.h"
#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"
#include "PlumoraPlatformKit/Applications/SimApplicationMonitor.h"
#include "PlumoraPlatformKit/Context/FrontmostApplicationMonitor.h"
#include "PlumoraPlatformKit/WindowCatalog/DesktopWindowListSource.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetCatalog.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"

#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TestMain.h"
#include "TestSupport/XvfbServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::ContractTest;
using testing::TestXClient;
using testing::waitUntil;

// A window another program shows: where it is (with its decorations), whose it is, its title.
struct TestWindow
{
    QRect frame;
    std::int32_t pid = 0;
    QString title;
};

const QString probeId = QStringLiteral("com.example.Probe");

class SimWindows
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }

    WindowListSource& windows() { return m_windows; }
    ApplicationMonitor& applications() { return m_applications; }

    // Opens the window on top of the others.
    int open(const TestWindow& window)
    {
        m_open.insert(m_open.begin(), window);
        m_ids.insert(m_ids.begin(), std::uint32_t(100 + m_ids.size()));
        publish();
        return int(m_ids.front());
    }
    void move(int id, QRect frame)
    {
        for (std::size_t index = 0; index < m_ids.size(); ++index) {
            if (m_ids[index] == std::uint32_t(id))
                m_open[index].frame = frame;
        }
        publish();
    }
    void activate(int id)
    {
        for (std::size_t index = 0; index < m_ids.size(); ++index) {
            if (m_ids[index] == std::uint32_t(id))
                m_applications.activate(RunningApplication{probeId, QStringLiteral("plumora-probe"),
                                                           QStringLiteral("PlumoraProbe"), m_open[index].pid,
                                                           m_open[index].title});
        }
    }

private:
    void publish()
    {
        std::vector<WindowListEntry> entries;
        for (std::size_t index = 0; index < m_open.size(); ++index) {
            WindowListEntry entry;
            entry.windowID = m_ids[index];
            entry.ownerProcessID = m_open[index].pid;
            entry.ownerBundleIdentifier = probeId;
            entry.ownerApplicationName = QStringLiteral("Probe");
            entry.title = m_open[index].title;
            entry.frame = m_open[index].frame;
            entries.push_back(entry);
        }
        m_windows.setWindows(std::move(entries));
    }

    SimWindowListSource m_windows;
    SimApplicationMonitor m_applications;
    std::vector<TestWindow> m_open;
    std::vector<std::uint32_t> m_ids;
};

// The test client plays the window manager: it stacks the windows and draws no decorations,
// but announces 4-pixel borders and a 20-pixel title bar as one would.
class DesktopWindows : public testing::OnPrivateXServer
{
public:
    static constexpr const char* name = "Desktop";

    DesktopWindows()
    {
        QFile file(m_applications.filePath(QStringLiteral("com.example.Probe.desktop")));
        if (file.open(QIODevice::WriteOnly))
            file.write(
                "[Desktop Entry]\nType=Application\nName=Probe\nExec=probe\nStartupWMClass=PlumoraProbe\n");
        file.close();
        if (!OnPrivateXServer::problem().empty())
            return;
        auto index = std::make_shared<DesktopFileIndex>(QStringList{m_applications.path()});
        // The list selects events on client windows, so it needs a connection of its own.
        m_listConnection = X11Connection::open(testing::privateXServer()->displayName());
        m_windows = std::make_unique<DesktopWindowListSource>(m_listConnection, index);
        m_applicationMonitor = std::make_unique<DesktopApplicationMonitor>(x11(), index);
    }

    WindowListSource& windows() { return *m_windows; }
    ApplicationMonitor& applications() { return *m_applicationMonitor; }

    int open(const TestWindow& window)
    {
        const QRect clientArea = window.frame.adjusted(4, 20, -4, -4);
        const xcb_window_t id = client().createWindow(clientArea);
        client().setWmClass(id, "plumora-probe", "PlumoraProbe");
        client().setProcessId(id, std::uint32_t(window.pid));
        client().setTitle(id, window.title);
        client().setFrameExtents(id, 4, 4, 20, 4);
        m_stack.push_back(id);
        client().setClientList(m_stack);
        client().setStackingList(m_stack);
        return int(id);
    }
    void move(int id, QRect frame) { client().moveWindow(xcb_window_t(id), frame.adjusted(4, 20, -4, -4)); }
    void activate(int id) { client().setActiveWindow(xcb_window_t(id)); }

private:
    QTemporaryDir m_applications;
    std::shared_ptr<X11Connection> m_listConnection;
    std::unique_ptr<DesktopWindowListSource> m_windows;
    std::unique_ptr<DesktopApplicationMonitor> m_applicationMonitor;
    std::vector<xcb_window_t> m_stack;
};

template <typename Side> using WindowListContract = ContractTest<Side>;
using WindowListSides = ::testing::Types<SimWindows, DesktopWindows>;
TYPED_TEST_SUITE(WindowListContract, WindowListSides, testing::SideNames);

// Points into `windows`: keep the list alive while the pointer is used.
const WindowListEntry* findTitled(const std::vector<WindowListEntry>& windows, const QString& title)
{
    for (const WindowListEntry& window : windows) {
        if (window.title == title)
            return &window;
    }
    return nullptr;
}

TYPED_TEST(WindowListContract, AWindowAppearsWithItsFrameAndApplication)
{
    WindowListSource& windows = this->side->windows();
    this->side->open({QRect(100, 80, 640, 480), 4242, QStringLiteral("Probe — notes")});
    ASSERT_TRUE(waitUntil([&] { return findTitled(windows.windows(), QStringLiteral("Probe — notes")); }));
    const WindowListEntry window = *findTitled(windows.windows(), QStringLiteral("Probe — notes"));
    EXPECT_EQ(window.frame, QRectF(100, 80, 640, 480));
    EXPECT_EQ(window.ownerProcessID, 4242);
    EXPECT_EQ(window.ownerBundleIdentifier, probeId);
    EXPECT_EQ(window.ownerApplicationName, "Probe");
    EXPECT_TRUE(window.isOrdinary);
    EXPECT_EQ(windows.publishedWindows(), windows.windows());
}

// A window manager that keeps no stacking list (Xwayland under some Wayland compositors) still
// marks the windows it manages with WM_STATE: they are listed from the window tree, front to
// back, a framed one as its client, and a window it does not manage is left out.
TEST(DesktopWindowListWithoutStackingList, ListsTheManagedWindowsFromTheWindowTree)
{
    if (const auto reason = testing::OnPrivateXServer::skipReason())
        GTEST_SKIP() << *reason;
    testing::OnPrivateXServer server;
    ASSERT_EQ(server.problem(), std::string());
    TestXClient& client = server.client();
    client.clearWindowManagerProperties();
    const xcb_window_t plain = client.createWindow(QRect(100, 80, 400, 300));
    client.setTitle(plain, QStringLiteral("tree plain"));
    client.setWmState(plain);
    const xcb_window_t frame = client.createWindow(QRect(600, 100, 420, 340));
    const xcb_window_t framed = client.createWindow(QRect(0, 0, 400, 300));
    client.reparentWindow(framed, frame, QPoint(10, 30));
    client.setTitle(framed, QStringLiteral("tree framed"));
    client.setWmState(framed);
    const xcb_window_t unmanaged = client.createWindow(QRect(50, 50, 100, 100));
    client.setTitle(unmanaged, QStringLiteral("tree unmanaged"));

    DesktopWindowListSource windows(X11Connection::open(testing::privateXServer()->displayName()),
                                    std::make_shared<DesktopFileIndex>(QStringList{}));
    std::vector<QString> titles;
    for (const WindowListEntry& window : windows.windows())
        titles.push_back(window.title);
    EXPECT_EQ(titles, (std::vector<QString>{QStringLiteral("tree framed"), QStringLiteral("tree plain")}));
    const std::vector<WindowListEntry> listed = windows.windows();
    const WindowListEntry* inFrame = findTitled(listed, QStringLiteral("tree framed"));
    ASSERT_NE(inFrame, nullptr);
    EXPECT_EQ(inFrame->frame, QRectF(610, 130, 400, 300));
}

TYPED_TEST(WindowListContract, AMovedWindowIsSeenWithoutPolling)
{
    WindowListSource& windows = this->side->windows();
    const int id = this->side->open({QRect(100, 80, 640, 480), 4242, QStringLiteral("moving")});
    ASSERT_TRUE(waitUntil([&] { return findTitled(windows.windows(), QStringLiteral("moving")); }));
    this->side->move(id, QRect(300, 200, 500, 400));
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<WindowListEntry> listed = windows.windows();
        const auto* window = findTitled(listed, QStringLiteral("moving"));
        return window && window->frame == QRectF(300, 200, 500, 400);
    }));
}

TYPED_TEST(WindowListContract, TheWindowBecomesAPerchTarget)
{
    RealClock clock;
    WindowSnapTargetCatalog catalog({.ownProcessIdentifier = std::int32_t(QCoreApplication::applicationPid()),
                                     .windows = this->side->windows(),
                                     .applications = this->side->applications(),
                                     .clock = clock});
    std::vector<WindowSnapTargetChange> changes;
    QObject owner;
    catalog.deltas(&owner, [&](const WindowSnapTargetChange& change) { changes.push_back(change); });
    catalog.start();
    const int id = this->side->open({QRect(100, 80, 640, 480), 4242, QStringLiteral("perch")});
    this->side->activate(id);
    ASSERT_TRUE(waitUntil([&] {
        const auto targets = catalog.currentTargets();
        return targets.size() == 1 && targets.front().isFrontmost;
    }));
    const WindowSnapTarget target = catalog.currentTargets().front();
    EXPECT_EQ(target.screenRect, (ContextScreenRect{100, 80, 640, 480}));
    EXPECT_EQ(target.id, QStringLiteral("win:%1:4242").arg(id));
    EXPECT_EQ(target.relevance, 1.0);
    EXPECT_EQ(target.ownerWindowTitle, "perch");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().caseIndex(), 0u);
}

TYPED_TEST(WindowListContract, TheFrontmostApplicationIsReportedWithItsWindow)
{
    FrontmostApplicationMonitor monitor(
        {.applications = this->side->applications(), .windows = this->side->windows()});
    EXPECT_EQ(monitor.currentContext(), FrontmostApplicationContext{QStringLiteral("Unknown App")});
    const int id = this->side->open({QRect(50, 60, 300, 200), 5151, QStringLiteral("  draft  ")});
    this->side->activate(id);
    ASSERT_TRUE(waitUntil([&] { return monitor.currentContext().focusedWindowFrame.has_value(); }));
    const FrontmostApplicationContext context = monitor.currentContext();
    EXPECT_EQ(context.applicationName, "Probe");
    EXPECT_EQ(context.bundleIdentifier, probeId);
    EXPECT_EQ(context.processIdentifier, 5151);
    EXPECT_EQ(context.focusedWindowTitle, "  draft  ");
    EXPECT_EQ(context.focusedWindowFrame, (ContextScreenRect{50, 60, 300, 200}));
}

// What only the desktop has: panels and minimised windows are in the list but are no windows
// to perch on.
using DesktopWindowListTest = ContractTest<DesktopWindows>;

TEST_F(DesktopWindowListTest, PanelsAreNotOrdinaryWindows)
{
    const int id = side->open({QRect(0, 0, 800, 40), 77, QStringLiteral("panel")});
    auto& client = side->client();
    client.setWindowType(xcb_window_t(id), "_NET_WM_WINDOW_TYPE_DOCK");
    client.setTitle(xcb_window_t(id), QStringLiteral("panel!")); // a change the list is told of
    ASSERT_TRUE(waitUntil([&] {
        const std::vector<WindowListEntry> listed = side->windows().windows();
        const auto* window = findTitled(listed, QStringLiteral("panel!"));
        return window && !window->isOrdinary;
    }));
}

TEST_F(DesktopWindowListTest, AWindowTheWindowManagerShowsFullScreenIsListedSo)
{
    const int id = side->open({QRect(0, 0, 800, 600), 77, QStringLiteral("video")});
    auto& client = side->client();
    client.setWindowStates(xcb_window_t(id), {"_NET_WM_STATE_FULLSCREEN"});
    const auto fullscreen = [&](bool expected) {
        return waitUntil([&] {
            const std::vector<WindowListEntry> listed = side->windows().windows();
            const auto* window = findTitled(listed, QStringLiteral("video"));
            return window && window->isOrdinary && window->isFullscreen == expected;
        });
    };
    EXPECT_TRUE(fullscreen(true));
    client.setWindowStates(xcb_window_t(id), {});
    EXPECT_TRUE(fullscreen(false));
}

} // namespace
} // namespace plumora
