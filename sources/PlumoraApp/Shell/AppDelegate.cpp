#include "PlumoraApp/Shell/AppDelegate.h"

#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraApp/Shell/ShellPlatform.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraApp/Shell/UnixSignalWatcher.h"

#include <QApplication>
#include <QScreen>

#include <csignal>

namespace plumora {

namespace {
constexpr Duration kCompositingRetryInterval = seconds(5);
} // namespace

AppDelegate::AppDelegate(AppServices services, const ShellPlatform& platform, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_platform(platform)
    , m_compositingRetry(services.clock)
{
}

AppDelegate::~AppDelegate()
{
    disconnect(m_primaryGeometryConnection);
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

    m_statusBarController = std::make_unique<StatusBarController>(m_engine, m_platform);
    connect(m_statusBarController.get(), &StatusBarController::quitRequested, this, [this] {
        qCInfo(lcShell) << "quit chosen from the tray menu";
        quit();
    });

    rebuildOverlay();
    observeScreens();
}

void AppDelegate::rebuildOverlay()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    if (!m_platform.isCompositingActive(*screen)) {
        if (m_overlayWindow)
            m_overlayWindow->hide();
        if (!m_compositingRetry.isActive()) {
            qCWarning(lcShell) << "no compositing manager is running; the desktop overlay stays hidden until one starts";
            m_compositingRetry.startRepeating(kCompositingRetryInterval, [this] { rebuildOverlay(); });
        }
        return;
    }
    if (m_compositingRetry.isActive()) {
        m_compositingRetry.stop();
        qCInfo(lcShell) << "a compositing manager is running; showing the desktop overlay";
    }

    if (!m_overlayWindow)
        m_overlayWindow = std::make_unique<DesktopOverlayWindow>(&m_engine);
    m_overlayWindow->setScreen(screen);
    m_overlayWindow->cover(screen->geometry());
    if (!m_overlayWindow->isVisible()) {
        m_platform.keepOffTaskbarAndPager(*m_overlayWindow);
        m_overlayWindow->show();
    }
}

void AppDelegate::quit()
{
    QCoreApplication::exit(0);
}

void AppDelegate::observeScreens()
{
    auto* application = qGuiApp;
    connect(application, &QGuiApplication::primaryScreenChanged, this, [this](QScreen* screen) {
        followPrimaryScreen(screen);
        rebuildOverlay();
    });
    followPrimaryScreen(QGuiApplication::primaryScreen());
}

void AppDelegate::followPrimaryScreen(QScreen* screen)
{
    disconnect(m_primaryGeometryConnection);
    if (screen)
        m_primaryGeometryConnection = connect(screen, &QScreen::geometryChanged, this, &AppDelegate::rebuildOverlay);
}

} // namespace plumora
