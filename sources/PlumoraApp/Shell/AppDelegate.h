#pragma once

#include "PlumoraApp/Shell/AppServices.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QMetaObject>
#include <QObject>
#include <QQmlEngine>

#include <memory>

class QScreen;

namespace plumora {

class DesktopOverlayWindow;
class ShellPlatform;
class StatusBarController;
class UnixSignalWatcher;

// The application shell: receives the services start-up built, brings up the tray icon and the
// desktop overlay, keeps the overlay on the primary screen, and ends the event loop when asked
// to quit (tray menu, SIGINT, SIGTERM).
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    AppDelegate(AppServices services, const ShellPlatform& platform, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Names the application and keeps it running with no window open: it lives in the tray.
    static void configureApplication();

    // Start-up: signal handling, the tray icon with its panel, the overlay.
    void applicationDidFinishLaunching();

    // Creates the overlay once, then moves it onto the primary screen's current geometry. While
    // no compositing manager runs the overlay stays hidden (it would black out the screen), and
    // the check is repeated every few seconds.
    void rebuildOverlay();

    // Ends the event loop with exit code 0.
    void quit();

    const AppServices& services() const { return m_services; }
    QQmlEngine& qmlEngine() { return m_engine; }
    // Both are null before applicationDidFinishLaunching().
    StatusBarController* statusBarController() const { return m_statusBarController.get(); }
    DesktopOverlayWindow* overlayWindow() const { return m_overlayWindow.get(); }

private:
    void observeScreens();
    void followPrimaryScreen(QScreen* screen);

    AppServices m_services;
    const ShellPlatform& m_platform;
    // Declared before the views so it outlives them.
    QQmlEngine m_engine;
    std::unique_ptr<UnixSignalWatcher> m_signalWatcher;
    std::unique_ptr<StatusBarController> m_statusBarController;
    std::unique_ptr<DesktopOverlayWindow> m_overlayWindow;
    QMetaObject::Connection m_primaryGeometryConnection;
    ClockTimer m_compositingRetry;
};

} // namespace plumora
