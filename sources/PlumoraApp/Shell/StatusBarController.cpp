#include "PlumoraApp/Shell/StatusBarController.h"

#include "PlumoraApp/Shell/AppServices.h"
#include "PlumoraApp/Shell/ApplicationActivation.h"
#include "PlumoraApp/Shell/MenuPanelParts.h"
#include "PlumoraApp/Shell/MenuPanelWindow.h"
#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraApp/Shell/TrayIconArt.h"
#include "PlumoraApp/ShellHosts/BrowserWorkspaceEntry.h"
#include "PlumoraApp/ShellHosts/CompanionPlacementToggle.h"
#include "PlumoraApp/ShellHosts/CompanionSwitcherMenu.h"
#include "PlumoraApp/ShellHosts/MenuPanelModel.h"
#include "PlumoraApp/ShellHosts/MenuSurfaceHostConnection.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraPlatformKit/WindowManager/OtherProgramsDialogFocus.h"

#include <QMenu>
#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {
const QEasingCurve& fadeInCurve()
{
    static const QEasingCurve curve = ClockAnimation::cubicBezier({0.2, 0.9}, {0.3, 1.0});
    return curve;
}
const QEasingCurve& fadeOutCurve()
{
    static const QEasingCurve curve = ClockAnimation::cubicBezier({0.4, 0.0}, {0.7, 0.2});
    return curve;
}
} // namespace

const Duration StatusBarController::transitionDuration = springSettlingDuration(0.38, 0.08);
const Duration StatusBarController::dismissDuration = springSettlingDuration(0.28, 0);

StatusBarController::StatusBarController(const Parts& parts, QObject* parent)
    : QObject(parent), m_engine(parts.engine), m_overlay(parts.overlay), m_clock(parts.services.clock),
      m_screens(*parts.services.platform.screens), m_windowManager(*parts.services.platform.windowManager),
      m_pointer(*parts.services.platform.pointer), m_model(parts.model.model), m_menuPanel(parts.panel),
      m_otherProgramsDialog(std::make_unique<OtherProgramsDialogFocus>()),
      m_contextMenu(std::make_unique<QMenu>()), m_placementToggle(parts.model.placement),
      m_companionSwitcher(parts.model.companions), m_browserWorkspace(parts.model.browserWorkspace),
      m_trayIcon(std::make_unique<QSystemTrayIcon>(fablewispTrayIcon(false))),
      m_frame({.clock = parts.services.clock,
               .defaults = parts.services.userDefaults,
               .screens = m_screens,
               .trayIcon = *m_trayIcon,
               .panel = m_menuPanel,
               .windowManager = m_windowManager}),
      m_fade(parts.services.clock), m_sizeUpdate(this, [this] { applyScheduledSize(); }),
      m_dismissal(std::make_unique<MenuPanelDismissal>(
          MenuPanelDismissalParts{.clock = parts.services.clock,
                                  .pointer = m_pointer,
                                  .panel = *this,
                                  .activation = parts.activation,
                                  .keys = *parts.services.platform.modifierKeys,
                                  .ownWindows = parts.model.ownWindows}))
{
    m_placementAction = m_contextMenu->addAction(QStringLiteral("Send to the Top Panel"));
    connect(m_placementAction, &QAction::triggered, this, [this] { m_placementToggle.togglePlacement(); });
    // The companions to switch to, brought up to date whenever the menu may have changed.
    m_companionMenu = m_contextMenu->addMenu(QStringLiteral("Companion"));
    m_companionMenu->menuAction()->setVisible(false);
    // Developer mode: opens the companion selector island over the desktop.
    m_companionSelectorAction = m_contextMenu->addAction(QStringLiteral("Companion Selector…"));
    m_companionSelectorAction->setVisible(false);
    connect(m_companionSelectorAction, &QAction::triggered, this,
            [this] { m_companionSwitcher.presentCompanionSelector(); });
    // Developer mode: shows the browser workspace window, which otherwise opens only for a run.
    m_browserWorkspaceAction = m_contextMenu->addAction(QStringLiteral("Browser Workspace…"));
    m_browserWorkspaceAction->setVisible(false);
    connect(m_browserWorkspaceAction, &QAction::triggered, this,
            [this] { m_browserWorkspace.showBrowserWorkspace(); });
    // The entry names the move the companion would make now. The menu is kept built: a tray
    // that shows it over D-Bus lays it out before entries added while it opens arrive, so it is
    // filled in whenever its parts are set, whenever the person reaches for the icon and after
    // each showing, not only as it opens.
    const auto refreshEntries = [this] {
        refreshPlacementAction();
        refreshCompanionMenu();
    };
    connect(m_contextMenu.get(), &QMenu::aboutToShow, this, refreshEntries);
    // Queued: a click on an entry hides the menus before it triggers that entry, and updating
    // the Companion submenu at once could delete the entry the person chose.
    connect(m_contextMenu.get(), &QMenu::aboutToHide, this, refreshEntries, Qt::QueuedConnection);
    // Off until the updater says a user check is possible.
    m_checkForUpdates = m_contextMenu->addAction(QStringLiteral("Check for Updates…"));
    m_checkForUpdates->setEnabled(false);
    connect(m_checkForUpdates, &QAction::triggered, this, &StatusBarController::checkForUpdatesRequested);
    QAction* quit = m_contextMenu->addAction(QStringLiteral("Quit Fablewisp"));
    connect(quit, &QAction::triggered, this, &StatusBarController::quitRequested);

    m_trayIcon->setToolTip(QStringLiteral("Fablewisp"));
    m_trayIcon->setContextMenu(m_contextMenu.get());
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, refreshEntries);
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, &StatusBarController::handleActivation);

    m_menuPanel.resize(fallbackMenuSize().toSize());
    connect(m_otherProgramsDialog.get(), &OtherProgramsDialogFocus::activeChanged, this,
            [this](bool active) { m_menuPanel.setFlag(Qt::WindowStaysOnTopHint, !active); });
    m_menuPanel.setFlag(Qt::WindowStaysOnTopHint, !m_otherProgramsDialog->isActive());
    connect(&m_screens, &ScreenProvider::screensChanged, this, &StatusBarController::reposition);

    // Shown even without a tray: on X11 the icon docks as soon as a tray appears.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qCWarning(lcShell) << "no system tray is available; the tray icon will appear once one starts";
    m_trayIcon->show();

    followModel();
    refreshPlacementAction();
    refreshCompanionMenu();
    m_browserWorkspaceAction->setVisible(m_browserWorkspace.browserWorkspaceEntryOffered());
}

