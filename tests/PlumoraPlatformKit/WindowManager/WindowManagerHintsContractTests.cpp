#include "PlumoraPlatformKit/WindowManager/DesktopWindowManagerHints.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWindow>

#include <gmock/gmock.h>

#include <algorithm>

namespace plumora {
namespace {

using testing::ContractTest;
using testing::waitUntil;

class SimWindowManager
{
public:
    static constexpr const char* name = "Sim";
    static std::optional<std::string> skipReason() { return std::nullopt; }
    std::string problem() const { return {}; }

    WindowManagerHints& subject() { return m_hints; }

    void setCompositing(bool running) { m_hints.compositing = running; }
    // The Sim records the request; a window manager honours it only for a window not yet shown.
    bool isOffTaskbarAndPager(const QWindow& window) const
    {
        return std::any_of(m_hints.hinted.begin(), m_hints.hinted.end(), [&](const auto& hinted) {
            return hinted.title == window.title() && !hinted.wasVisible;
        });
    }

    bool isOnAllWorkspaces(const QWindow& window) const
    {
        return std::any_of(
            m_hints.onAllWorkspaces.begin(), m_hints.onAllWorkspaces.end(),
            [&](const auto& hinted) { return hinted.title == window.title() && !hinted.wasVisible; });
    }
    bool standsAlone(const QWindow& window) const
    {
        return std::any_of(m_hints.standingAlone.begin(), m_hints.standingAlone.end(),
                           [&](const auto& hinted) { return hinted.title == window.title(); });
    }
    // Where the window takes clicks, as the window system would answer it.
    QRegion inputRegion(const QWindow& window) const
    {
        return m_hints.inputRegion(window).value_or(QRegion(QRect(QPoint(), window.size())));
    }
    // Whether `upper` lies directly above `lower`, by the last restack asked for.
    bool isDirectlyAbove(const QWindow& upper, const QWindow& lower) const
    {
        for (auto restack = m_hints.restacks.rbegin(); restack != m_hints.restacks.rend(); ++restack) {
            if (restack->window == upper.title() && restack->sibling == lower.title())
                return restack->order == WindowStackOrder::above;
            if (restack->window == lower.title() && restack->sibling == upper.title())
                return restack->order == WindowStackOrder::below;
        }
        return false;
    }

    // A window manager takes the screen; it offers the above state or not.
    void announceWindowManager(bool offersAbove) { m_hints.keepsAbove = offersAbove; }
    void windowManagerMoves(QWindow& window, QPoint position)
    {
        m_hints.windowManagerMoves(window, position);
    }
    QRect placedAt(const QWindow& window) const { return window.geometry(); }

private:
    SimWindowManagerHints m_hints;
};

// Qt's own windows on the private server; the test client plays the compositing manager and
// reads what the window carries.
class DesktopWindowManager : public testing::OnPrivateXServer
{
public:
    static constexpr const char* name = "Desktop";

    std::string problem() const
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return "Qt does not run on xcb";
        return OnPrivateXServer::problem();
    }

    WindowManagerHints& subject() { return m_hints; }

    void setCompositing(bool running) { client().setCompositing(running); }
    bool isOffTaskbarAndPager(const QWindow& window)
    {
        const std::vector<QByteArray> states = client().windowStates(xcb_window_t(window.winId()));
        const auto has = [&](const char* state) {
            return std::find(states.begin(), states.end(), state) != states.end();
        };
        return has("_NET_WM_STATE_SKIP_TASKBAR") && has("_NET_WM_STATE_SKIP_PAGER");
    }

    bool isOnAllWorkspaces(const QWindow& window)
    {
        const auto id = xcb_window_t(window.winId());
        const std::vector<QByteArray> states = client().windowStates(id);
        return std::find(states.begin(), states.end(), "_NET_WM_STATE_STICKY") != states.end() &&
               client().cardinalProperty(id, "_NET_WM_DESKTOP") == 0xFFFFFFFFu;
    }
    // A window group of its own, whatever group Qt gave the program's other windows.
    bool standsAlone(const QWindow& window)
    {
        return client().windowGroup(xcb_window_t(window.winId())) == xcb_window_t(window.winId());
    }
    QRegion inputRegion(const QWindow& window)
    {
        QRegion region;
        for (const QRect& rect : client().inputShape(xcb_window_t(window.winId())))
            region += rect;
        return region;
    }
    bool isDirectlyAbove(const QWindow& upper, const QWindow& lower)
    {
        const std::vector<xcb_window_t> order = client().stackingOrder();
        const auto lowerAt = std::find(order.begin(), order.end(), xcb_window_t(lower.winId()));
        return lowerAt != order.end() && lowerAt + 1 != order.end() &&
               *(lowerAt + 1) == xcb_window_t(upper.winId());
    }

