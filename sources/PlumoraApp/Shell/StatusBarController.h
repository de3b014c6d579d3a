#pragma once

#include "PlumoraApp/Shell/ClockAnimation.h"
#include "PlumoraApp/Shell/MenuPanelDismissal.h"
#include "PlumoraApp/Shell/MenuPanelFrame.h"
#include "PlumoraApp/ShellHosts/MenuPanelHost.h"
#include "PlumoraApp/ShellHosts/MenuSurfaceHost.h"
#include "PlumoraAppSupport/CoalescedCall.h"

#include <QObject>
#include <QRect>
#include <QSizeF>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QQmlEngine;

namespace plumora {

class ApplicationActivation;
class CompanionPlacementToggle;
class CompanionSwitcherMenu;
class BrowserWorkspaceEntry;
class MenuPanelModel;
struct MenuPanelParts;
class MenuPanelWindow;
class MenuSurfaceHostConnection;
class OtherProgramsDialogFocus;
class ModifierKeyMonitor;
class OverlayHost;
class PointerSource;
class ProgramWindowPresses;
class ScreenProvider;
class UserDefaults;
class WindowManagerHints;
struct AppServices;

// The model's parts the tray reaches. They outlive the controller.
struct StatusBarModelParts
{
    // The panel's tabs and its open and close bookkeeping; its menu surface gets the controller
    // as its host for the controller's lifetime.
    MenuPanelModel& model;
    // The tray menu's entry that sends the companion to the top panel and back.
    CompanionPlacementToggle& placement;
    // The companions the tray's menu offers.
    CompanionSwitcherMenu& companions;
    // The developer's entry that shows the browser workspace window.
    BrowserWorkspaceEntry& browserWorkspace;
    // This program's other windows, whose presses do not close the panel (MenuPanelDismissal).
    const ProgramWindowPresses& ownWindows;
};

// The application's presence in the system tray: the icon, its context menu, and the panel that
// a click on the icon opens and closes with a fade, where the user last dragged it or under the
// icon. The panel closes on Escape, on a click elsewhere and when the user turns to another
// program, except while the model needs it to stay.
class StatusBarController : public QObject,
                            public MenuPanelHost,
                            public MenuSurfaceHost,
                            private MenuPanelDismissalTarget
{
    Q_OBJECT

public:
    enum class MenuTransitionState { idle, animatingIn, animatingOut };
    Q_ENUM(MenuTransitionState)

    // Timing of the fades.
    static const Duration transitionDuration;
    static const Duration dismissDuration;
    // Size reports closer than this to the panel's size in both measures are ignored.
    static constexpr double sizeChangeThreshold = 0.5;

    struct Parts
    {
        QQmlEngine& engine;
        const AppServices& services;
        // Takes the focus while the intro plays on the desktop.
        OverlayHost& overlay;
        // The panel the tray drops down; its views bind to the parts it was made with.
        MenuPanelWindow& panel;
        StatusBarModelParts model;
        // Whether one of the program's windows has the focus: the panel closes when it goes.
        ApplicationActivation& activation;
    };

    explicit StatusBarController(const Parts& parts, QObject* parent = nullptr);
    ~StatusBarController() override;

    // Closes the panel on Escape, a click elsewhere or a turn to another program.
    MenuPanelDismissal& dismissal() { return *m_dismissal; }
    // Brings the placement entry's text up to date with where the companion sits. Called whenever that
    // may have changed: a tray that shows the menu over D-Bus sizes it from the text it holds
    // before it says the menu opens, and clips a longer text set then.
    void refreshPlacementAction();

    QSystemTrayIcon& trayIcon() const { return *m_trayIcon; }
    QMenu& contextMenu() const { return *m_contextMenu; }
    // The tray menu's "Check for Updates…" follows the updater's `canCheckForUpdates`.
    void setCheckForUpdatesEnabled(bool enabled);
    MenuPanelWindow& menuPanel() const { return m_menuPanel; }

    // MenuPanelHost
    void showMenuPanel() override;
    void closeMenuPanel(std::function<void()> completion = {}) override;
    void focusMenuPanelInteraction() override;
    void resetMenuPanelToDefault() override;
    bool shouldPersistGuestLoginMenu() const override;

    // MenuSurfaceHost: what the menu surface reports, mapped onto the panel.
    void menuPreferredSizeChanged(QSizeF size) override { syncMenuSize(size); }
    // Only a change counts: the surface repeats its state each time it appears, and lifting a
    // suppression that was never set would close a panel that opened without the focus.
    void menuSystemModalPresentationChanged(bool presented) override
    {
        if (presented != m_dismissal->surfaceSuppressesDismissal())
            m_dismissal->setAutomaticDismissalSuppressed(presented);
    }
    void menuDragBegan(QPointF pointer) override { beginMenuPanelDrag(pointer); }
    void menuDragChanged(QPointF pointer) override { updateMenuPanelDrag(pointer); }
    void menuDragEnded(QPointF pointer) override { endMenuPanelDrag(pointer); }
    void menuResetRequested() override { resetMenuPanelToDefault(); }
    void restoreMenuAfterSystemPicker() override { focusMenuPanelInteraction(); }

    bool isMenuPanelVisible() const;
    void toggleMenuPanel();
    // Stops a running fade-out and keeps the panel open; the queued close actions are dropped.
    void cancelCloseAnimation();
    MenuTransitionState transitionState() const { return m_transitionState; }
    // Where the panel stands and the user's place for it.
    const MenuPanelFrame& frame() const { return m_frame; }

    // What the menu surface reports. Pointer locations are global, y down.
    void syncMenuSize(std::optional<QSizeF> size);
    void beginMenuPanelDrag(QPointF pointer);
    void updateMenuPanelDrag(QPointF pointer);
    void endMenuPanelDrag(QPointF pointer);
    // Drags the open panel by its header, as a pointer would, to a place clearly apart from
    // where it stands and inside its screen's visible frame (up to 160 across and 120 down or
    // up), and remembers that place. Answers the panel's new frame; none when the panel is
    // hidden or has less than 24 of room either way (it is then left where it is).
    std::optional<QRectF> automationDragMenuPanelToDistinctPosition();

Q_SIGNALS:
    // "Quit Fablewisp" was chosen.
    void quitRequested();
    // "Check for Updates…" was chosen.
    void checkForUpdatesRequested();

private:
    // MenuPanelDismissalTarget
    bool dismissablePanelShown() const override { return isMenuPanelVisible(); }
    bool panelOrIconTakesPressAt(QPointF pointer) const override;
    bool outsideSignInPending() const override;
    bool panelHeldOpen() const override;
    void dismissPanel() override { closeMenuPanel(); }

    void refreshCompanionMenu();
    void handleActivation(QSystemTrayIcon::ActivationReason reason);
    QSizeF fallbackMenuSize() const;
    void reposition();
    void applyDeferredSize();
    void applyScheduledSize();
    void snapToHidden();
    void runMenuCloseCompletions();
    void bringPanelForward();
    void setMenuPresented(bool presented);
    void refreshTrayIcon();
    // Hosts the model's menu surface and follows its route, onboarding and reminder badge.
    void followModel();

    QQmlEngine& m_engine;
    OverlayHost& m_overlay;
    Clock& m_clock;
    const ScreenProvider& m_screens;
    const WindowManagerHints& m_windowManager;
    const PointerSource& m_pointer;
    MenuPanelModel& m_model;

    MenuPanelWindow& m_menuPanel;
    // The panel stays above other windows, but not above another program's dialog that has
    // the focus (a wallet's password prompt): it goes back to the others' layer meanwhile.
    std::unique_ptr<OtherProgramsDialogFocus> m_otherProgramsDialog;
    std::unique_ptr<QMenu> m_contextMenu; // a widget: it cannot have a QObject parent
    QAction* m_checkForUpdates = nullptr; // owned by the menu
    QAction* m_placementAction = nullptr; // owned by the menu
    CompanionPlacementToggle& m_placementToggle;
    QMenu* m_companionMenu = nullptr;             // owned by the context menu
    QAction* m_companionSelectorAction = nullptr; // owned by the context menu
    CompanionSwitcherMenu& m_companionSwitcher;
    BrowserWorkspaceEntry& m_browserWorkspace;
    QAction* m_browserWorkspaceAction = nullptr; // owned by the context menu
    std::unique_ptr<QSystemTrayIcon> m_trayIcon; // goes first: it refers to the menu
    MenuPanelFrame m_frame;                      // asks the icon and moves the panel

    MenuTransitionState m_transitionState = MenuTransitionState::idle;
    ClockAnimation m_fade;
    std::vector<std::function<void()>> m_menuCloseCompletions;

    std::optional<QSizeF> m_pendingMenuSize;
    std::optional<QSizeF> m_deferredMenuSize;
    bool m_panelResizeScheduled = false;
    CoalescedCall m_sizeUpdate;

    bool m_showsReminderBadge = false;
    // The model's surface reports reach this panel while it lives.
    std::unique_ptr<MenuSurfaceHostConnection> m_surfaceHosting;
    // Last: it asks the panel back until it goes.
    std::unique_ptr<MenuPanelDismissal> m_dismissal;
};

} // namespace plumora