void StatusBarController::setCheckForUpdatesEnabled(bool enabled)
{
    m_checkForUpdates->setEnabled(enabled);
}

StatusBarController::~StatusBarController()
{
    // First: what hiding the panel below makes the surface report reaches no half-gone host.
    m_surfaceHosting.reset();
    m_fade.stop();
    m_frame.stopMovingBack();
    m_dismissal->setWatching(false);
    m_transitionState = MenuTransitionState::idle;
    m_menuPanel.setOpacity(1);
    m_menuPanel.hide();
    m_trayIcon->hide();
}

void StatusBarController::followModel()
{
    m_surfaceHosting = std::make_unique<MenuSurfaceHostConnection>(
        MenuSurfaceHostConnection::Parts{.model = m_model, .host = *this});
    connect(&m_model, &MenuPanelModel::menuRouteChanged, this, [this] {
        m_pendingMenuSize.reset();
        syncMenuSize(std::nullopt);
        // Signing in or out changes what the tray's menu offers; it must be current before
        // the menu next opens.
        refreshPlacementAction();
        refreshCompanionMenu();
        m_dismissal->panelHoldMayHaveEnded();
    });
    connect(&m_model, &MenuPanelModel::onboardingPresentationChanged, this, [this] {
        if (isMenuPanelVisible())
            reposition();
    });
    connect(&m_model, &MenuPanelModel::queuedReminderChanged, this, &StatusBarController::refreshTrayIcon);
    refreshTrayIcon();
}

void StatusBarController::refreshTrayIcon()
{
    const bool sleeping = m_model.hasQueuedReminder();
    if (sleeping == m_showsReminderBadge)
        return;
    m_showsReminderBadge = sleeping;
    m_trayIcon->setIcon(fablewispTrayIcon(sleeping));
}

void StatusBarController::handleActivation(QSystemTrayIcon::ActivationReason reason)
{
    // The right button opens the context menu, which the tray shows by itself.
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        // A tray over D-Bus says only that its icon was clicked.
        if (!m_trayIcon->geometry().isValid())
            m_frame.noteTrayClick(m_pointer.location());
        toggleMenuPanel();
        break;
    case QSystemTrayIcon::DoubleClick:
        resetMenuPanelToDefault();
        break;
    default:
        break;
    }
}