    void announceWindowManager(bool offersAbove)
    {
        std::vector<QByteArray> supported{"_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"};
        if (offersAbove)
            supported.push_back("_NET_WM_STATE_ABOVE");
        client().announceWindowManager(supported);
    }
    // Another client moves it, as a window manager would (no window manager redirects it here).
    void windowManagerMoves(QWindow& window, QPoint position)
    {
        client().moveWindow(xcb_window_t(window.winId()), QRect(position, window.size()));
    }
    QRect placedAt(const QWindow& window) { return client().rootGeometry(xcb_window_t(window.winId())); }

    ~DesktopWindowManager() { client().clearWindowManagerProperties(); }

private:
    DesktopWindowManagerHints m_hints;
};

template <typename Side> using WindowManagerHintsContract = ContractTest<Side>;
using WindowManagerHintsSides = ::testing::Types<SimWindowManager, DesktopWindowManager>;
TYPED_TEST_SUITE(WindowManagerHintsContract, WindowManagerHintsSides, testing::SideNames);

TYPED_TEST(WindowManagerHintsContract, CompositingIsOnWhileACompositingManagerRuns)
{
    const WindowManagerHints& hints = this->side->subject();
    this->side->setCompositing(false);
    EXPECT_FALSE(hints.isCompositingActive(QStringLiteral("any")));
    this->side->setCompositing(true);
    EXPECT_TRUE(hints.isCompositingActive(QStringLiteral("any")));
    this->side->setCompositing(false);
    EXPECT_FALSE(hints.isCompositingActive(QStringLiteral("any")));
}

TYPED_TEST(WindowManagerHintsContract, AWindowHintedBeforeItShowsStaysOffTaskbarAndPager)
{
    QWindow window;
    window.setTitle(QStringLiteral("hinted"));
    window.resize(40, 40);
    this->side->subject().keepOffTaskbarAndPager(window);
    window.show();
    EXPECT_TRUE(waitUntil([&] { return this->side->isOffTaskbarAndPager(window); }));
}

TYPED_TEST(WindowManagerHintsContract, AWindowAlreadyShownIsLeftAsItIs)
{
    QWindow window;
    window.setTitle(QStringLiteral("shown"));
    window.resize(40, 40);
    window.show();
    this->side->subject().keepOffTaskbarAndPager(window);
    EXPECT_FALSE(this->side->isOffTaskbarAndPager(window));
}

} // namespace
} // namespace plumora

namespace plumora {
namespace {

TYPED_TEST(WindowManagerHintsContract, AWindowHintedBeforeItShowsIsOnEveryWorkspace)
{
    QWindow window;
    window.setTitle(QStringLiteral("sticky"));
    window.resize(40, 40);
    this->side->subject().keepOnAllWorkspaces(window);
    window.show();
    EXPECT_TRUE(waitUntil([&] { return this->side->isOnAllWorkspaces(window); }));
}

TYPED_TEST(WindowManagerHintsContract, AWindowKeptShownBesideOtherProgramsIsAGroupOfItsOwn)
{
    QWindow window;
    window.setTitle(QStringLiteral("apart"));
    window.resize(40, 40);
    QWindow sibling;
    sibling.resize(40, 40);
    sibling.create();
    this->side->subject().keepShownBesideOtherPrograms(window);
    window.show();
    EXPECT_TRUE(waitUntil([&] { return this->side->standsAlone(window); }));
    EXPECT_FALSE(this->side->standsAlone(sibling));
}

struct InputRegionCase
{
    const char* name;
    std::optional<QRegion> region;
    QRegion expected;
};

class InputRegionCases
{
public:
    static std::vector<InputRegionCase> all()
    {
        QRegion twoSurfaces(QRect(10, 10, 30, 20));
        twoSurfaces += QRect(100, 60, 50, 40);
        return {{"nothingInteractive", QRegion(), QRegion()},
                {"twoSurfaces", twoSurfaces, twoSurfaces},
                {"wholeWindowAgain", std::nullopt, QRegion(0, 0, 200, 120)}};
    }
};

TYPED_TEST(WindowManagerHintsContract, TheInputRegionIsWhatTheWindowTakesClicksIn)
{
    QWindow window;
    window.setTitle(QStringLiteral("shaped"));
    window.resize(200, 120);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }));
    // Through a region first, so the last case shows that nullopt really resets it.
    this->side->subject().setInputRegion(window, QRegion(0, 0, 5, 5));
    for (const InputRegionCase& example : InputRegionCases::all()) {
        this->side->subject().setInputRegion(window, example.region);
        EXPECT_TRUE(waitUntil([&] { return this->side->inputRegion(window) == example.expected; }))
            << example.name;
    }
}

