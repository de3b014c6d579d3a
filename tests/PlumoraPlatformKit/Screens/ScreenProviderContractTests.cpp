#include "PlumoraPlatformKit/Screens/DesktopScreenProvider.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"

#include <QGuiApplication>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace plumora {

void PrintTo(const EdgeInsets& insets, std::ostream* out)
{
    *out << "{left " << insets.left << ", right " << insets.right << ", top " << insets.top << ", bottom "
         << insets.bottom << "}";
}

namespace {

using testing::ContractTest;
using testing::waitUntil;

// The private X server's one screen.
const QRectF wholeScreen(0, 0, 1280, 800);

class SimScreens
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }

    SimScreens()
    {
        m_bare = SimScreenProvider::makeScreen(QStringLiteral("Sim-1"), wholeScreen);
        m_bare.isMain = true;
        m_provider.setScreens({m_bare});
    }

    ScreenProvider& subject() { return m_provider; }

    void reserveTopByWorkArea(int height)
    {
        m_provider.setScreens({withReserved(EdgeInsets{.top = double(height)})});
    }
    // A panel along the bottom edge from `startX` to `endX` (exclusive).
    void addBottomPanel(int height, int startX, int endX)
    {
        ScreenInfo screen = withReserved(EdgeInsets{.bottom = double(height)});
        screen.bottomPanelSpan = std::pair(double(startX), double(endX));
        m_provider.setScreens({screen});
    }
    void removePanels() { m_provider.setScreens({m_bare}); }

private:
    ScreenInfo withReserved(EdgeInsets reserved) const
    {
        ScreenInfo screen = SimScreenProvider::makeScreen(m_bare.name, m_bare.frame, reserved);
        screen.isMain = true;
        return screen;
    }

    SimScreenProvider m_provider;
    ScreenInfo m_bare;
};

// Qt on its xcb platform and the kit's own connection, on the same private 1280x800 Xvfb.
class DesktopScreens : public testing::OnPrivateXServer
{
public:
    static constexpr const char* name = "Desktop";

    DesktopScreens()
    {
        if (OnPrivateXServer::problem().empty())
            m_provider = std::make_unique<DesktopScreenProvider>(x11());
    }

    std::string problem() const
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return "Qt does not run on xcb";
        return OnPrivateXServer::problem();
    }

    ScreenProvider& subject() { return *m_provider; }

    void reserveTopByWorkArea(int height) { client().setWorkArea(QRect(0, height, 1280, 800 - height)); }
    xcb_window_t addBottomPanel(int height, int startX, int endX)
    {
        const xcb_window_t panel = client().createWindow(QRect(startX, 800 - height, endX - startX, height));
        client().setStrut(panel,
                          PanelStrut{.bottom = height, .bottomStartX = startX, .bottomEndX = endX - 1});
        client().setClientList({panel});
        return panel;
    }
    void removePanels() { client().clearWindowManagerProperties(); }

private:
    std::unique_ptr<DesktopScreenProvider> m_provider;
};

template <typename Side> class ScreenProviderContract : public ContractTest<Side>
{
protected:
    ScreenProvider& provider() { return this->side->subject(); }
    ScreenInfo main() { return provider().mainScreen().value_or(ScreenInfo{}); }
};

using ScreenProviderSides = ::testing::Types<SimScreens, DesktopScreens>;
TYPED_TEST_SUITE(ScreenProviderContract, ScreenProviderSides, testing::SideNames);

TYPED_TEST(ScreenProviderContract, ReportsTheMainScreenWithoutPanelsOrNotch)
{
    ASSERT_EQ(this->provider().screens().size(), 1);
    const ScreenInfo screen = this->main();
    EXPECT_TRUE(screen.isMain);
    EXPECT_FALSE(screen.name.isEmpty());
    EXPECT_EQ(this->provider().screenNamed(screen.name), screen);
    EXPECT_EQ(screen.frame, wholeScreen);
    EXPECT_EQ(screen.visibleFrame, wholeScreen);
    EXPECT_TRUE(screen.reservedEdges.isEmpty());
    EXPECT_FALSE(screen.bottomPanelSpan);
    EXPECT_EQ(screen.safeAreaTopInset, 0);
    EXPECT_FALSE(screen.auxiliaryTopLeftArea);
    EXPECT_FALSE(screen.auxiliaryTopRightArea);
}

