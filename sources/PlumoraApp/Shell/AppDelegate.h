#pragma once

#include "PlumoraApp/Shell/AppServices.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <memory>

namespace plumora {

class DesktopOverlayController;
class DesktopOverlayWindow;
class GlobalHotkeys;
class ScreenProvider;
class WindowManagerHints;
class StatusBarController;
class UnixSignalWatcher;

// The application shell: receives the services start-up built, brings up the tray icon and the
// desktop overlay, keeps the overlay on the main screen (as the platform's screen provider has
// it), and ends the event loop when asked to quit (tray menu, SIGINT, SIGTERM).
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit AppDelegate(AppServices services, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Names the application and keeps it running with no window open: it lives in the tray.
    static void configureApplication();

    // Start-up: signal handling, the tray icon with its panel, the overlay.
    void applicationDidFinishLaunching();

    // Creates the overlay once, then moves it onto the preferred screen (DesktopOverlayController).
    void rebuildOverlay();

    // The desktop companion the overlay shows (until the stage arrives, one figure); kept for an
    // overlay made later.
    void setOverlayCompanionStage(QObject* stage);

    // Ends the event loop with exit code 0.
    void quit();

    const AppServices& services() const { return m_services; }
    QQmlEngine& qmlEngine() { return m_engine; }
    // Both are null before applicationDidFinishLaunching().
    StatusBarController* statusBarController() const { return m_statusBarController.get(); }
    DesktopOverlayWindow* overlayWindow() const;
    // The overlay's side of the shell, which the model's parts drive as their OverlayHost.
    DesktopOverlayController& desktopOverlay() const { return *m_desktopOverlay; }
    // The Alt double tap and the voice chord; null before applicationDidFinishLaunching().
    GlobalHotkeys* globalHotkeys() const { return m_globalHotkeys.get(); }

private:
    AppServices m_services;
    const ScreenProvider& m_screens;
    const WindowManagerHints& m_windowManager;
    // Declared before the views so it outlives them.
    QQmlEngine m_engine;
    std::unique_ptr<UnixSignalWatcher> m_signalWatcher;
    std::unique_ptr<StatusBarController> m_statusBarController;
    std::unique_ptr<DesktopOverlayController> m_desktopOverlay;
    std::unique_ptr<GlobalHotkeys> m_globalHotkeys;
};

} // namespace plumora