TYPED_TEST(WindowManagerHintsContract, TheInputRegionSurvivesHidingAndShowing)
{
    QWindow window;
    window.setTitle(QStringLiteral("shaped"));
    window.resize(200, 120);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }));
    this->side->subject().setInputRegion(window, QRegion());
    window.hide();
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }));
    EXPECT_EQ(this->side->inputRegion(window), QRegion());
}

TYPED_TEST(WindowManagerHintsContract, AHeldWindowThatIsMovedGoesBackToItsFrame)
{
    QWindow window;
    window.setTitle(QStringLiteral("held"));
    window.setFlags(Qt::FramelessWindowHint | Qt::Tool);
    const QRect frame(100, 80, 200, 120);
    window.setGeometry(frame);
    this->side->subject().holdPlacement(window, frame);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isExposed() && this->side->placedAt(window) == frame; }));

    // Where weston maps an X11 window, and where fluxbox pushes one under its toolbar.
    for (const QPoint moved : {QPoint(32, 32), QPoint(100, -20)}) {
        this->side->windowManagerMoves(window, moved);
        EXPECT_TRUE(waitUntil([&] { return this->side->placedAt(window) == frame; }))
            << "still at " << ::testing::PrintToString(this->side->placedAt(window));
    }
}

TYPED_TEST(WindowManagerHintsContract, AWindowIsKeptAboveOthersOnlyWhereTheWindowManagerOffersIt)
{
    this->side->announceWindowManager(false);
    EXPECT_FALSE(this->side->subject().keepsWindowsAbove());
    this->side->announceWindowManager(true);
    EXPECT_TRUE(this->side->subject().keepsWindowsAbove());
}

TYPED_TEST(WindowManagerHintsContract, RestackingPutsAWindowDirectlyAboveOrBelowAnother)
{
    QWindow first;
    first.setTitle(QStringLiteral("first"));
    QWindow second;
    second.setTitle(QStringLiteral("second"));
    for (QWindow* window : {&first, &second}) {
        window->resize(40, 40);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->isExposed(); }));
    }
    this->side->subject().restack(first, second, WindowStackOrder::above);
    EXPECT_TRUE(waitUntil([&] { return this->side->isDirectlyAbove(first, second); }));
    this->side->subject().restack(first, second, WindowStackOrder::below);
    EXPECT_TRUE(waitUntil([&] { return this->side->isDirectlyAbove(second, first); }));
}

// What only the desktop has: a window manager that never lets a window stand where it asked.
using DesktopWindowManagerHintsTest = ContractTest<DesktopWindowManager>;

TEST_F(DesktopWindowManagerHintsTest, AWindowTheWindowManagerKeepsOffItsFrameIsPlacedPastIt)
{
    QWindow window;
    window.setTitle(QStringLiteral("stage"));
    window.setFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    const QRect frame(0, 0, 320, 200);
    window.setGeometry(frame);
    side->subject().holdPlacement(window, frame);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }));
    const auto id = xcb_window_t(window.winId());
    testing::TestXClient& client = side->client();

    // As weston does with every window it manages: it ends 32 px in, whatever it asks for.
    const QPoint margin(32, 32);
    const bool bypassed = waitUntil([&] {
        if (window.flags().testFlag(Qt::BypassWindowManagerHint))
            return true;
        if (client.isMapped(id) && client.rootGeometry(id).topLeft() != margin)
            client.moveWindow(id, QRect(margin, window.size()));
        return false;
    });
    ASSERT_TRUE(bypassed) << "the window stays in the window manager's hands at "
                          << ::testing::PrintToString(client.rootGeometry(id));
    EXPECT_TRUE(waitUntil([&] {
        return window.isVisible() && client.isMapped(id) && client.rootGeometry(id) == frame;
    })) << "placed past the window manager, the window is at "
        << ::testing::PrintToString(client.rootGeometry(id));
}

// A window manager that restacks windows on request manages none of those past it: the program
// stacks them itself.
TEST_F(DesktopWindowManagerHintsTest, WindowsPastTheWindowManagerAreRestackedAllTheSame)
{
    side->client().announceWindowManager({"_NET_WM_STATE", "_NET_RESTACK_WINDOW"});
    QWindow first;
    first.setTitle(QStringLiteral("first"));
    QWindow second;
    second.setTitle(QStringLiteral("second"));
    for (QWindow* window : {&second, &first}) {
        window->setFlag(Qt::BypassWindowManagerHint, true);
        window->resize(40, 40);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->isExposed(); }));
    }
    side->subject().restack(second, first, WindowStackOrder::above);
    EXPECT_TRUE(waitUntil([&] { return side->isDirectlyAbove(second, first); }));
}

} // namespace
} // namespace plumora