TYPED_TEST(ScreenProviderContract, VisibleFrameLeavesOutATopPanel)
{
    QSignalSpy changed(&this->provider(), &ScreenProvider::screensChanged);
    this->side->reserveTopByWorkArea(30);
    ASSERT_TRUE(waitUntil([&] { return this->main().visibleFrame == QRectF(0, 30, 1280, 770); }))
        << "visible frame: " << this->main().visibleFrame.y() << " " << this->main().visibleFrame.height();
    EXPECT_EQ(this->main().reservedEdges, (EdgeInsets{.top = 30}));
    EXPECT_EQ(this->main().frame, wholeScreen);
    EXPECT_GE(changed.count(), 1);

    this->side->removePanels();
    EXPECT_TRUE(waitUntil([&] { return this->main().visibleFrame == wholeScreen; }));
    EXPECT_TRUE(this->main().reservedEdges.isEmpty());
}

TYPED_TEST(ScreenProviderContract, ABottomPanelReservesItsHeightAndReportsItsStretch)
{
    this->side->addBottomPanel(48, 200, 1080);
    ASSERT_TRUE(waitUntil([&] { return this->main().reservedEdges == EdgeInsets{.bottom = 48}; }));
    EXPECT_EQ(this->main().visibleFrame, QRectF(0, 0, 1280, 752));
    EXPECT_EQ(this->main().bottomPanelSpan, std::pair(200.0, 1080.0));
}

// What only the desktop has: a work area and struts that disagree.
class DesktopScreenProviderTest : public ContractTest<DesktopScreens>
{
protected:
    ScreenInfo main() { return side->subject().mainScreen().value_or(ScreenInfo{}); }
};

TEST_F(DesktopScreenProviderTest, StrutsCountWhereTheWorkAreaDisagrees)
{
    const xcb_window_t panel = side->addBottomPanel(48, 0, 1280);
    ASSERT_TRUE(waitUntil([&] { return main().reservedEdges == EdgeInsets{.bottom = 48}; }));

    side->client().setWorkArea(QRect(0, 0, 1280, 700));
    side->client().setStrut(panel, PanelStrut{.top = 20, .topStartX = 0, .topEndX = 1279});
    side->client().setClientList({panel}); // announces the new strut, as a window manager would
    ASSERT_TRUE(waitUntil([&] { return main().reservedEdges == EdgeInsets{.top = 20}; }));
    EXPECT_EQ(main().visibleFrame, QRectF(0, 20, 1280, 780));
}

// What a tiling manager does with its bar: no work area, the bar left out of the client list and
// put in a frame of the manager's own, its strut on the bar itself.
class DesktopScreensUnderABarInAFrame : public DesktopScreenProviderTest
{
protected:
    xcb_window_t addFramedBottomBar(int height)
    {
        const xcb_window_t frame = side->client().createWindow(QRect(0, 800 - height, 1280, height));
        const xcb_window_t bar = side->client().createWindow(QRect(0, 800 - height, 1280, height));
        side->client().setStrut(bar, PanelStrut{.bottom = height, .bottomStartX = 0, .bottomEndX = 1280});
        side->client().reparentWindow(bar, frame, QPoint(0, 0));
        return frame;
    }
};

TEST_F(DesktopScreensUnderABarInAFrame, CountsTheBarWhereTheManagerPublishesNoWorkArea)
{
    side->client().announceWindowManager({"_NET_SUPPORTED", "_NET_CLIENT_LIST", "_NET_WM_STRUT_PARTIAL"});
    const xcb_window_t frame = addFramedBottomBar(21);
    ASSERT_TRUE(waitUntil([&] { return main().reservedEdges == EdgeInsets{.bottom = 21}; }))
        << ::testing::PrintToString(main().reservedEdges);
    EXPECT_EQ(main().visibleFrame, QRectF(0, 0, 1280, 779));
    EXPECT_EQ(main().bottomPanelSpan, std::pair(0.0, 1280.0));

    side->client().unmapWindow(frame);
    ASSERT_TRUE(waitUntil([&] { return main().reservedEdges.isEmpty(); })) << "a hidden bar reserves nothing";
}

TEST_F(DesktopScreensUnderABarInAFrame, KeepsToThePublishedWorkArea)
{
    side->client().announceWindowManager({"_NET_SUPPORTED", "_NET_CLIENT_LIST", "_NET_WORKAREA"});
    addFramedBottomBar(21);
    side->client().setWorkArea(QRect(0, 0, 1280, 770));
    ASSERT_TRUE(waitUntil([&] { return main().reservedEdges == EdgeInsets{.bottom = 30}; }))
        << "bottom inset: " << main().reservedEdges.bottom;
    EXPECT_FALSE(main().bottomPanelSpan);
}

} // namespace
} // namespace plumora
