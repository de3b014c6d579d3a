#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/OverlayWindowController.h"
#include "PlumoraApp/ShellHosts/OverlayInput.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqml.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace plumora::testing {
namespace {

// Inside the fixture's button (window coordinates), and on its non-interactive decoration.
const QPoint kOnButton(330, 230);
const QPoint kOnDecoration(30, 30);
const QPoint kOnNothing(200, 150);

class OverlayWindowControllerTest : public ::testing::Test
{
protected:
    OverlayWindowController& overlay()
    {
        if (!m_overlay) {
            m_overlay = std::make_unique<OverlayWindowController>(
                OverlayWindowController::Parts{.engine = engine,
                                               .clock = clock,
                                               .windowManager = windowManager,
                                               .frame = QRect(0, 0, 400, 300),
                                               .root = fixtureUrl("qml/Shell/OverlaySurfaces.qml")});
            EXPECT_TRUE(m_overlay->window().isRootLoaded());
        }
        return *m_overlay;
    }
    QQuickItem& item(const char* name)
    {
        auto* root = overlay().window().rootObject();
        auto* found =
            root->objectName() == name ? root : root->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!found)
            throw std::runtime_error(std::string("no item ") + name);
        return *found;
    }
    bool takesClickAt(QPoint point) { return windowManager.takesClickAt(overlay().window(), point); }

    VirtualClock clock;
    QQmlEngine engine;
    SimWindowManagerHints windowManager;

private:
    std::unique_ptr<OverlayWindowController> m_overlay;
};

TEST_F(OverlayWindowControllerTest, OnlyTheInteractiveSurfacesTakeClicksAtFirst)
{
    overlay();
    EXPECT_TRUE(overlay().isHitPassthroughEnabled());
    EXPECT_EQ(windowManager.inputRegion(overlay().window()), QRegion(300, 200, 80, 60));
    EXPECT_TRUE(takesClickAt(kOnButton));
    EXPECT_FALSE(takesClickAt(kOnDecoration)) << "drawn, but not interactive";
    EXPECT_FALSE(takesClickAt(kOnNothing));
}

struct SurfaceChange
{
    const char* name;
    std::function<void(QQuickItem& button, QQuickItem& group)> change;
    bool buttonTakesClicks;
};

class SurfaceChanges : public OverlayWindowControllerTest, public ::testing::WithParamInterface<SurfaceChange>
{
};

TEST_P(SurfaceChanges, DecideWhetherTheSurfaceStillTakesClicks)
{
    overlay();
    ASSERT_TRUE(takesClickAt(kOnButton));
    GetParam().change(item("button"), item("group"));
    EXPECT_EQ(takesClickAt(kOnButton), GetParam().buttonTakesClicks);
    EXPECT_FALSE(takesClickAt(kOnNothing));
}