bool StatusBarController::isMenuPanelVisible() const
{
    return m_menuPanel.isVisible();
}

void StatusBarController::setMenuPresented(bool presented)
{
    m_model.setMenuPresented(presented);
}

void StatusBarController::bringPanelForward()
{
    // Never over another program's dialog the person is typing into (a keyring's password
    // prompt): read afresh, since the news that it took the focus may still wait in the queue.
    m_otherProgramsDialog->refresh();
    if (m_otherProgramsDialog->isActive())
        return;
    m_menuPanel.raise();
    m_menuPanel.requestActivate();
}

bool StatusBarController::shouldPersistGuestLoginMenu() const
{
    if (m_model.outsideSignInPending())
        return false;
    if (m_model.preAuthCompanionSelectionActive())
        return true;
    if (m_model.shouldSuppressPersistedProfileBootstrap())
        return false;
    if (m_model.isAuthenticated())
        return false;
    return !m_model.preAuthIntroPlaying();
}

bool StatusBarController::panelOrIconTakesPressAt(QPointF pointer) const
{
    const QPoint pixel(int(std::floor(pointer.x())), int(std::floor(pointer.y())));
    if (m_menuPanel.geometry().contains(pixel))
        return true;
    // The icon's own click toggles the panel; it must not close it first.
    const QRectF status = m_frame.statusButtonFrameOnScreen();
    return status.isValid() && status.contains(pointer);
}

bool StatusBarController::outsideSignInPending() const
{
    return m_model.outsideSignInPending();
}

bool StatusBarController::panelHeldOpen() const
{
    return shouldPersistGuestLoginMenu() || m_model.preAuthCompanionSelectionActive();
}

void StatusBarController::toggleMenuPanel()
{
    const bool visible = isMenuPanelVisible();
    if (visible && m_transitionState != MenuTransitionState::animatingIn) {
        if (!shouldPersistGuestLoginMenu()) {
            // During a fade-out this lets the fade finish.
            closeMenuPanel();
        } else if (m_transitionState == MenuTransitionState::animatingOut) {
            cancelCloseAnimation();
        } else {
            bringPanelForward();
        }
        return;
    }
    if (!visible || m_transitionState == MenuTransitionState::animatingOut)
        showMenuPanel();
}

void StatusBarController::showMenuPanel()
{
    if (m_model.preAuthIntroPlaying()) {
        // The intro plays on the desktop; the desktop takes the focus instead.
        m_overlay.focusOverlayForDesktopInteraction();
        return;
    }
    if (!m_model.companionFeaturesUnlocked() && !m_model.preAuthCompanionSelectionActive())
        m_model.presentRegistrationGate();
    // Built now, before its size is read: the panel's views wait for its first showing.
    m_menuPanel.prepareToShow();

    if (m_transitionState == MenuTransitionState::animatingIn)
        return;
    if (m_transitionState == MenuTransitionState::animatingOut) {
        cancelCloseAnimation();
        return;
    }

    m_frame.place(m_pendingMenuSize.value_or(fallbackMenuSize()), shouldPersistGuestLoginMenu());
    m_dismissal->setWatching(true);

    m_menuPanel.setOpacity(0);
    // Whether it may keep above the other windows is known before it maps.
    m_otherProgramsDialog->refresh();
    if (!m_menuPanel.isVisible()) {
        m_windowManager.keepOffTaskbarAndPager(m_menuPanel);
        m_menuPanel.show();
    }
    bringPanelForward();
    if (m_menuPanel.flags().testFlag(Qt::WindowTransparentForInput)) {
        qCCritical(lcShell) << "the menu panel ignored input while showing; making it take clicks";
        m_menuPanel.setFlag(Qt::WindowTransparentForInput, false);
    }

    m_transitionState = MenuTransitionState::animatingIn;
    setMenuPresented(true);
    m_fade.start(
        transitionDuration, fadeInCurve(), [this](double progress) { m_menuPanel.setOpacity(progress); },
        [this] {
            if (m_transitionState != MenuTransitionState::animatingIn)
                return;
            m_transitionState = MenuTransitionState::idle;
            applyDeferredSize();
        });
}

