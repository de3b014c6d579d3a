#include "PlumoraApp/Shell/AppDelegate.h"

#include "PlumoraApp/Shell/DesktopOverlayController.h"
#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/MenuPanelWindow.h"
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

AppDelegate::AppDelegate(AppServices services, QObject* parent)
    : QObject(parent), m_services(services), m_screens(*m_services.platform.screens),
      m_windowManager(*m_services.platform.windowManager),
      m_desktopOverlay(
          std::make_unique<DesktopOverlayController>(services.clock, m_engine, m_screens, m_windowManager))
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

    m_statusBarController = std::make_unique<StatusBarController>(m_engine, m_services);
    connect(m_statusBarController.get(), &StatusBarController::quitRequested, this, [this] {
        qCInfo(lcShell) << "quit chosen from the tray menu";
        quit();
    });
    m_desktopOverlay->setSharedMenuWindow(&m_statusBarController->menuPanel());
    m_statusBarController->setOverlayHost(m_desktopOverlay.get());

    rebuildOverlay();
    connect(&m_screens, &ScreenProvider::screensChanged, this, &AppDelegate::rebuildOverlay);

    m_globalHotkeys =
        std::make_unique<GlobalHotkeys>(*m_services.platform.modifierKeys, m_services.clock,
                                        m_services.userDefaults, &GlobalHotkeys::desktopDoubleClickInterval);
    m_globalHotkeys->setOverlayHost(m_desktopOverlay.get());
    m_globalHotkeys->installOptionDoubleTapChatHotkey();
    m_globalHotkeys->installRealtimeVoiceHotkey();
}

void AppDelegate::rebuildOverlay()
{
    m_desktopOverlay->rebuildOverlay();
}

DesktopOverlayWindow* AppDelegate::overlayWindow() const
{
    return m_desktopOverlay->overlayWindow();
}

void AppDelegate::setOverlayCompanionStage(QObject* stage)
{
    m_desktopOverlay->setCompanionStage(stage);
}

void AppDelegate::quit()
{
    QCoreApplication::exit(0);
}

} // namespace plumora
