#pragma once

#include "TestSupport/PrivateDBusDaemon.h"
#include "TestSupport/PrivatePulseServer.h"
#include "TestSupport/XvfbServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace plumora::testing {

// The desktop a person meets on a fresh machine, private to one journey: a virtual X display
// with a window manager (openbox with xcompmgr, or xfwm4 or kwin with its own compositor) and a tray host
// (trayer), or a Wayland session (sway's headless backend, the program on its Xwayland, no
// tray), a session bus of its own, with a Secret Service on it (gnome-keyring) or without one,
// a sound server of its own (a null sink for the speaker, a null source for the microphone), on
// request the accessibility bus, and a runtime folder in the journey's home. Nothing of it is
// shared with another journey, so journeys run side by side. Everything started is stopped when
// destroyed.
class JourneyDesktop
{
public:
    // sway: a Wayland compositor whose X11 windows Xwayland serves, as on today's distributions.
    // fluxbox: its toolbar holds the tray; it restarts in place on SIGHUP.
    // i3: a tiling manager with its bar (i3bar, which holds the tray) at the panel edge; it
    // publishes no work area and keeps the bar out of its client list.
    // kwin: KDE's window manager on X11, compositing itself, with a tray host beside it.
    // none: a bare X server with only xcompmgr and the tray host, as a headless session has.
    enum class WindowManager { openbox, xfwm4, fluxbox, i3, kwin, sway, none };
    enum class PanelEdge { top, bottom };

    struct Options
    {
        bool secretService = true;
        // Without it the keyring has no default collection, as when nobody made a login
        // keyring: the first write asks for a new keyring's password through the prompter.
        bool loginKeyring = true;
        WindowManager windowManager = WindowManager::openbox;
        // openbox only: xcompmgr beside it. Without a compositing manager transparent windows
        // come out black.
        bool compositingManager = true;
        // trayer on the X display; without it nothing shows status icons.
        bool trayHost = true;
        // The edge the panel holding the tray reserves for itself (i3: its bar's edge).
        PanelEdge panelEdge = PanelEdge::top;
        // The desktop's accessibility bus, switched on as a person switches on assistive
        // technologies: other programs then show their accessibility trees on it.
        bool accessibilityBus = false;
        // Evolution Data Server's source registry and calendar factory on the journey's bus,
        // over the calendars in the journey's home.
        bool calendarService = false;
    };

    JourneyDesktop() = default;
    ~JourneyDesktop();
    JourneyDesktop(const JourneyDesktop&) = delete;
    JourneyDesktop& operator=(const JourneyDesktop&) = delete;

    // The programs a journey needs that are not installed, by Debian package; empty when all are.
    static QStringList missingPrograms(const Options& options);

    // Starts everything, in `home` (the keyring keeps its files there); false with the reason
    // in `error` when a piece does not come up.
    bool start(const Options& options, const QString& home, QString* error);

    QString displayName() const { return m_displayName; }
    // Under a Wayland compositor: what a client of it needs (its runtime folder and socket).
    const std::optional<QProcessEnvironment>& waylandCompositor() const { return m_wayland; }
    QString busAddress() const { return m_bus.address(); }
    QString soundServerAddress() const { return m_sound.address(); }
    // Holds the Secret Service still (the keyring's process stopped) and lets it go on again:
    // every call to it waits meanwhile, as with a keyring that is slow to answer.
    // Restarts the window manager as its own menu does (fluxbox: in place, on SIGHUP) and waits
    // until it manages the display again.
    bool restartWindowManager();
    void pauseSecretService();
    void resumeSecretService();
    // What a program started on this desktop sees: the display, the bus, the sound server, the
    // home and its runtime folder.
    QProcessEnvironment environment() const { return m_environment; }

private:
    // With `environment` in place of the desktop's own.
    bool startHelper(const QString& program, const QStringList& arguments, QString* error,
                     const QProcessEnvironment* environment = nullptr);
    bool startWindowManager(const Options& options, QString* error);
    bool startI3(PanelEdge barEdge, QString* error);
    bool startKWin(QString* error);
    // Starts xcompmgr beside a window manager that does not composite itself.
    bool startCompositingManager(QString* error);
    bool startKeyring(bool loginKeyring, QString* error);
    bool startAccessibilityBus(QString* error);
    bool startCalendarService(QString* error);
    bool startSway(QString* error);

    XvfbServer m_xvfb;
    QString m_displayName;
    // The compositor's own runtime folder, its user's when the journeys run as root.
    std::unique_ptr<QTemporaryDir> m_swayRuntime;
    std::optional<QProcessEnvironment> m_wayland;
    PrivateDBusDaemon m_bus;
    PrivatePulseServer m_sound{PrivatePulseServer::Clients::otherPrograms};
    QProcess* m_keyring = nullptr;
    QProcess* m_windowManager = nullptr;
    QProcessEnvironment m_environment;
    // Stopped last started first.
    std::vector<std::unique_ptr<QProcess>> m_helpers;
};

} // namespace plumora::testing
