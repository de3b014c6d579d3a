#include "PlumoraPlatformKit/DesktopApplicationMonitor.h"
#include "PlumoraPlatformKit/DesktopFileIndex.h"
#include "PlumoraPlatformKit/DesktopInputIdleSource.h"
#include "PlumoraPlatformKit/DesktopModifierKeyMonitor.h"
#include "PlumoraPlatformKit/DesktopPointerSource.h"
#include "PlumoraPlatformKit/X11Connection.h"

#include "TestXClient.h"
#include "WaitUntil.h"
#include "XvfbServer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <memory>

namespace plumora {
namespace {

using testing::TestXClient;
using testing::waitUntil;
using testing::XvfbServer;

constexpr std::uint32_t altLeftKeysym = 0xffe9;

// The Desktop side against a private Xvfb. Xvfb has no window manager, so the test client sets
// the root window's EWMH properties itself, as one would.
class DesktopX11Test : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!XvfbServer::isInstalled())
            return;
        server = std::make_unique<XvfbServer>();
        QString error;
        if (!server->start(&error)) {
            startError = error;
            server.reset();
        }
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        if (!XvfbServer::isInstalled())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(server) << startError.toStdString();
        client = std::make_unique<TestXClient>(server->displayName());
        ASSERT_TRUE(client->isValid());
        client->clearWindowManagerProperties();
        x11 = X11Connection::open(server->displayName());
        ASSERT_TRUE(x11->isValid());
    }

    std::shared_ptr<const DesktopFileIndex> probeIndex()
    {
        QFile file(applications.filePath(QStringLiteral("com.example.Probe.desktop")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "[Desktop Entry]\nType=Application\nName=Probe\nExec=probe\nStartupWMClass=PlumoraProbe\n");
        file.close();
        return std::make_shared<DesktopFileIndex>(QStringList{applications.path()});
    }

    xcb_window_t probeWindow(std::uint32_t pid, const QString& title)
    {
        const xcb_window_t window = client->createWindow(QRect(10, 10, 200, 100));
        client->setWmClass(window, "plumora-probe", "PlumoraProbe");
        client->setProcessId(window, pid);
        client->setTitle(window, title);
        return window;
    }

    static inline std::unique_ptr<XvfbServer> server;
    static inline QString startError;
    std::unique_ptr<TestXClient> client;
    std::shared_ptr<X11Connection> x11;
    QTemporaryDir applications;
};

TEST_F(DesktopX11Test, FrontmostApplicationFollowsTheActiveWindow)
{
    DesktopApplicationMonitor monitor(x11, probeIndex());
    QSignalSpy changed(&monitor, &ApplicationMonitor::frontmostApplicationChanged);
    EXPECT_FALSE(monitor.frontmostApplication());

    const xcb_window_t window = probeWindow(4242, QStringLiteral("Probe — notes"));
    client->setActiveWindow(window);
    ASSERT_TRUE(waitUntil([&] { return monitor.frontmostApplication().has_value(); }));
    const RunningApplication expected{QStringLiteral("com.example.Probe"), QStringLiteral("plumora-probe"),
                                      QStringLiteral("PlumoraProbe"), 4242, QStringLiteral("Probe — notes")};
    EXPECT_EQ(*monitor.frontmostApplication(), expected);
    EXPECT_EQ(changed.count(), 1);

    client->setTitle(window, QStringLiteral("Probe — drafts"));
    EXPECT_TRUE(waitUntil([&] { return monitor.frontmostApplication()->windowTitle == "Probe — drafts"; }))
        << "a title change of the frontmost window is seen";

    client->setActiveWindow(XCB_WINDOW_NONE);
    EXPECT_TRUE(waitUntil([&] { return !monitor.frontmostApplication(); }));
}

TEST_F(DesktopX11Test, WindowWithoutADesktopFileKeepsItsRawIdentity)
{
    DesktopApplicationMonitor monitor(x11, probeIndex());
    const xcb_window_t window = client->createWindow(QRect(0, 0, 50, 50));
    client->setWmClass(window, "xterm", "XTerm");
    client->setActiveWindow(window);
    ASSERT_TRUE(waitUntil([&] { return monitor.frontmostApplication().has_value(); }));
    const RunningApplication frontmost = *monitor.frontmostApplication();
    EXPECT_EQ(frontmost.desktopFileId, "");
    EXPECT_EQ(frontmost.wmClassInstance, "xterm");
    EXPECT_EQ(frontmost.wmClassName, "XTerm");
    EXPECT_EQ(frontmost.processId, 0);
    EXPECT_EQ(frontmost.windowTitle, "");
}

