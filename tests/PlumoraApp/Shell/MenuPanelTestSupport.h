#pragma once

#include "ShellHarness.h"
#include "TestSupport/CountingOverlayHost.h"

#include "PlumoraApp/Shell/ApplicationActivation.h"
#include "PlumoraApp/Shell/MenuPanelWindow.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraPlatformKit/Input/SimModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include <memory>

namespace plumora::testing {

// Whether the application has the focus, as the test says.
class ScriptedActivation final : public ApplicationActivation
{
    Q_OBJECT

public:
    bool isActive() const override { return m_active; }
    void set(bool active)
    {
        m_active = active;
        Q_EMIT activeChanged(active);
    }

private:
    bool m_active = true;
};

// The status item and its panel on the Sim desktop: a 1440 × 900 primary screen under a
// 24-pixel top panel and a 1920 × 1080 screen to its left, 200 higher.
class MenuPanelTest : public ShellTest
{
protected:
    MenuPanelTest()
    {
        ScreenInfo primary = SimScreenProvider::makeScreen(QStringLiteral("eDP-1"), QRectF(0, 0, 1440, 900),
                                                           EdgeInsets{.top = 24});
        primary.isMain = true;
        sim.screens->setScreens({primary, SimScreenProvider::makeScreen(QStringLiteral("HDMI-1"),
                                                                        QRectF(-1920, -200, 1920, 1080))});
    }

    StatusBarController& controller()
    {
        if (!m_controller) {
            m_panel = std::make_unique<MenuPanelWindow>(MenuPanelWindow::Parts{
                .engine = engine, .view = MenuPanelParts{}, .clock = clock, .attention = panelAttention});
            m_controller = std::make_unique<StatusBarController>(StatusBarController::Parts{
                .engine = engine,
                .services = AppServices{clock, random, paths, *userDefaults, platformServices, configuration},
                .overlay = overlayRelay,
                .panel = *m_panel,
                .model = {.model = menuModel,
                          .placement = placementToggle,
                          .companions = companionSwitcher,
                          .browserWorkspace = browserWorkspaceEntry,
                          .ownWindows = ownWindows},
                .activation = activation});
        }
        return *m_controller;
    }
    MenuPanelWindow& panel() { return controller().menuPanel(); }
    // The next launch, on the same user defaults, with a new panel.
    void relaunch()
    {
        m_controller.reset();
        m_panel.reset();
    }

    // A click on a tray icon that does not report its frame, with the pointer at `pointer`.
    void clickTrayAt(QPointF pointer)
    {
        sim.pointer->moveTo(pointer);
        Q_EMIT controller().trayIcon().activated(QSystemTrayIcon::Trigger);
    }
    void pressPointerOnDesktopAt(QPointF pointer, quint64 timestamp = 0)
    {
        sim.pointer->moveTo(pointer);
        sim.modifierKeys->pressNonModifier(NonModifierInput::pointerButton, timestamp);
        QCoreApplication::processEvents();
    }
    void finishAnimations() { clock.advance(seconds(2)); }
    void showSettled()
    {
        controller().showMenuPanel();
        finishAnimations();
    }

    QQmlEngine engine;
    ScriptedActivation activation;
    // No overlay has joined unless a test joins one.
    OverlayHostRelay overlayRelay;
    // This program's other windows, where a test lays them out.
    ScriptedWindowPresses ownWindows;

private:
    // Declared before the controller, which hides it as it goes.
    std::unique_ptr<MenuPanelWindow> m_panel;
    std::unique_ptr<StatusBarController> m_controller;
};

} // namespace plumora::testing
