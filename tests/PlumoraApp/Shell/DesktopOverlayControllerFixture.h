#pragma once

#include "ShellDoubles.h"

#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Shell/DesktopOverlayController.h"
#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/OverlayWindowController.h"
#include "PlumoraApp/ShellHosts/DesktopOverlayModel.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"

#include <QQmlEngine>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace plumora::testing {

// The desktop overlay's controller over a model double, three screens and the Sim window manager:
// what its tests share.

// The model's side, set up directly by each test.
class FakeOverlayModel final : public DesktopOverlayModel
{
public:
    bool overlayShouldBeVisible() const override { return shouldBeVisible; }
    bool browserAwarenessSuppressionIndicatorVisible() const override { return suppressionIndicatorVisible; }
    bool companionPlacedInNotch() const override { return inNotch; }
    std::optional<QString> desktopCurrentDisplay() const override { return currentDisplay; }
    void setDesktopCurrentDisplay(const std::optional<QString>& screenName) override
    {
        currentDisplay = screenName;
    }
    void clearDesktopCrossDisplayTransit() override { crossDisplayTransit = false; }
    QRectF overlayFrame(const ScreenInfo& screen) const override
    {
        return frameFor ? frameFor(screen) : screen.visibleFrame;
    }
    void tearDownNookHover() override { ++nookHoverTearDowns; }
    void refreshWalkablePlatforms() override { ++dockRefreshes; }
    DesktopOverlayInteractionState overlayInteractionState() const override { return interaction; }
    RenderClock* dragRenderClock() const override { return nullptr; }

    bool shouldBeVisible = true;
    bool suppressionIndicatorVisible = false;
    bool inNotch = false;
    std::optional<QString> currentDisplay;
    bool crossDisplayTransit = false;
    std::function<QRectF(const ScreenInfo&)> frameFor;
    int nookHoverTearDowns = 0;
    int dockRefreshes = 0;
    DesktopOverlayInteractionState interaction;
};

inline ScreenInfo overlayTestScreen(const char* name, QRectF frame, bool isMain, bool isBuiltIn)
{
    ScreenInfo info = SimScreenProvider::makeScreen(QString::fromLatin1(name), frame, EdgeInsets{.top = 24});
    info.isMain = isMain;
    info.isBuiltIn = isBuiltIn;
    return info;
}

// A laptop (built in, left) beside a larger monitor that is the primary screen.
inline const ScreenInfo kLaptop = overlayTestScreen("eDP-1", QRectF(-1440, 0, 1440, 900), false, true);
inline const ScreenInfo kMonitor = overlayTestScreen("DP-1", QRectF(0, 0, 2560, 1440), true, false);
inline const ScreenInfo kSideMonitor = overlayTestScreen("HDMI-1", QRectF(2560, 0, 1920, 1080), false, false);

class DesktopOverlayControllerTest : public ::testing::Test
{
protected:
    DesktopOverlayControllerTest()
    {
        screens.setScreens({kLaptop, kMonitor, kSideMonitor});
        // The app's engine finds the feature modules' views there (the overlay root imports the
        // stage's).
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    DesktopOverlayController& controller()
    {
        if (!m_controller) {
            m_controller = std::make_unique<DesktopOverlayController>(
                DesktopOverlayController::Parts{.clock = clock,
                                                .engine = engine,
                                                .screens = screens,
                                                .windowManager = windowManager,
                                                .menuPanel = menuPanel,
                                                .overlay = overlayParts,
                                                .model = model,
                                                .status = status,
                                                .pointer = pointer,
                                                .windows = windows,
                                                .chatNook = chatNook,
                                                .rootState = rootState});
        }
        return *m_controller;
    }
    // Null until the first rebuild that finds a screen.
    DesktopOverlayWindow* overlayWindow()
    {
        OverlayWindowController* made = controller().overlayController();
        return made ? &made->window() : nullptr;
    }
    DesktopOverlayWindow& overlay() { return *overlayWindow(); }
    bool overlayShown() { return overlayWindow() && overlayWindow()->isVisible(); }
    // Whether a click on an empty part of the overlay reaches the windows below.
    bool emptyPartsLetClicksThrough() { return !windowManager.takesClickAt(overlay(), QPoint(5, 5)); }

    VirtualClock clock;
    QQmlEngine engine;
    SimScreenProvider screens;
    SimWindowManagerHints windowManager;
    SimWindowListSource windows;
    SimPointerSource pointer;
    FakeOverlayModel model;
    AppStatusModel status{nullptr};
    // A part the overlay draws; like the model's parts, it outlives the overlay.
    OverlayRootState rootState;
    ChatNookControlsDouble chatNook;
    // The parts the controller is made with (on the first `controller()`).
    DesktopOverlayParts overlayParts;
    // The tray's panel; hidden, it leaves the overlay's level alone.
    QWindow menuPanel;

private:
    std::unique_ptr<DesktopOverlayController> m_controller;
};

} // namespace plumora::testing