TEST_F(DesktopX11Test, RunningApplicationsFollowTheClientListOncePerProcess)
{
    DesktopApplicationMonitor monitor(x11, probeIndex());
    const xcb_window_t probe = probeWindow(100, QStringLiteral("first"));
    const xcb_window_t probeAgain = probeWindow(100, QStringLiteral("second"));
    const xcb_window_t terminal = client->createWindow(QRect(0, 0, 50, 50));
    client->setWmClass(terminal, "xterm", "XTerm");
    client->setProcessId(terminal, 200);
    const xcb_window_t anonymous = client->createWindow(QRect(0, 0, 50, 50));

    client->setClientList({probe, terminal, probeAgain, anonymous});
    ASSERT_TRUE(waitUntil([&] { return monitor.runningApplications().size() == 2; }))
        << monitor.runningApplications().size();
    EXPECT_EQ(monitor.runningApplications().at(0).desktopFileId, "com.example.Probe");
    EXPECT_EQ(monitor.runningApplications().at(0).windowTitle, "first");
    EXPECT_EQ(monitor.runningApplications().at(1).wmClassName, "XTerm");

    QSignalSpy changed(&monitor, &ApplicationMonitor::runningApplicationsChanged);
    client->setClientList({terminal});
    ASSERT_TRUE(waitUntil([&] { return monitor.runningApplications().size() == 1; }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(monitor.runningApplications().at(0).processId, 200);
}

TEST_F(DesktopX11Test, IdleTimeGrowsAndRestartsOnInput)
{
    const DesktopInputIdleSource idle(x11);
    // Bounded: the server counts from its start or from the previous test's input.
    ASSERT_TRUE(waitUntil([&] { return idle.secondsSinceLastInput() >= 1.0; }, 5000));
    client->fakeMotion(QPoint(400, 300));
    EXPECT_TRUE(waitUntil([&] { return idle.secondsSinceLastInput() < 0.5; }));
}

TEST_F(DesktopX11Test, ModifierMonitorSeesASynthesizedAltPress)
{
    DesktopModifierKeyMonitor monitor(x11);
    QSignalSpy changed(&monitor, &ModifierKeyMonitor::modifiersChanged);
    const std::uint8_t alt = client->keycodeFor(altLeftKeysym);
    ASSERT_NE(alt, 0) << "the server's keymap has no Alt_L";

    client->fakeKey(alt, true);
    ASSERT_TRUE(waitUntil([&] { return monitor.currentModifiers() == ModifierKeys(ModifierKey::alt); }));
    client->fakeKey(alt, false);
    ASSERT_TRUE(waitUntil([&] { return monitor.currentModifiers() == ModifierKeys(); }));

    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).value<ModifierKeys>(), ModifierKeys(ModifierKey::alt));
    EXPECT_EQ(changed.at(1).at(0).value<ModifierKeys>(), ModifierKeys());
}

TEST_F(DesktopX11Test, ModifierMonitorKnowsAKeyHeldBeforeItStarted)
{
    const std::uint8_t control = client->keycodeFor(0xffe3); // Control_L
    ASSERT_NE(control, 0);
    client->fakeKey(control, true);
    DesktopModifierKeyMonitor monitor(x11);
    EXPECT_EQ(monitor.currentModifiers(), ModifierKeys(ModifierKey::control));

    client->fakeKey(control, false);
    EXPECT_TRUE(waitUntil([&] { return monitor.currentModifiers() == ModifierKeys(); }));
}

TEST_F(DesktopX11Test, ModifierMonitorIgnoresOrdinaryKeys)
{
    DesktopModifierKeyMonitor monitor(x11);
    QSignalSpy changed(&monitor, &ModifierKeyMonitor::modifiersChanged);
    const std::uint8_t letter = client->keycodeFor(0x0061); // a
    const std::uint8_t alt = client->keycodeFor(altLeftKeysym);
    ASSERT_NE(letter, 0);

    client->fakeKey(letter, true);
    client->fakeKey(letter, false);
    // Alt afterwards shows that the letter's events were delivered and passed over.
    client->fakeKey(alt, true);
    client->fakeKey(alt, false);
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 2; }));
    EXPECT_EQ(changed.at(0).at(0).value<ModifierKeys>(), ModifierKeys(ModifierKey::alt));
}

TEST_F(DesktopX11Test, PointerReportsPositionAndHeldButtons)
{
    const DesktopPointerSource pointer(x11);
    client->fakeMotion(QPoint(123, 45));
    EXPECT_EQ(pointer.location(), QPointF(123, 45));

    client->fakeButton(1, true);
    client->fakeButton(3, true);
    EXPECT_EQ(pointer.pressedButtons(), Qt::LeftButton | Qt::RightButton);
    client->fakeButton(1, false);
    client->fakeButton(3, false);
    EXPECT_EQ(pointer.pressedButtons(), Qt::NoButton);
}

TEST_F(DesktopX11Test, LosingTheServerLeavesEmptyAnswers)
{
    DesktopModifierKeyMonitor modifiers(x11);
    DesktopApplicationMonitor applications(x11, probeIndex());
    const DesktopInputIdleSource idle(x11);
    const xcb_window_t window = probeWindow(7, QStringLiteral("open"));
    client->setClientList({window});
    client->setActiveWindow(window);
    client->fakeKey(client->keycodeFor(altLeftKeysym), true);
    ASSERT_TRUE(waitUntil([&] {
        return modifiers.currentModifiers() == ModifierKeys(ModifierKey::alt) &&
               applications.frontmostApplication() && applications.runningApplications().size() == 1;
    }));

    server.reset(); // the server goes away under the connection, with Alt still held
    ASSERT_TRUE(waitUntil([&] { return !x11->isValid(); }));
    EXPECT_TRUE(waitUntil([&] { return modifiers.currentModifiers() == ModifierKeys(); }));
    EXPECT_TRUE(waitUntil([&] { return !applications.frontmostApplication(); }));
    EXPECT_TRUE(applications.runningApplications().isEmpty());
    EXPECT_EQ(idle.secondsSinceLastInput(), 0);
    SetUpTestSuite(); // a fresh server for any test that runs after this one
}

} // namespace
} // namespace plumora
