#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"
#include "PlumoraPlatformKit/Capture/DesktopWindowSnapshotter.h"
#include "PlumoraPlatformKit/WindowCatalog/DesktopWindowListSource.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TestMain.h"
#include "TestSupport/XvfbServer.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::waitForTaskResult;
using testing::waitUntil;

constexpr std::uint32_t kTeal = 0x1f8f7a;

// Another program's window on the private server, with the test client as its window manager:
// it announces what it supports and answers (or ignores) the requests to iconify.
class WindowSnapshotterOnXServer : public ::testing::Test, protected testing::OnPrivateXServer
{
protected:
    void SetUp() override
    {
        if (const auto reason = skipReason())
            GTEST_SKIP() << *reason;
        ASSERT_EQ(problem(), "");
        client().announceWindowManager(
            {"_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_CLIENT_LIST_STACKING"});
        connection = X11Connection::open(testing::privateXServer()->displayName());
        snapshotter = std::make_unique<DesktopWindowSnapshotter>(
            connection, testing::privateXServer()->displayName(), false);
    }

    xcb_window_t openWindow(QRect frame, std::uint32_t rgb, std::uint32_t pid)
    {
        const xcb_window_t window = client().createWindow(frame);
        client().fillWindow(window, rgb);
        client().setProcessId(window, pid);
        client().setWmState(window);
        stack.push_back(window);
        client().setClientList(stack);
        client().setStackingList(stack);
        return window;
    }

    std::shared_ptr<X11Connection> connection;
    std::unique_ptr<DesktopWindowSnapshotter> snapshotter;
    std::vector<xcb_window_t> stack;
};

TEST_F(WindowSnapshotterOnXServer, TheWindowIsPicturedWithItsOwnColourAtItsSize)
{
    const xcb_window_t window = openWindow(QRect(40, 50, 320, 200), kTeal, 4242);
    openWindow(QRect(600, 400, 300, 200), 0xff0000, 500); // ours, elsewhere
    const QImage picture = waitForTaskResult(snapshotter->snapshot(window, QSizeF(320, 200)));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(320, 200));
    EXPECT_EQ(picture.pixelColor(160, 100), QColor(0x1f, 0x8f, 0x7a));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(0x1f, 0x8f, 0x7a));
}

TEST_F(WindowSnapshotterOnXServer, AWindowThatIsGoneHasNoPicture)
{
    EXPECT_TRUE(waitForTaskResult(snapshotter->snapshot(0x7fffff, QSizeF(100, 100))).isNull());
}

TEST_F(WindowSnapshotterOnXServer, AWaylandSessionReachesNoWindow)
{
    const xcb_window_t window = openWindow(QRect(40, 50, 320, 200), kTeal, 4242);
    DesktopWindowSnapshotter wayland(connection, testing::privateXServer()->displayName(), true);
    EXPECT_FALSE(wayland.isAvailable());
    EXPECT_TRUE(waitForTaskResult(wayland.snapshot(window, QSizeF(320, 200))).isNull());
    EXPECT_FALSE(wayland.minimize(window));
}

TEST_F(WindowSnapshotterOnXServer, MinimisingAsksTheWindowManagerToIconifyExactlyThatWindow)
{
    const xcb_window_t other = openWindow(QRect(500, 50, 320, 200), 0x202020, 4243);
    const xcb_window_t window = openWindow(QRect(40, 50, 320, 200), kTeal, 4242);
    client().interceptWindowManagement();
    QSignalSpy settled(snapshotter.get(), &DesktopWindowSnapshotter::minimizeSettled);

    ASSERT_TRUE(snapshotter->minimize(window));
    ASSERT_TRUE(waitUntil([&] { return !client().iconifyRequests().empty(); }));
    EXPECT_EQ(client().iconifyRequests(), std::vector<xcb_window_t>{window});
    client().iconify(window);
    ASSERT_TRUE(waitUntil([&] { return settled.count() == 1; }));
    EXPECT_EQ(settled.at(0).at(1).toBool(), true) << "iconic";
    EXPECT_EQ(settled.at(0).at(2).toBool(), false) << "not mapped again";
    EXPECT_FALSE(client().isMapped(window));
    EXPECT_TRUE(client().isMapped(other));
    EXPECT_EQ(client().wmState(window), 3u);
}

