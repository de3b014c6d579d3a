#include "PlumoraApp/Shell/AppDelegate.h"

#include "PlumoraApp/Shell/DesktopOverlayController.h"
#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/GlobalHotkeys.h"
#include "PlumoraApp/Shell/IncomingLinkQueue.h"
#include "PlumoraApp/Shell/MenuPanelWindow.h"
#include "PlumoraApp/Shell/OverlayWindowController.h"
#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraApp/Shell/UnixSignalWatcher.h"
#include "PlumoraApp/Shell/WindowScreen.h"
#include "PlumoraApp/ShellHosts/ApplicationModelLifecycle.h"
#include "PlumoraApp/ShellHosts/DesktopCameraLifecycle.h"
#include "PlumoraApp/ShellHosts/DesktopInteractionLifecycle.h"
#include "PlumoraApp/ShellHosts/MenuPanelModel.h"
#include "PlumoraApp/ShellHosts/PendingChatAppends.h"
#include "PlumoraApp/ShellHosts/ScreensaverRestHandler.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraPlatformKit/Input/ModifierKeyMonitor.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraPlatformKit/Pointer/PointerSource.h"
#include "PlumoraPlatformKit/SecretStore/PendingSecretWrites.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickItem>

#include <csignal>

namespace plumora {

namespace {
// Quitting waits this long at most for pending chat writes; so does sleep, within what the
// system grants.
constexpr Duration kPendingWorkFlushLimit = seconds(5);

bool hangUpIsIgnored()
{
    struct sigaction current = {};
    return ::sigaction(SIGHUP, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

QString quitSignalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QString::number(signalNumber);
    }
}
} // namespace

AppDelegate::AppDelegate(const Parts& parts, QObject* parent)
    : QObject(parent), m_services(parts.services), m_parts(parts.model),
      m_screens(*m_services.platform.screens), m_windowManager(*m_services.platform.windowManager),
      m_menuPanel(
          std::make_unique<MenuPanelWindow>(MenuPanelWindow::Parts{.engine = m_engine,
                                                                   .view = m_parts.menuView,
                                                                   .clock = m_services.clock,
                                                                   .attention = m_parts.panelAttention})),
      m_programLeft(m_windowManager, m_services.clock),
      m_desktopOverlay(std::make_unique<DesktopOverlayController>(
          DesktopOverlayController::Parts{.clock = m_services.clock,
                                          .engine = m_engine,
                                          .screens = m_screens,
                                          .windowManager = m_windowManager,
                                          .menuPanel = *m_menuPanel,
                                          .overlay = parts.overlay,
                                          .model = m_parts.overlay,
                                          .status = m_parts.status,
                                          .pointer = *m_services.platform.pointer,
                                          .windows = *m_services.platform.windowList,
                                          .chatNook = m_parts.chatNook,
                                          .rootState = m_parts.overlayRoot})),
      m_incomingLinks(std::make_unique<IncomingLinkQueue>(
          IncomingLinkQueue::Parts{.clock = m_services.clock, .consumer = m_parts.links})),
      m_terminationFlushLimit(m_services.clock), m_sleepDelayLimit(m_services.clock)
{
    // Qt 6.4 does not look in the compiled-in modules' folder by itself; without it a module's
    // views written in QML (not its C++ types) are unknown to the shell's windows.
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

AppDelegate::~AppDelegate()
{
    removeApplicationObservers();
}

void AppDelegate::configureApplication()
{
    QApplication::setApplicationName(QStringLiteral("Fablewisp"));
    QApplication::setOrganizationName(QStringLiteral("Plumora"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Every part of the program logs under a category of its own; uncategorised debug output
    // comes from libraries, chiefly Qt's FFmpeg media backend, which writes its probing of every
    // hardware decoder there at each launch. QT_LOGGING_RULES still turns it back on.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
}

void AppDelegate::applicationDidFinishLaunching()
{
    // A closed terminal (SIGHUP) ends the program as the session's SIGTERM does: cleanly, and
    // with a line in the journal saying why, rather than without a trace. Started with nohup,
    // it keeps running.
    m_signalWatcher =
        hangUpIsIgnored()
            ? std::make_unique<UnixSignalWatcher>(std::initializer_list<int>{SIGINT, SIGTERM})
            : std::make_unique<UnixSignalWatcher>(std::initializer_list<int>{SIGINT, SIGTERM, SIGHUP});
    connect(m_signalWatcher.get(), &UnixSignalWatcher::signalReceived, this, [this](int signalNumber) {
        qCInfo(lcShell) << "received signal" << signalNumber << "- quitting";
        m_parts.diagnostics.record(
            PlumoraDiagnosticsLogLevel::info, QStringLiteral("lifecycle"),
            QStringLiteral("Quitting on a signal"),
            DiagnosticsMetadata{{QStringLiteral("signal"), quitSignalName(signalNumber)}});
        quit();
    });

    m_statusBarController = std::make_unique<StatusBarController>(
        StatusBarController::Parts{.engine = m_engine,
                                   .services = m_services,
                                   .overlay = *m_desktopOverlay,
                                   .panel = *m_menuPanel,
                                   .model = StatusBarModelParts{.model = m_parts.menu,
                                                                .placement = m_parts.placement,
                                                                .companions = m_parts.companions,
                                                                .browserWorkspace = m_parts.browserWorkspace,
                                                                .ownWindows = *this},
                                   .activation = m_activation});
    connect(m_statusBarController.get(), &StatusBarController::quitRequested, this, [this] {
        qCInfo(lcShell) << "quit chosen from the tray menu";
        quit();
    });
    connect(m_desktopOverlay.get(), &DesktopOverlayController::overlayRebuilt, m_statusBarController.get(),
            &StatusBarController::refreshPlacementAction);

    m_parts.model.bootstrap();
    // The onboarding's companion picker lives in the panel: it opens before the overlay.
    if (m_parts.model.preAuthCompanionSelectionActive())
        m_statusBarController->showMenuPanel();

    rebuildOverlay();
    if (TrayHost* trayHost = m_services.platform.trayHost.get()) {
        connect(trayHost, &TrayHost::trayHostPresentChanged, this,
                &AppDelegate::openPanelIfNothingElseReachesIt);
        openPanelIfNothingElseReachesIt();
    }

    m_globalHotkeys = std::make_unique<GlobalHotkeys>(
        GlobalHotkeys::Parts{.modifierKeys = *m_services.platform.modifierKeys,
                             .clock = m_services.clock,
                             .userDefaults = m_services.userDefaults,
                             .overlay = *m_desktopOverlay,
                             .pointer = *m_services.platform.pointer});
    m_globalHotkeys->installOptionDoubleTapChatHotkey();
    m_globalHotkeys->installRealtimeVoiceHotkey();
    installApplicationObservers();
    emit launched();
}

void AppDelegate::installApplicationObservers()
{
    removeApplicationObservers();
    m_observers.append(
        connect(&m_screens, &ScreenProvider::screensChanged, this, &AppDelegate::rebuildOverlay));
    // Qt reports every change of state (inactive, hidden, suspended): only entering and leaving
    // the active one counts, and the program is left only once the person turned to another
    // program, not while the focus passes between its own windows.
    m_applicationActive = m_activation.isActive();
    m_observers.append(
        connect(&m_activation, &ApplicationActivation::activeChanged, this, [this](bool active) {
            if (!active) {
                if (m_applicationActive)
                    m_programLeft.start();
                return;
            }
            m_programLeft.stop();
            if (m_applicationActive)
                return;
            m_applicationActive = true;
            applicationDidBecomeActive();
        }));
    m_observers.append(connect(&m_programLeft, &ProgramLeftWatch::left, this, [this] {
        if (!m_applicationActive)
            return;
        m_applicationActive = false;
        applicationDidResignActive();
    }));
    if (ScreenInactivityMonitor* inactivity = m_services.platform.screenInactivity.get())
        m_observers.append(connect(inactivity, &ScreenInactivityMonitor::inactiveChanged, this,
                                   &AppDelegate::screenInactivityChanged));
    if (ModifierKeyMonitor* keys = m_services.platform.modifierKeys.get())
        m_observers.append(connect(keys, &ModifierKeyMonitor::nonModifierInputPressed, this,
                                   [this](NonModifierInput input, quint64 timestamp) {
                                       if (input == NonModifierInput::pointerButton)
                                           pointerPressedAnywhere(timestamp);
                                   }));
    if (SleepMonitor* sleep = m_services.platform.sleep.get())
        m_observers.append(
            connect(sleep, &SleepMonitor::preparingForSleepChanged, this, &AppDelegate::sleepStateChanged));
}

void AppDelegate::pointerPressedAnywhere(quint64 timestamp)
{
    if (m_statusBarController && m_statusBarController->dismissal().reportsOwnWindowPress(timestamp))
        return;
    if (takesPressAt(m_services.platform.pointer->location()))
        return;
    m_parts.interaction.dismissDesktopActionMenu(/*preservingChatComposer=*/true);
}

bool AppDelegate::takesPressAt(QPointF point) const
{
    const OverlayWindowController* overlay = m_desktopOverlay->overlayController();
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || !window->geometry().contains(point.toPoint()))
            continue;
        if (overlay && window == &overlay->window()) {
            const std::optional<QRegion> region = overlay->wantedInputRegion();
            if (!region || region->contains(point.toPoint() - window->geometry().topLeft()))
                return true;
            continue;
        }
        return true;
    }
    return false;
}

void AppDelegate::removeApplicationObservers()
{
    for (const QMetaObject::Connection& observer : std::as_const(m_observers))
        disconnect(observer);
    m_observers.clear();
}

void AppDelegate::applicationDidResignActive()
{
    startTask(m_services.clock, this, QStringLiteral("left the program"),
              [this](TaskContext task) -> QCoro::Task<> {
                  m_parts.analytics.handleResignActive();
                  co_await m_parts.camera.stopRecordingForInactiveApp();
                  task.checkCancellation();
                  m_parts.interaction.dismissDesktopActionMenu(/*preservingChatComposer=*/true);
                  co_await m_parts.interaction.suspendSpeechCaptureForInactiveAppIfNeeded();
                  task.checkCancellation();
                  co_await m_parts.chat.flushPendingAppends();
              });
}

void AppDelegate::applicationDidBecomeActive()
{
    startTask(m_services.clock, this, QStringLiteral("back in the program"),
              [this](TaskContext task) -> QCoro::Task<> {
                  m_parts.analytics.handleBecomeActive();
                  ApplicationModelLifecycle& model = m_parts.model;
                  model.capturePermissionStatuses();
                  co_await m_parts.interaction.resumeSpeechCaptureAfterAppBecomesActiveIfNeeded();
                  task.checkCancellation();
                  model.refreshFriendships();
                  model.refreshFriendRequests();
                  model.refreshPendingFriendGifts();
                  model.reconcilePlumoraIdentityIfMissing();
                  model.tickCareDecay(m_services.clock.now());
                  model.drainRewardGrants();
              });
}

void AppDelegate::screenInactivityChanged(bool inactive)
{
    const QString name = inactive ? QStringLiteral("screen inactive") : QStringLiteral("screen active");
    startTask(m_services.clock, this, name, [this, inactive](TaskContext) -> QCoro::Task<> {
        if (!inactive) {
            co_await m_parts.screensaverRest.handleScreensaverDeactivated();
            co_return;
        }
        co_await m_parts.camera.interruptForInactiveScreen();
        co_await m_parts.screensaverRest.handleScreensaverActivated();
    });
}

void AppDelegate::sleepStateChanged(bool preparingForSleep)
{
    SleepMonitor* sleep = m_services.platform.sleep.get();
    if (!preparingForSleep) {
        m_sleepDelayLimit.stop();
        m_parts.model.tickCareDecay(m_services.clock.now());
        return;
    }
    if (!sleep)
        return;
    // Sleep waits for the flush, but never longer than the limit.
    m_sleepDelayLimit.start(kPendingWorkFlushLimit, [sleep] {
        qCWarning(lcShell) << "pending work was not saved in time; letting the computer sleep";
        sleep->releaseSleepDelay();
    });
    startTask(m_services.clock, this, QStringLiteral("before sleep"),
              [this, sleep](TaskContext task) -> QCoro::Task<> {
                  co_await m_parts.camera.interruptForSleep();
                  task.checkCancellation();
                  co_await m_parts.chat.flushPendingAppends();
                  task.checkCancellation();
                  m_sleepDelayLimit.stop();
                  sleep->releaseSleepDelay();
              });
}

void AppDelegate::openIncomingLinks(const QStringList& links)
{
    m_incomingLinks->offer(links);
}

void AppDelegate::showMenuPanelForSecondLaunch()
{
    if (m_statusBarController)
        m_statusBarController->showMenuPanel();
}

void AppDelegate::openPanelIfNothingElseReachesIt()
{
    const TrayHost* trayHost = m_services.platform.trayHost.get();
    const std::optional<bool> present = trayHost ? trayHost->trayHostPresent() : std::nullopt;
    if (!present || m_trayHostAnswerSeen || !m_statusBarController)
        return;
    m_trayHostAnswerSeen = true;
    if (*present)
        return;
    const bool companionReachable =
        m_parts.menu.isAuthenticated() && !m_desktopOverlay->waitsForCompositing();
    if (companionReachable) {
        qCInfo(lcShell) << "no tray host runs; a click on the companion opens the panel";
        return;
    }
    qCInfo(lcShell) << "no tray host runs; opening the panel, as nothing else on this desktop reaches it";
    m_statusBarController->showMenuPanel();
    m_desktopOverlay->sessionNotices().panelOpenedWithoutTray();
}

void AppDelegate::rebuildOverlay()
{
    m_desktopOverlay->rebuildOverlay();
}

void AppDelegate::quit()
{
    applicationShouldTerminate();
}

void AppDelegate::applicationShouldTerminate()
{
    if (m_terminating)
        return;
    m_terminating = true;
    m_terminationFlushLimit.start(kPendingWorkFlushLimit, [this] {
        qCWarning(lcShell)
            << "pending chat or secret-store writes did not finish in time; quitting without them";
        finishTermination();
    });
    startTask(m_services.clock, this, QStringLiteral("quit"), [this](TaskContext task) -> QCoro::Task<> {
        co_await m_parts.chat.flushPendingAppends();
        task.checkCancellation();
        // After the chat's: an append may have had to store a new key first.
        co_await m_parts.secretWrites.settled();
        task.checkCancellation();
        finishTermination();
    });
}

void AppDelegate::finishTermination()
{
    if (m_terminationFinished)
        return;
    m_terminationFinished = true;
    m_terminationFlushLimit.stop();
    applicationWillTerminate();
    QCoreApplication::exit(0);
}

void AppDelegate::applicationWillTerminate()
{
    const QDateTime now = m_services.clock.now();
    m_parts.model.stopMeetingPresence();
    m_parts.diagnostics.finishSession(QStringLiteral("applicationWillTerminate"));
    m_parts.model.persistDriveIfNeeded(/*force=*/true, now);
    removeApplicationObservers();
    if (m_globalHotkeys)
        m_globalHotkeys->removeHotkeyMonitors();
    emit willTerminate();
    // Started, never waited for: the process may end before it runs.
    startTask(m_services.clock, this, QStringLiteral("after quitting"),
              [this](TaskContext task) -> QCoro::Task<> {
                  co_await m_parts.model.endRealtimeVoiceSession();
                  task.checkCancellation();
                  co_await m_parts.chat.flushPendingAppends();
              });
}

} // namespace plumora