void StatusBarController::closeMenuPanel(std::function<void()> completion)
{
    if (completion)
        m_menuCloseCompletions.push_back(std::move(completion));

    if (shouldPersistGuestLoginMenu()) {
        // The guest's sign-in menu stays: a close shows or re-focuses it instead.
        if (m_transitionState == MenuTransitionState::animatingOut)
            cancelCloseAnimation();
        if (isMenuPanelVisible() || m_transitionState == MenuTransitionState::animatingIn) {
            if (!isMenuPanelVisible())
                showMenuPanel();
            else
                bringPanelForward();
        } else {
            showMenuPanel();
        }
        runMenuCloseCompletions();
        return;
    }

    switch (m_transitionState) {
    case MenuTransitionState::animatingIn:
        snapToHidden();
        return;
    case MenuTransitionState::animatingOut:
        return; // the completion runs when the fade-out ends
    case MenuTransitionState::idle:
        break;
    }
    if (!isMenuPanelVisible()) {
        runMenuCloseCompletions();
        return;
    }

    m_frame.settle();
    m_dismissal->setWatching(false);
    m_transitionState = MenuTransitionState::animatingOut;
    setMenuPresented(false);
    m_fade.start(
        dismissDuration, fadeOutCurve(), [this](double progress) { m_menuPanel.setOpacity(1 - progress); },
        [this] {
            if (m_transitionState != MenuTransitionState::animatingOut)
                return;
            m_menuPanel.hide();
            m_menuPanel.setOpacity(1);
            m_transitionState = MenuTransitionState::idle;
            applyDeferredSize();
            runMenuCloseCompletions();
        });
}

void StatusBarController::snapToHidden()
{
    m_fade.stop();
    m_menuPanel.setOpacity(0);
    m_menuPanel.hide();
    m_menuPanel.setOpacity(1);
    m_dismissal->setWatching(false);
    m_transitionState = MenuTransitionState::idle;
    setMenuPresented(false);
    applyDeferredSize();
    runMenuCloseCompletions();
}

void StatusBarController::cancelCloseAnimation()
{
    m_fade.stop();
    m_menuPanel.setOpacity(1);
    m_transitionState = MenuTransitionState::idle;
    setMenuPresented(true);
    m_dismissal->setWatching(true);
    applyDeferredSize();
    m_menuCloseCompletions.clear();
}

void StatusBarController::runMenuCloseCompletions()
{
    // Swapped out first: an action that closes the panel again queues into the fresh list.
    std::vector<std::function<void()>> completions;
    completions.swap(m_menuCloseCompletions);
    for (const auto& completion : completions)
        completion();
}

void StatusBarController::focusMenuPanelInteraction()
{
    if (!isMenuPanelVisible()) {
        showMenuPanel();
        return;
    }
    if (m_transitionState == MenuTransitionState::animatingOut)
        cancelCloseAnimation();
    bringPanelForward();
}

QSizeF StatusBarController::fallbackMenuSize() const
{
    const QSize size = m_model.fallbackMenuSize();
    if (size.isValid() && !size.isEmpty())
        return size;
    return MenuPanelWindow::fallbackSize;
}

void StatusBarController::reposition()
{
    m_frame.place(m_pendingMenuSize.value_or(fallbackMenuSize()), shouldPersistGuestLoginMenu());
}

void StatusBarController::syncMenuSize(std::optional<QSizeF> size)
{
    if (size)
        m_pendingMenuSize = size;
    if (m_transitionState != MenuTransitionState::idle) {
        m_deferredMenuSize = m_pendingMenuSize.value_or(fallbackMenuSize());
        return;
    }
    if (m_panelResizeScheduled)
        return;
    m_panelResizeScheduled = true;
    m_sizeUpdate.request();
}

void StatusBarController::applyScheduledSize()
{
    m_panelResizeScheduled = false;
    const QSizeF target = m_pendingMenuSize.value_or(fallbackMenuSize());
    if (m_transitionState != MenuTransitionState::idle) {
        m_deferredMenuSize = target;
        return;
    }
    m_pendingMenuSize.reset();
    const QSize current = m_menuPanel.size();
    const double change =
        std::max(std::abs(current.width() - target.width()), std::abs(current.height() - target.height()));
    if (change > sizeChangeThreshold)
        m_frame.place(target, shouldPersistGuestLoginMenu());
}