INSTANTIATE_TEST_SUITE_P(
    OverlayInput, SurfaceChanges,
    ::testing::Values(
        SurfaceChange{"hidden", [](QQuickItem& button, QQuickItem&) { button.setVisible(false); }, false},
        SurfaceChange{"disabled", [](QQuickItem& button, QQuickItem&) { button.setEnabled(false); }, false},
        SurfaceChange{"ancestorHidden", [](QQuickItem&, QQuickItem& group) { group.setVisible(false); },
                      false},
        SurfaceChange{"ancestorDisabled", [](QQuickItem&, QQuickItem& group) { group.setEnabled(false); },
                      false},
        SurfaceChange{"noLongerInteractive",
                      [](QQuickItem& button, QQuickItem&) {
                          qmlAttachedPropertiesObject<OverlayInput>(&button)->setProperty("interactive",
                                                                                          false);
                      },
                      false},
        SurfaceChange{"destroyed", [](QQuickItem& button, QQuickItem&) { delete &button; }, false},
        SurfaceChange{"shownAgain",
                      [](QQuickItem& button, QQuickItem&) {
                          button.setVisible(false);
                          button.setVisible(true);
                      },
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlayWindowControllerTest, FollowsASurfaceThatMoves)
{
    overlay();
    item("button").setX(-200);
    EXPECT_TRUE(takesClickAt(QPoint(100, 230))) << "moved by itself: it says so at once";
    EXPECT_FALSE(takesClickAt(kOnButton));
}

TEST_F(OverlayWindowControllerTest, FollowsASurfaceWhoseAncestorMoves)
{
    overlay().orderFront();
    ASSERT_TRUE(waitUntil([&] { return overlay().window().isExposed(); }));
    // The group does not announce its move to the surface; the next frame notices it.
    item("group").setPosition(QPointF(0, 0));
    EXPECT_TRUE(waitUntil([&] { return takesClickAt(QPoint(50, 50)); }));
    EXPECT_FALSE(takesClickAt(kOnButton));
}

TEST_F(OverlayWindowControllerTest, WithoutPassthroughTheWholeWindowTakesClicks)
{
    overlay().setHitPassthroughEnabled(false);
    EXPECT_EQ(windowManager.inputRegion(overlay().window()), std::nullopt);
    EXPECT_TRUE(takesClickAt(kOnNothing));
    EXPECT_TRUE(takesClickAt(kOnDecoration));

    overlay().setHitPassthroughEnabled(true);
    EXPECT_FALSE(takesClickAt(kOnNothing));
    EXPECT_TRUE(takesClickAt(kOnButton));
}

TEST_F(OverlayWindowControllerTest, IsHintedBeforeEachShowAndNeverTakesTheFocusByItself)
{
    overlay().orderFront();
    overlay().orderOut();
    overlay().orderFront();
    ASSERT_EQ(windowManager.hinted.size(), 2u);
    ASSERT_EQ(windowManager.onAllWorkspaces.size(), 2u);
    for (const auto& hinted : windowManager.onAllWorkspaces)
        EXPECT_FALSE(hinted.wasVisible);
    EXPECT_TRUE(overlay().window().flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(overlay().window().flags().testFlag(Qt::WindowTransparentForInput))
        << "the input region decides, not a fixed flag";
}

// The window manager's focused window before the overlay took the keyboard: another program's.
constexpr std::uint32_t kEditorWindow = 0x2a00007;

TEST_F(OverlayWindowControllerTest, GivesTheFocusBackToTheOtherProgramsWindowItTookItFrom)
{
    windowManager.active = kEditorWindow;
    overlay().makeKeyAndOrderFront();
    ASSERT_TRUE(waitUntil([&] { return overlay().window().isActive(); }));
    overlay().giveFocusBack();
    ASSERT_EQ(windowManager.activations.size(), 1u);
    EXPECT_EQ(windowManager.activations.front().window, kEditorWindow);
    // Once only: the window it was taken from is forgotten.
    overlay().giveFocusBack();
    EXPECT_EQ(windowManager.activations.size(), 1u);
}

TEST_F(OverlayWindowControllerTest, GivesNothingBackWhenItTookTheFocusFromNobodyOrFromItsOwnProgram)
{
    overlay().makeKeyAndOrderFront();
    ASSERT_TRUE(waitUntil([&] { return overlay().window().isActive(); }));
    overlay().giveFocusBack();
    EXPECT_TRUE(windowManager.activations.empty()) << "no window had the focus";

    QWindow panel;
    panel.create();
    windowManager.active = std::uint32_t(panel.winId());
    overlay().orderOut();
    overlay().makeKeyAndOrderFront();
    overlay().giveFocusBack();
    EXPECT_TRUE(windowManager.activations.empty()) << "our own panel had the focus";
}

// The window manager answers a request for the focus in its own books only, or not at all, and
// the focus stays with another window meanwhile.
TEST_F(OverlayWindowControllerTest, TakesTheFocusItselfOnlyWhereTheWindowManagerNamesItActive)
{
    const struct
    {
        const char* what;
        bool namedActive;
        std::vector<QString> focusTaken;
    } cases[] = {
        {"granted in name only", true, {QStringLiteral("Fablewisp Overlay")}},
        {"refused", false, {}},
    };
    for (const auto& c : cases) {
        windowManager.focusTakenBy.clear();
        overlay().window().setTitle(QStringLiteral("Fablewisp Overlay"));
        QWindow elsewhere;
        elsewhere.show();
        overlay().makeKeyAndOrderFront();
        elsewhere.requestActivate();
        ASSERT_TRUE(waitUntil([&] { return elsewhere.isActive() && !overlay().window().isActive(); }))
            << c.what;
        windowManager.active = c.namedActive ? std::optional(std::uint32_t(overlay().window().winId()))
                                             : std::optional(std::uint32_t(elsewhere.winId()));
        clock.advance(OverlayWindowController::focusArrivalWait);
        EXPECT_EQ(windowManager.focusTakenBy, c.focusTaken) << c.what;
        // Asked once: a focus that never comes is not chased.
        clock.advance(OverlayWindowController::focusArrivalWait);
        EXPECT_EQ(windowManager.focusTakenBy, c.focusTaken) << c.what;
        overlay().orderOut();
    }
}

TEST_F(OverlayWindowControllerTest, LeavesAFocusThatArrivedAlone)
{
    windowManager.active = kEditorWindow;
    overlay().makeKeyAndOrderFront();
    ASSERT_TRUE(waitUntil([&] { return overlay().window().isActive(); }));
    clock.advance(2 * OverlayWindowController::focusArrivalWait);
    EXPECT_TRUE(windowManager.focusTakenBy.empty());
}

} // namespace
} // namespace plumora::testing