TEST_F(WindowSnapshotterOnXServer, AWindowManagerThatIgnoresTheRequestLeavesTheWindowAsItWas)
{
    const xcb_window_t window = openWindow(QRect(40, 50, 320, 200), kTeal, 4242);
    const QRect before = client().rootGeometry(window);
    client().interceptWindowManagement();
    QSignalSpy settled(snapshotter.get(), &DesktopWindowSnapshotter::minimizeSettled);
    ASSERT_TRUE(snapshotter->minimize(window));
    ASSERT_TRUE(waitUntil([&] { return settled.count() == 1; }, std::chrono::milliseconds(3000)));
    EXPECT_EQ(settled.at(0).at(1).toBool(), false);
    EXPECT_EQ(settled.at(0).at(2).toBool(), false);
    EXPECT_TRUE(client().isMapped(window));
    EXPECT_EQ(client().rootGeometry(window), before);
    EXPECT_EQ(client().wmState(window), 1u);
}

TEST_F(WindowSnapshotterOnXServer, AWindowUnmappedWithoutBecomingIconicIsShownAgain)
{
    const xcb_window_t window = openWindow(QRect(40, 50, 320, 200), kTeal, 4242);
    client().interceptWindowManagement();
    QSignalSpy settled(snapshotter.get(), &DesktopWindowSnapshotter::minimizeSettled);
    ASSERT_TRUE(snapshotter->minimize(window));
    ASSERT_TRUE(waitUntil([&] { return !client().iconifyRequests().empty(); }));
    client().unmapWindow(window); // neither iconic nor hidden: no taskbar would offer it back
    ASSERT_TRUE(waitUntil([&] { return settled.count() == 1; }));
    EXPECT_EQ(settled.at(0).at(2).toBool(), true);
    // Mapped again through the window manager, which frames and shows it as ever.
    ASSERT_TRUE(waitUntil([&] { return !client().mapRequests().empty(); }));
    EXPECT_EQ(client().mapRequests(), std::vector<xcb_window_t>{window});
    client().mapWindow(window);
    EXPECT_TRUE(client().isMapped(window));
}

// The facts the vacuum reads before it touches a window, as the window list reports them.
TEST_F(WindowSnapshotterOnXServer, TheWindowListSaysWhichWindowsMayBeTakenAndGivenBack)
{
    const auto index = std::make_shared<DesktopFileIndex>(QStringList{});
    const xcb_window_t plain = openWindow(QRect(40, 50, 320, 200), kTeal, 4242);
    const xcb_window_t modal = openWindow(QRect(400, 50, 320, 200), kTeal, 4242);
    client().setWindowStates(modal, {"_NET_WM_STATE_MODAL", "_NET_WM_STATE_SKIP_TASKBAR"});
    const xcb_window_t above = openWindow(QRect(40, 300, 320, 200), kTeal, 4242);
    client().setWindowStates(above, {"_NET_WM_STATE_ABOVE"});
    const xcb_window_t dock = openWindow(QRect(400, 300, 320, 200), kTeal, 4242);
    client().setWindowType(dock, "_NET_WM_WINDOW_TYPE_DOCK");
    DesktopWindowListSource list(X11Connection::open(testing::privateXServer()->displayName()), index);
    const auto find = [&](xcb_window_t id) {
        for (const WindowListEntry& entry : list.windows())
            if (entry.windowID == id)
                return entry;
        return WindowListEntry{};
    };
    ASSERT_TRUE(waitUntil([&] { return list.windows().size() == 4; }));
    EXPECT_TRUE(find(plain).isNormalType);
    EXPECT_FALSE(find(plain).isModal || find(plain).isAbove || find(plain).skipsTaskbar ||
                 find(plain).isTransient);
    EXPECT_TRUE(find(plain).canComeBackFromMinimized);
    EXPECT_TRUE(find(modal).isModal);
    EXPECT_TRUE(find(modal).skipsTaskbar);
    EXPECT_TRUE(find(above).isAbove);
    EXPECT_FALSE(find(dock).isNormalType);

    // A window manager that keeps no hidden windows cannot give a minimised one back.
    client().announceWindowManager({"_NET_WM_STATE", "_NET_CLIENT_LIST_STACKING"});
    client().setStackingList(stack); // the list is read again when it changes
    DesktopWindowListSource again(X11Connection::open(testing::privateXServer()->displayName()), index);
    ASSERT_TRUE(waitUntil([&] { return again.windows().size() == 4; }));
    EXPECT_FALSE(again.windows().front().canComeBackFromMinimized);
}

} // namespace
} // namespace plumora
