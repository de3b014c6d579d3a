#include "PlumoraPlatformKit/DesktopScreenProvider.h"
#include "PlumoraPlatformKit/X11Connection.h"

#include "TestXClient.h"
#include "WaitUntil.h"
#include "XvfbServer.h"

#include <QGuiApplication>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace plumora::testing {
extern XvfbServer* screenTestServer;
extern QString screenTestServerError;
} // namespace plumora::testing

namespace plumora {

void PrintTo(const EdgeInsets& insets, std::ostream* out)
{
    *out << "{left " << insets.left << ", right " << insets.right << ", top " << insets.top << ", bottom "
         << insets.bottom << "}";
}

namespace {

using testing::screenTestServer;
using testing::TestXClient;
using testing::waitUntil;
using testing::XvfbServer;

const QRectF wholeScreen(0, 0, 1280, 800);

// Qt on its xcb platform and our own connection, both on the same private 1280x800 Xvfb.
class DesktopScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!XvfbServer::isInstalled())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(screenTestServer) << testing::screenTestServerError.toStdString();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        client = std::make_unique<TestXClient>(screenTestServer->displayName());
        ASSERT_TRUE(client->isValid());
        client->clearWindowManagerProperties();
        provider =
            std::make_unique<DesktopScreenProvider>(X11Connection::open(screenTestServer->displayName()));
    }

    ScreenInfo main() const { return provider->mainScreen().value_or(ScreenInfo{}); }

    std::unique_ptr<TestXClient> client;
    std::unique_ptr<DesktopScreenProvider> provider;
};

TEST_F(DesktopScreenTest, ReportsTheScreenWithoutPanelsOrNotch)
{
    ASSERT_EQ(provider->screens().size(), 1);
    const ScreenInfo screen = main();
    EXPECT_TRUE(screen.isMain);
    EXPECT_FALSE(screen.isBuiltIn);
    EXPECT_FALSE(screen.name.isEmpty());
    EXPECT_EQ(screen.frame, wholeScreen);
    EXPECT_EQ(screen.visibleFrame, wholeScreen);
    EXPECT_TRUE(screen.reservedEdges.isEmpty());
    EXPECT_EQ(screen.safeAreaTopInset, 0);
    EXPECT_FALSE(screen.auxiliaryTopLeftArea);
    EXPECT_FALSE(screen.auxiliaryTopRightArea);
}

TEST_F(DesktopScreenTest, VisibleFrameFollowsTheWorkArea)
{
    QSignalSpy changed(provider.get(), &ScreenProvider::screensChanged);
    client->setWorkArea(QRect(0, 30, 1280, 770));
    ASSERT_TRUE(waitUntil([&] { return main().visibleFrame == QRectF(0, 30, 1280, 770); }))
        << "visible frame: " << main().visibleFrame.y() << " " << main().visibleFrame.height();
    EXPECT_EQ(main().reservedEdges, (EdgeInsets{.top = 30}));
    EXPECT_EQ(main().frame, wholeScreen);
    EXPECT_GE(changed.count(), 1);

    client->clearWindowManagerProperties();
    EXPECT_TRUE(waitUntil([&] { return main().visibleFrame == wholeScreen; }));
}

TEST_F(DesktopScreenTest, VisibleFrameLeavesOutAPanelStrut)
{
    const xcb_window_t dock = client->createWindow(QRect(0, 752, 1280, 48));
    PanelStrut strut;
    strut.bottom = 48;
    strut.bottomStartX = 0;
    strut.bottomEndX = 1279;
    client->setStrut(dock, strut);
    client->setClientList({dock});
    ASSERT_TRUE(waitUntil([&] { return main().reservedEdges == EdgeInsets{.bottom = 48}; }));
    EXPECT_EQ(main().visibleFrame, QRectF(0, 0, 1280, 752));

    // The window manager's work area agrees here; where it does not, the struts count.
    client->setWorkArea(QRect(0, 0, 1280, 700));
    client->setStrut(dock, PanelStrut{.top = 20, .topStartX = 0, .topEndX = 1279});
    client->setClientList({dock}); // announces the new strut, as a window manager would
    ASSERT_TRUE(waitUntil([&] { return main().reservedEdges == EdgeInsets{.top = 20}; }));
    EXPECT_EQ(main().visibleFrame, QRectF(0, 20, 1280, 780));
}

} // namespace
} // namespace plumora
