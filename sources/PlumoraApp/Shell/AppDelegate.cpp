#include "PlumoraApp/Shell/AppDelegate.h"

#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/IncomingLinkQueue.h"
#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraApp/Shell/UnixSignalWatcher.h"
#include "PlumoraApp/Shell/WindowScreen.h"
#include "PlumoraApp/ShellHosts/ApplicationModelLifecycle.h"
#include "PlumoraApp/ShellHosts/DesktopInteractionLifecycle.h"
#include "PlumoraApp/ShellHosts/PendingChatAppends.h"
#include "PlumoraApp/ShellHosts/ScreensaverRestHandler.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

#include <QApplication>
#include <QGuiApplication>
#include <QQuickItem>

#include <csignal>

namespace plumora {

namespace {
constexpr Duration kCompositingRetryInterval = seconds(5);
// Quitting waits this long at most for pending chat writes; so does sleep, within what the
// system grants.
constexpr Duration kPendingWorkFlushLimit = seconds(5);

const DesktopCameraInterruptionTexts kInactiveCameraTexts{
    QStringLiteral("Video stopped when the Mac went inactive"),
    QStringLiteral("Camera closed when the Mac went inactive"),
    QStringLiteral("Camera review closed when the Mac went inactive"),
};
const DesktopCameraInterruptionTexts kSleepCameraTexts{
    QStringLiteral("Video stopped when the Mac went to sleep"),
    QStringLiteral("Camera closed when the Mac went to sleep"),
    QStringLiteral("Camera review closed when the Mac went to sleep"),
};
} // namespace

AppDelegate::AppDelegate(AppServices services, QObject* parent)
    : QObject(parent), m_services(services), m_screens(*m_services.platform.screens),
      m_windowManager(*m_services.platform.windowManager), m_compositingRetry(services.clock),
      m_incomingLinks(std::make_unique<IncomingLinkQueue>(services.clock)),
      m_terminationFlushLimit(services.clock), m_sleepDelayLimit(services.clock)
{
}

AppDelegate::~AppDelegate()
{
    removeApplicationObservers();
}

void AppDelegate::setModelParts(const ShellModelParts& parts)
{
    m_parts = parts;
    m_incomingLinks->setConsumer(parts.links);
}

void AppDelegate::configureApplication()
{
    QApplication::setApplicationName(QStringLiteral("Fablewisp"));
    QApplication::setOrganizationName(QStringLiteral("Plumora"));
    QApplication::setQuitOnLastWindowClosed(false);
}

void AppDelegate::applicationDidFinishLaunching()
{
    m_signalWatcher = std::make_unique<UnixSignalWatcher>(std::initializer_list<int>{SIGINT, SIGTERM});
    connect(m_signalWatcher.get(), &UnixSignalWatcher::signalReceived, this, [this](int signalNumber) {
        qCInfo(lcShell) << "received signal" << signalNumber << "- quitting";
        quit();
    });

    m_statusBarController = std::make_unique<StatusBarController>(m_engine, m_windowManager, m_screens);
    connect(m_statusBarController.get(), &StatusBarController::quitRequested, this, [this] {
        qCInfo(lcShell) << "quit chosen from the tray menu";
        quit();
    });

    if (m_parts.model) {
        m_parts.model->bootstrap();
        // The onboarding's companion picker lives in the panel: it opens before the overlay.
        if (m_parts.model->preAuthCompanionSelectionActive())
            m_statusBarController->showMenuPanel();
    }

    rebuildOverlay();
    installApplicationObservers();
}

void AppDelegate::installApplicationObservers()
{
    removeApplicationObservers();
    m_observers.append(
        connect(&m_screens, &ScreenProvider::screensChanged, this, &AppDelegate::rebuildOverlay));
    if (qGuiApp) {
        m_applicationActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
        m_observers.append(connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                                   [this](Qt::ApplicationState state) {
                                       const bool active = state == Qt::ApplicationActive;
                                       if (active == m_applicationActive)
                                           return;
                                       m_applicationActive = active;
                                       if (active)
                                           applicationDidBecomeActive();
                                       else
                                           applicationDidResignActive();
                                   }));
    }
    if (ScreenInactivityMonitor* inactivity = m_services.platform.screenInactivity.get())
        m_observers.append(connect(inactivity, &ScreenInactivityMonitor::inactiveChanged, this,
                                   &AppDelegate::screenInactivityChanged));
    if (SleepMonitor* sleep = m_services.platform.sleep.get())
        m_observers.append(
            connect(sleep, &SleepMonitor::preparingForSleepChanged, this, &AppDelegate::sleepStateChanged));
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
                  if (m_parts.analytics)
                      m_parts.analytics->handleResignActive();
                  if (DesktopInteractionLifecycle* interaction = m_parts.interaction) {
                      interaction->dismissDesktopActionMenu(/*preservingChatComposer=*/true);
                      if (interaction->isDesktopCameraRecording()) {
                          co_await interaction->stopDesktopCameraRecording(
                              QStringLiteral("Video stopped while Fablewisp was inactive"),
                              /*requestFocus=*/false);
                          task.checkCancellation();
                      }
                      co_await m_parts.interaction->suspendSpeechCaptureForInactiveAppIfNeeded();
                      task.checkCancellation();
                  }
                  if (m_parts.chat)
                      co_await m_parts.chat->flushPendingAppends();
              });
}