void StatusBarController::applyDeferredSize()
{
    if (!m_deferredMenuSize)
        return;
    const QSizeF size = *m_deferredMenuSize;
    m_deferredMenuSize.reset();
    m_frame.place(size, shouldPersistGuestLoginMenu());
}

void StatusBarController::resetMenuPanelToDefault()
{
    if (m_transitionState == MenuTransitionState::animatingOut)
        cancelCloseAnimation();
    m_frame.forgetCustomPlace();
    m_pendingMenuSize.reset();
    m_model.suspendNotchPresenceIfNeeded();
    if (!m_frame.anchoredTopLeft(m_menuPanel.size()))
        return;
    if (!isMenuPanelVisible())
        showMenuPanel();
    else
        m_frame.moveBackToDefault();
}

void StatusBarController::beginMenuPanelDrag(QPointF pointer)
{
    if (m_transitionState != MenuTransitionState::idle) {
        // A drag ends a running fade: the panel is grabbed at full opacity.
        m_fade.stop();
        m_menuPanel.setOpacity(1);
        m_transitionState = MenuTransitionState::idle;
        setMenuPresented(true);
    }
    m_frame.beginDrag(pointer);
}

void StatusBarController::updateMenuPanelDrag(QPointF pointer)
{
    if (!m_frame.isDragging())
        beginMenuPanelDrag(pointer);
    else
        m_frame.dragTo(pointer);
}

void StatusBarController::endMenuPanelDrag(QPointF pointer)
{
    updateMenuPanelDrag(pointer);
    m_frame.settle();
}

std::optional<QRectF> StatusBarController::automationDragMenuPanelToDistinctPosition()
{
    if (!isMenuPanelVisible())
        return std::nullopt;
    const auto drag = m_frame.distinctDrag();
    if (!drag)
        return std::nullopt;
    beginMenuPanelDrag(drag->first);
    updateMenuPanelDrag(drag->second);
    updateMenuPanelDrag(drag->second);
    m_frame.settle();
    return QRectF(m_menuPanel.geometry());
}

} // namespace plumora

namespace plumora {

void StatusBarController::refreshPlacementAction()
{
    const bool inNotch = m_placementToggle.companionPlacedInNotch();
    const bool available = m_placementToggle.placementToggleAvailable();
    // Greyed without a word would look broken; a desktop without a top panel is the usual cause.
    const std::optional<ScreenInfo> screen = m_screens.mainScreen();
    const bool noTopPanel = !inNotch && !available && screen && screen->reservedEdges.top <= 0;
    const QString why = QStringLiteral("This desktop has no top panel to sit on");
    m_placementAction->setText(inNotch      ? QStringLiteral("Bring Down to the Desktop")
                               : noTopPanel ? QStringLiteral("Send to the Top Panel (no top panel here)")
                                            : QStringLiteral("Send to the Top Panel"));
    m_placementAction->setToolTip(noTopPanel ? why : QString());
    m_placementAction->setEnabled(available);
}

void StatusBarController::refreshCompanionMenu()
{
    const std::vector<CompanionSwitcherMenu::Choice> choices = m_companionSwitcher.companionChoices();
    m_companionMenu->menuAction()->setVisible(!choices.empty());
    const bool available = m_companionSwitcher.companionSwitchAvailable();
    m_companionSelectorAction->setVisible(m_companionSwitcher.companionSelectorEntryOffered());
    // Updated in place, and untouched when nothing changed: a tray showing the menu over D-Bus
    // has laid it out before any change made as it opens arrives, and every new entry sends it
    // a new layout.
    QList<QAction*> actions = m_companionMenu->actions();
    while (actions.size() > qsizetype(choices.size()))
        delete actions.takeLast();
    for (std::size_t index = 0; index < choices.size(); ++index) {
        const CompanionSwitcherMenu::Choice& choice = choices[index];
        QAction* action = index < std::size_t(actions.size()) ? actions[qsizetype(index)] : nullptr;
        if (!action) {
            action = m_companionMenu->addAction(choice.displayName);
            action->setCheckable(true);
            connect(action, &QAction::triggered, this,
                    [this, action] { m_companionSwitcher.chooseCompanion(action->data().toString()); });
        }
        action->setData(choice.companionID);
        action->setText(choice.displayName);
        action->setChecked(choice.active);
        action->setEnabled(available);
    }
}

} // namespace plumora
