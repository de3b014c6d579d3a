#include "PlumoraApp/Shell/AppDelegate.h"

#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/GlobalHotkeys.h"
#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraApp/Shell/UnixSignalWatcher.h"
#include "PlumoraApp/Shell/WindowScreen.h"
#include "PlumoraPlatformKit/PlatformServices.h"

#include <QApplication>
#include <QQuickItem>

#include <csignal>

namespace plumora {

namespace {
constexpr Duration kCompositingRetryInterval = seconds(5);
} // namespace

AppDelegate::AppDelegate(AppServices services, QObject* parent)
    : QObject(parent), m_services(services), m_screens(*m_services.platform.screens),
      m_windowManager(*m_services.platform.windowManager), m_compositingRetry(services.clock)
{
}

AppDelegate::~AppDelegate() = default;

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

    rebuildOverlay();
    connect(&m_screens, &ScreenProvider::screensChanged, this, &AppDelegate::rebuildOverlay);

    m_globalHotkeys =
        std::make_unique<GlobalHotkeys>(*m_services.platform.modifierKeys, m_services.clock,
                                        m_services.userDefaults, &GlobalHotkeys::desktopDoubleClickInterval);
    m_globalHotkeys->installOptionDoubleTapChatHotkey();
    m_globalHotkeys->installRealtimeVoiceHotkey();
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
    QCoreApplication::exit(0);
}

} // namespace plumora