void AppDelegate::applicationDidBecomeActive()
{
    startTask(m_services.clock, this, QStringLiteral("back in the program"),
              [this](TaskContext task) -> QCoro::Task<> {
                  if (m_parts.analytics)
                      m_parts.analytics->handleBecomeActive();
                  if (m_parts.model)
                      m_parts.model->capturePermissionStatuses();
                  if (m_parts.interaction) {
                      co_await m_parts.interaction->resumeSpeechCaptureAfterAppBecomesActiveIfNeeded();
                      task.checkCancellation();
                  }
                  if (ApplicationModelLifecycle* model = m_parts.model) {
                      model->refreshFriendships();
                      model->refreshFriendRequests();
                      model->refreshPendingFriendGifts();
                      model->reconcilePlumoraIdentityIfMissing();
                      model->tickCareDecay(m_services.clock.now());
                      model->drainRewardGrants();
                  }
              });
}

void AppDelegate::screenInactivityChanged(bool inactive)
{
    const QString name = inactive ? QStringLiteral("screen inactive") : QStringLiteral("screen active");
    startTask(m_services.clock, this, name, [this, inactive](TaskContext task) -> QCoro::Task<> {
        if (!inactive) {
            if (m_parts.autonomy)
                co_await m_parts.autonomy->handleScreensaverDeactivated();
            co_return;
        }
        if (m_parts.interaction) {
            co_await m_parts.interaction->handleDesktopCameraHardInterruption(kInactiveCameraTexts);
            task.checkCancellation();
        }
        if (m_parts.autonomy)
            co_await m_parts.autonomy->handleScreensaverActivated();
    });
}

void AppDelegate::sleepStateChanged(bool preparingForSleep)
{
    SleepMonitor* sleep = m_services.platform.sleep.get();
    if (!preparingForSleep) {
        m_sleepDelayLimit.stop();
        if (m_parts.model)
            m_parts.model->tickCareDecay(m_services.clock.now());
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
                  if (m_parts.interaction) {
                      co_await m_parts.interaction->handleDesktopCameraHardInterruption(kSleepCameraTexts);
                      task.checkCancellation();
                  }
                  if (m_parts.chat) {
                      co_await m_parts.chat->flushPendingAppends();
                      task.checkCancellation();
                  }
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

void AppDelegate::rebuildOverlay()
{
    const std::optional<ScreenInfo> screen = m_screens.mainScreen();
    if (!screen)
        return;
    if (!m_windowManager.isCompositingActive(screen->name)) {
        if (m_overlayWindow)
            m_overlayWindow->hide();
        if (!m_compositingRetry.isActive()) {
            qCWarning(lcShell)
                << "no compositing manager is running; the desktop overlay stays hidden until one starts";
            m_compositingRetry.startRepeating(kCompositingRetryInterval, [this] { rebuildOverlay(); });
        }
        return;
    }
    if (m_compositingRetry.isActive()) {
        m_compositingRetry.stop();
        qCInfo(lcShell) << "a compositing manager is running; showing the desktop overlay";
    }

    if (!m_overlayWindow) {
        m_overlayWindow = std::make_unique<DesktopOverlayWindow>(&m_engine);
        showCompanionStageInOverlay();
    }
    if (QScreen* qtScreen = qtScreenNamed(screen->name))
        m_overlayWindow->setScreen(qtScreen);
    m_overlayWindow->cover(screen->frame.toAlignedRect());
    if (!m_overlayWindow->isVisible()) {
        m_windowManager.keepOffTaskbarAndPager(*m_overlayWindow);
        m_overlayWindow->show();
    }
}

void AppDelegate::setOverlayCompanionStage(QObject* stage)
{
    m_companionStage = stage;
    showCompanionStageInOverlay();
}

void AppDelegate::showCompanionStageInOverlay()
{
    if (m_overlayWindow && m_overlayWindow->rootObject())
        m_overlayWindow->rootObject()->setProperty("companionStage",
                                                   QVariant::fromValue(m_companionStage.data()));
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
        qCWarning(lcShell) << "pending chat writes did not finish in time; quitting without them";
        finishTermination();
    });
    startTask(m_services.clock, this, QStringLiteral("quit"), [this](TaskContext task) -> QCoro::Task<> {
        if (m_parts.chat) {
            co_await m_parts.chat->flushPendingAppends();
            task.checkCancellation();
        }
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
    if (m_parts.model)
        m_parts.model->stopMeetingPresence();
    if (m_parts.diagnostics)
        m_parts.diagnostics->finishSession(QStringLiteral("applicationWillTerminate"));
    if (m_parts.model)
        m_parts.model->persistDriveIfNeeded(/*force=*/true, now);
    removeApplicationObservers();
    // Started, never waited for: the process may end before it runs.
    startTask(m_services.clock, this, QStringLiteral("after quitting"),
              [this](TaskContext task) -> QCoro::Task<> {
                  if (m_parts.model) {
                      co_await m_parts.model->endRealtimeVoiceSession();
                      task.checkCancellation();
                  }
                  if (m_parts.chat)
                      co_await m_parts.chat->flushPendingAppends();
              });
}

} // namespace plumora
