#pragma once

#include "PlumoraApp/Shell/AppServices.h"
#include "PlumoraApp/Shell/ApplicationActivation.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shell/MenuPanelDismissal.h"
#include "PlumoraApp/Shell/ProgramLeftWatch.h"
#include "PlumoraApp/Shell/ShellModelParts.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <memory>

namespace plumora {

class DesktopOverlayController;
class DesktopOverlayWindow;
class GlobalHotkeys;
class IncomingLinkQueue;
class MenuPanelWindow;
class ScreenProvider;
class WindowManagerHints;
class StatusBarController;
class UnixSignalWatcher;

// The application shell: receives the services start-up built, brings up the tray icon (or, on a
// desktop without a tray, the panel) and the desktop overlay, keeps the overlay on the main
// screen (as the platform's screen provider has it), tells the model's parts when the program is
// left or comes back, when the screen goes out of use and when the computer sleeps, hands them
// the links the program is opened with, and ends the event loop once pending work is flushed
// when asked to quit (tray menu, SIGINT, SIGTERM, SIGHUP).
class AppDelegate : public QObject, private ProgramWindowPresses
{
    Q_OBJECT

public:
    struct Parts
    {
        AppServices services;
        // The model's parts. The panel's views keep the parts they were made with.
        ShellModelParts model;
        // The model's parts the overlay draws, kept for an overlay made later; none in tests that
        // draw no overlay.
        DesktopOverlayParts overlay = {};
    };

    explicit AppDelegate(const Parts& parts, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Names the application and keeps it running with no window open: it lives in the tray.
    static void configureApplication();

    // Start-up, in order: signal handling, the tray icon with its panel, the model's bootstrap,
    // the panel when the onboarding's companion picker waits, the overlay, the hot keys and the
    // observers of screens, activation, screen inactivity and sleep; last, launched().
    void applicationDidFinishLaunching();

    // Creates the overlay once, then moves it onto the preferred screen (DesktopOverlayController).
    void rebuildOverlay();

    // Quitting: the answer is always "later". Pending chat writes, then secret-store writes, are
    // flushed (for at most 5 s on the clock together), then applicationWillTerminate() runs and the event
    // loop ends with exit code 0. Asking again while the flush runs does nothing more.
    void applicationShouldTerminate();
    bool isTerminating() const { return m_terminating; }
    // The shutdown steps: meeting presence, the diagnostics session, the behaviour drive, the
    // observers; then willTerminate(), and the voice session is ended without waiting for it.
    void applicationWillTerminate();
    // The same as applicationShouldTerminate().
    void quit();

    // The program came to the front, or was left (Qt's application state).
    void applicationDidBecomeActive();
    void applicationDidResignActive();
    // The screensaver or lock screen started (true) or ended (false).
    void screenInactivityChanged(bool inactive);
    // The computer is about to sleep (true), or has woken (false).
    void sleepStateChanged(bool preparingForSleep);

    // Links opened in the program, from its command line or a later launch; checked and queued
    // for the model in order.
    void openIncomingLinks(const QStringList& links);
    // A later launch without a link: the user is looking for the program.
    void showMenuPanelForSecondLaunch();
    // Once the desktop has said whether it shows tray icons: without a tray host the launch
    // opens the panel by itself, unless the companion is on the desktop for a signed-in person
    // (a click on it opens the panel). Decided once per launch.
    void openPanelIfNothingElseReachesIt();

    // Stops following screens, activation, inactivity and sleep. Harmless when repeated.
    void removeApplicationObservers();

    const AppServices& services() const { return m_services; }
    QQmlEngine& qmlEngine() { return m_engine; }
    // Both are null before applicationDidFinishLaunching().
    StatusBarController* statusBarController() const { return m_statusBarController.get(); }
    // The overlay's side of the shell, which the model's parts drive as their OverlayHost.
    DesktopOverlayController& desktopOverlay() const { return *m_desktopOverlay; }
    // The Alt double tap and the voice chord; null before applicationDidFinishLaunching().
    GlobalHotkeys* globalHotkeys() const { return m_globalHotkeys.get(); }
    const IncomingLinkQueue& incomingLinks() const { return *m_incomingLinks; }

signals:
    // The end of applicationDidFinishLaunching(): the tray, the overlay and the observers are
    // up, so the scenarios an outside runner asks for may be scheduled.
    void launched();
    // The shutdown steps have run and the program is about to go: a voice conversation must end
    // now, so that the agent hears it close.
    void willTerminate();

private:
    void installApplicationObservers();
    // A press anywhere on the desktop. The overlay never takes the focus, so a click on another
    // program's window does not make this one inactive: such a press closes the action menu as
    // leaving the program does. A late report of a press one of this program's windows has
    // already received is that window's: the click may have moved on from where it was.
    void pointerPressedAnywhere(quint64 timestamp);
    // Whether a press at `point` (Qt's global coordinates) lands on one of this program's windows
    // where it takes clicks.
    bool takesPressAt(QPointF point) const override;
    void finishTermination();

    AppServices m_services;
    const ShellModelParts m_parts;
    const ScreenProvider& m_screens;
    const WindowManagerHints& m_windowManager;
    // Declared before the views so it outlives them.
    QQmlEngine m_engine;
    // The tray's panel, made with the shell: the overlay is raised above or below it, the tray
    // shows it. Declared before both so it outlives them.
    std::unique_ptr<MenuPanelWindow> m_menuPanel;
    std::unique_ptr<UnixSignalWatcher> m_signalWatcher;
    // Qt's application state, the one follower of it: the tray's panel closes on it, and the
    // delegate's steps on leaving and coming back to the program run on it. Declared before the
    // tray so it outlives it.
    QtApplicationActivation m_activation;
    // When Qt calls the program inactive, whether the person turned to another program: the
    // steps on leaving wait for it.
    ProgramLeftWatch m_programLeft;
    std::unique_ptr<StatusBarController> m_statusBarController;
    std::unique_ptr<DesktopOverlayController> m_desktopOverlay;
    std::unique_ptr<GlobalHotkeys> m_globalHotkeys;
    std::unique_ptr<IncomingLinkQueue> m_incomingLinks;
    QList<QMetaObject::Connection> m_observers;
    bool m_applicationActive = false;
    bool m_trayHostAnswerSeen = false;
    bool m_terminating = false;
    bool m_terminationFinished = false;
    ClockTimer m_terminationFlushLimit;
    ClockTimer m_sleepDelayLimit;
};

} // namespace plumora
