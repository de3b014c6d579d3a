#include "Journeys/JourneyDesktop.h"

#include "Journeys/JourneyScreen.h"
#include "TestSupport/EventLoopWait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <span>

#include <sys/types.h>
#include <unistd.h>

namespace plumora::testing {

namespace {

using namespace std::chrono_literals;

// Each helper is up in well under a second; a loaded machine gets more.
constexpr auto helperTimeout = 15s;

struct Helper
{
    const char* program;
    const char* package;
};
constexpr Helper desktopHelpers[] = {
    {"dbus-daemon", "dbus-daemon"}, {"pulseaudio", "pulseaudio"}, {"pactl", "pulseaudio-utils"}};
constexpr Helper openboxHelpers[] = {{"openbox", "openbox"}, {"xcompmgr", "xcompmgr"}};
constexpr Helper xfwm4Helper{"xfwm4", "xfwm4"};
constexpr Helper fluxboxHelpers[] = {{"fluxbox", "fluxbox"}, {"xcompmgr", "xcompmgr"}};
constexpr Helper kwinHelper{"kwin_x11", "kwin-x11"};
constexpr Helper i3Helpers[] = {{"i3", "i3-wm"}, {"i3bar", "i3-wm"}, {"xcompmgr", "xcompmgr"}};
constexpr Helper swayHelpers[] = {{"sway", "sway"}, {"Xwayland", "xwayland"}, {"grim", "grim"}};
// sway refuses to run as root; as root the journeys run it as nobody and let root onto its
// Xwayland through xhost.
constexpr Helper rootSwayHelpers[] = {{"setpriv", "util-linux"}, {"xhost", "x11-xserver-utils"}};
constexpr std::uint32_t swayUserId = 65534;
constexpr Helper keyringHelper{"gnome-keyring-daemon", "gnome-keyring"};
// Shows the keyring's password prompts; not on the search path.
constexpr Helper prompterHelper{"/usr/libexec/gcr-prompter", "gcr"};
constexpr Helper accessibilityBusHelper{"/usr/libexec/at-spi-bus-launcher", "at-spi2-core"};
constexpr Helper calendarHelpers[] = {{"/usr/libexec/evolution-source-registry", "evolution-data-server"},
                                      {"/usr/libexec/evolution-calendar-factory", "evolution-data-server"}};

bool hasProgram(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

} // namespace

JourneyDesktop::~JourneyDesktop()
{
    resumeSecretService();
    for (auto each = m_helpers.rbegin(); each != m_helpers.rend(); ++each) {
        (*each)->terminate();
        if (!(*each)->waitForFinished(3000)) {
            (*each)->kill();
            (*each)->waitForFinished();
        }
    }
}

QStringList JourneyDesktop::missingPrograms(const Options& options)
{
    QStringList missing;
    for (const Helper& each : desktopHelpers)
        if (!hasProgram(each.program))
            missing << QString::fromLatin1(each.package);
    if (options.windowManager == WindowManager::sway) {
        for (const Helper& each : swayHelpers)
            if (!hasProgram(each.program))
                missing << QString::fromLatin1(each.package);
        if (::geteuid() == 0)
            for (const Helper& each : rootSwayHelpers)
                if (!hasProgram(each.program))
                    missing << QString::fromLatin1(each.package);
    } else if (!hasProgram("Xvfb")) {
        missing << QStringLiteral("xvfb");
    }
    const bool fluxbox = options.windowManager == WindowManager::fluxbox;
    const bool i3 = options.windowManager == WindowManager::i3;
    if (options.trayHost && !fluxbox && !i3 && !hasProgram("trayer"))
        missing << QStringLiteral("trayer");
    const auto addMissing = [&](std::span<const Helper> helpers) {
        for (const Helper& each : helpers)
            if (!hasProgram(each.program) && !missing.contains(QLatin1String(each.package)))
                missing << QString::fromLatin1(each.package);
    };
    if (fluxbox)
        addMissing(fluxboxHelpers);
    if (i3)
        addMissing(i3Helpers);
    if (options.windowManager == WindowManager::openbox)
        addMissing(openboxHelpers);
    if (options.windowManager == WindowManager::xfwm4)
        addMissing(std::span(&xfwm4Helper, 1));
    if (options.windowManager == WindowManager::kwin)
        addMissing(std::span(&kwinHelper, 1));
    if (options.windowManager == WindowManager::none && !hasProgram("xcompmgr"))
        missing << QStringLiteral("xcompmgr");
    if (options.secretService && !hasProgram(keyringHelper.program))
        missing << QString::fromLatin1(keyringHelper.package);
    if (options.secretService && !options.loginKeyring && !hasProgram(prompterHelper.program))
        missing << QString::fromLatin1(prompterHelper.package);
    if (options.accessibilityBus && !hasProgram(accessibilityBusHelper.program))
        missing << QString::fromLatin1(accessibilityBusHelper.package);
    for (const Helper& helper : calendarHelpers) {
        if (options.calendarService && !hasProgram(helper.program) &&
            !missing.contains(QLatin1String(helper.package)))
            missing << QString::fromLatin1(helper.package);
    }
    return missing;
}

bool JourneyDesktop::start(const Options& options, const QString& home, QString* error)
{
    QString soundError;
    if (!m_sound.start(&soundError)) {
        *error = QStringLiteral("the sound server did not start: ") + soundError;
        return false;
    }
    const bool sway = options.windowManager == WindowManager::sway;
    if (!m_bus.start(error))
        return false;
    if (!sway) {
        if (!m_xvfb.start(error))
            return false;
        m_displayName = m_xvfb.displayName();
    }
    // The single-instance socket, the keyring's control socket and the like live here.
    const QString runtime = home + QStringLiteral("/runtime");
    if (!QDir().mkpath(runtime) ||
        !QFile::setPermissions(runtime,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        *error = QStringLiteral("cannot make the runtime folder ") + runtime;
        return false;
    }

    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("HOME"), home);
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_environment.insert(QStringLiteral("PULSE_SERVER"), m_sound.address());
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        m_environment.remove(QString::fromLatin1(name));
    if (sway && !startSway(error))
        return false;
    m_environment.insert(QStringLiteral("DISPLAY"), displayName());
    if (m_wayland) {
        // A Wayland session: the program finds its way to Xwayland by itself.
        m_environment.insert(QStringLiteral("WAYLAND_DISPLAY"),
                             m_wayland->value(QStringLiteral("XDG_RUNTIME_DIR")) + QLatin1Char('/') +
                                 m_wayland->value(QStringLiteral("WAYLAND_DISPLAY")));
        m_environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        m_environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    } else {
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress());
    // No system bus: the desktop's session and power services are not part of the journeys.
    m_environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                         QStringLiteral("unix:path=/nonexistent/bus"));
    if (!m_wayland) {
        m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_environment.remove(QStringLiteral("XDG_SESSION_TYPE"));
    }
    // Logical and device pixels agree, so screen checks can use window coordinates.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"})
        m_environment.remove(QString::fromLatin1(name));

    JourneyScreen screen(displayName());
    if (!screen.isValid()) {
        *error = QStringLiteral("cannot reach the virtual display");
        return false;
    }
    if (!sway && !startWindowManager(options, error))
        return false;
    // fluxbox's toolbar and i3's bar are the tray.
    const bool ownTray =
        options.windowManager == WindowManager::fluxbox || options.windowManager == WindowManager::i3;
    if (options.trayHost && !ownTray &&
        !startHelper(
            QStringLiteral("trayer"),
            {QStringLiteral("--edge"),
             options.panelEdge == PanelEdge::bottom ? QStringLiteral("bottom") : QStringLiteral("top"),
             QStringLiteral("--align"), QStringLiteral("right"), QStringLiteral("--widthtype"),
             QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24"),
             QStringLiteral("--transparent"), QStringLiteral("false"), QStringLiteral("--SetPartialStrut"),
             QStringLiteral("true")},
            error))
        return false;
    if (options.trayHost &&
        !waitUntil([&] { return screen.selectionOwned("_NET_SYSTEM_TRAY_S0"); }, helperTimeout)) {
        *error = !ownTray ? QStringLiteral("trayer did not take the tray")
                 : options.windowManager == WindowManager::i3
                     ? QStringLiteral("i3bar did not take the tray")
                     : QStringLiteral("fluxbox's toolbar did not take the tray");
        return false;
    }
    if (options.accessibilityBus && !startAccessibilityBus(error))
        return false;
    if (options.calendarService && !startCalendarService(error))
        return false;
    return !options.secretService || startKeyring(options.loginKeyring, error);
}

bool JourneyDesktop::startAccessibilityBus(QString* error)
{
    // The switch is kept in the desktop's settings, whose service is not on this bus.
    const QProcessEnvironment desktop = m_environment;
    m_environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    const bool started = startHelper(QString::fromLatin1(accessibilityBusHelper.program),
                                     {QStringLiteral("--launch-immediately")}, error);
    m_environment = desktop;
    if (!started)
        return false;
    const QString connection = QStringLiteral("journey-accessibility-switch");
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress(), connection);
    const auto call = [](const QString& interface, const QString& method) {
        return QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                              interface, method);
    };
    const bool up = waitUntil(
        [&] {
            return bus.call(call(QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"))).type() ==
                   QDBusMessage::ReplyMessage;
        },
        helperTimeout);
    QDBusMessage enable = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    enable << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
           << QVariant::fromValue(QDBusVariant(true));
    const bool enabled = up && bus.call(enable).type() == QDBusMessage::ReplyMessage;
    QDBusConnection::disconnectFromBus(connection);
    if (!enabled)
        *error = up ? QStringLiteral("the accessibility bus cannot be switched on")
                    : QStringLiteral("the accessibility bus did not come up");
    return enabled;
}

bool JourneyDesktop::startCalendarService(QString* error)
{
    // The bus starts no service on demand, so both services start here; their settings service
    // is not on this bus either.
    QProcessEnvironment service = m_environment;
    service.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    const QString connection = QStringLiteral("journey-calendar-service");
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress(), connection);
    const auto owned = [&](const char* name) {
        return bus.interface() && bus.interface()->isServiceRegistered(QString::fromLatin1(name)).value();
    };
    const char* names[] = {"org.gnome.evolution.dataserver.Sources5",
                           "org.gnome.evolution.dataserver.Calendar8"};
    bool up = true;
    for (std::size_t index = 0; index < std::size(calendarHelpers) && up; ++index) {
        // The calendar factory leaves after a while without a client, and this bus would not
        // start it again as a desktop's does: it keeps running here.
        const QStringList arguments =
            index == 1 ? QStringList{QStringLiteral("--keep-running")} : QStringList{};
        up = startHelper(QString::fromLatin1(calendarHelpers[index].program), arguments, error, &service) &&
             waitUntil([&] { return owned(names[index]); }, helperTimeout);
        if (!up && error->isEmpty())
            *error = QString::fromLatin1(names[index]) + QStringLiteral(" did not come onto the bus");
    }
    QDBusConnection::disconnectFromBus(connection);
    return up;
}

bool JourneyDesktop::startWindowManager(const Options& options, QString* error)
{
    const WindowManager windowManager = options.windowManager;
    JourneyScreen screen(displayName());
    if (windowManager == WindowManager::fluxbox) {
        // Its settings go into the journey's home the first time. Its style's wallpaper needs a
        // wallpaper setter, and without one fbsetbg covers the screen with a message box: a
        // setter that does nothing stands in.
        const QString tools = m_environment.value(QStringLiteral("HOME")) + QStringLiteral("/fluxbox-tools");
        QFile setter(tools + QStringLiteral("/fbsetbg"));
        if (!QDir().mkpath(tools) || !setter.open(QIODevice::WriteOnly) ||
            setter.write("#!/bin/sh\nexit 0\n") < 0 ||
            !setter.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner)) {
            *error = QStringLiteral("cannot make fluxbox's wallpaper setter");
            return false;
        }
        setter.close();
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("PATH"),
                           tools + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        if (!startHelper(QStringLiteral("fluxbox"), {}, error, &environment))
            return false;
        m_windowManager = m_helpers.back().get();
        if (!waitUntil([&] { return screen.hasWindowManager(); }, helperTimeout)) {
            *error = QStringLiteral("fluxbox did not take the display");
            return false;
        }
        return startCompositingManager(error);
    }
    if (windowManager == WindowManager::i3)
        return startI3(options.panelEdge, error) && startCompositingManager(error);
    if (windowManager == WindowManager::kwin)
        return startKWin(error);
    if (windowManager == WindowManager::none)
        return startCompositingManager(error);
    // Each helper is up once it holds what it announces itself by on the display.
    const bool openbox = windowManager == WindowManager::openbox;
    const QString name = openbox ? QStringLiteral("openbox") : QStringLiteral("xfwm4");
    // xfwm4 composites itself, as it does on a person's desktop; its settings service is not on
    // this bus, so it runs with its defaults.
    const QStringList arguments =
        openbox ? QStringList{QStringLiteral("--sm-disable")}
                : QStringList{QStringLiteral("--compositor=on"), QStringLiteral("--sm-client-disable")};
    if (!startHelper(name, arguments, error))
        return false;
    if (!waitUntil([&] { return screen.hasWindowManager(); }, helperTimeout)) {
        *error = name + QStringLiteral(" did not take the display");
        return false;
    }
    if (openbox && !options.compositingManager)
        return true;
    if (openbox && !startHelper(QStringLiteral("xcompmgr"), {}, error))
        return false;
    if (!waitUntil([&] { return screen.selectionOwned("_NET_WM_CM_S0"); }, helperTimeout)) {
        *error = (openbox ? QStringLiteral("xcompmgr") : name) + QStringLiteral(" did not start compositing");
        return false;
    }
    return true;
}

bool JourneyDesktop::startI3(PanelEdge barEdge, QString* error)
{
    // The bar with the tray and a status line that never changes, and nothing else: no
    // key bindings, no programs started.
    const QString configPath = m_environment.value(QStringLiteral("HOME")) + QStringLiteral("/i3-config");
    QFile config(configPath);
    const QByteArray position = barEdge == PanelEdge::bottom ? "bottom" : "top";
    if (!config.open(QIODevice::WriteOnly) ||
        config.write("# i3 config file (v4)\n"
                     "font pango:DejaVu Sans 9\n"
                     "bar {\n"
                     "    position " +
                     position +
                     "\n"
                     "    status_command echo journey; exec sleep 100000\n"
                     "}\n") < 0) {
        *error = QStringLiteral("cannot write i3's configuration");
        return false;
    }
    config.close();
    if (!startHelper(QStringLiteral("i3"), {QStringLiteral("-c"), configPath}, error))
        return false;
    m_windowManager = m_helpers.back().get();
    JourneyScreen screen(displayName());
    if (!waitUntil([&] { return screen.hasWindowManager(); }, helperTimeout)) {
        *error = QStringLiteral("i3 did not take the display");
        return false;
    }
    return true;
}

bool JourneyDesktop::startKWin(QString* error)
{
    // With its default settings in the journey's home; it composites in software on the virtual
    // display.
    if (!startHelper(QString::fromLatin1(kwinHelper.program), {QStringLiteral("--replace")}, error))
        return false;
    m_windowManager = m_helpers.back().get();
    JourneyScreen screen(displayName());
    if (!waitUntil([&] { return screen.hasWindowManager(); }, helperTimeout)) {
        *error = QStringLiteral("kwin did not take the display");
        return false;
    }
    if (!waitUntil([&] { return screen.selectionOwned("_NET_WM_CM_S0"); }, helperTimeout)) {
        *error = QStringLiteral("kwin did not start compositing");
        return false;
    }
    return true;
}

bool JourneyDesktop::startCompositingManager(QString* error)
{
    if (!startHelper(QStringLiteral("xcompmgr"), {}, error))
        return false;
    JourneyScreen screen(displayName());
    if (!waitUntil([&] { return screen.selectionOwned("_NET_WM_CM_S0"); }, helperTimeout)) {
        *error = QStringLiteral("xcompmgr did not start compositing");
        return false;
    }
    return true;
}

bool JourneyDesktop::startHelper(const QString& program, const QStringList& arguments, QString* error,
                                 const QProcessEnvironment* environment)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment ? *environment : m_environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(program, arguments);
    if (!process->waitForStarted()) {
        *error = program + QStringLiteral(" did not start: ") + process->errorString();
        return false;
    }
    m_helpers.push_back(std::move(process));
    return true;
}

bool JourneyDesktop::startSway(QString* error)
{
    const bool asRoot = ::geteuid() == 0;
    m_swayRuntime =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/journey-sway-XXXXXX"));
    const QString runtime = m_swayRuntime->path();
    if (!m_swayRuntime->isValid() || (asRoot && ::chown(qPrintable(runtime), swayUserId, swayUserId) != 0)) {
        *error = QStringLiteral("cannot make the compositor's runtime folder");
        return false;
    }
    // One output the size of the other journeys' screen; Xwayland from the start. Once it
    // runs, the compositor names its sockets in a file (after letting root onto the X display).
    QFile config(runtime + QStringLiteral("/config"));
    const QString grant = asRoot ? QStringLiteral("xhost +si:localuser:root >/dev/null 2>&1; ") : QString();
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(QStringLiteral("xwayland force\n"
                                    "output HEADLESS-1 resolution 1280x800 position 0 0\n"
                                    "exec sh -c '%1echo \"$DISPLAY $WAYLAND_DISPLAY\" > %2/sockets.new && "
                                    "mv %2/sockets.new %2/sockets'\n")
                         .arg(grant, runtime)
                         .toUtf8()) < 0) {
        *error = QStringLiteral("cannot write the compositor's configuration");
        return false;
    }
    config.close();
    if (asRoot && ::chown(qPrintable(config.fileName()), swayUserId, swayUserId) != 0) {
        *error = QStringLiteral("cannot hand the compositor its configuration");
        return false;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("HOME"), runtime);
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    // No GPU here: wlroots draws in memory.
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    QStringList arguments{QStringLiteral("sway"), QStringLiteral("-c"), config.fileName()};
    if (asRoot)
        arguments =
            QStringList{QStringLiteral("--reuid=%1").arg(swayUserId),
                        QStringLiteral("--regid=%1").arg(swayUserId), QStringLiteral("--clear-groups")} +
            arguments;
    process->start(asRoot ? QStringLiteral("setpriv") : QStringLiteral("sway"),
                   asRoot ? arguments : arguments.mid(1));
    if (!process->waitForStarted()) {
        *error = QStringLiteral("sway did not start: ") + process->errorString();
        return false;
    }
    QProcess* sway = process.get();
    m_helpers.push_back(std::move(process));

    QFile sockets(runtime + QStringLiteral("/sockets"));
    if (!waitUntil([&] { return sockets.exists() || sway->state() != QProcess::Running; }, helperTimeout) ||
        !sockets.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("sway did not bring up Xwayland");
        return false;
    }
    const QStringList names = QString::fromUtf8(sockets.readAll()).trimmed().split(QLatin1Char(' '));
    if (names.size() != 2) {
        *error = QStringLiteral("sway named no sockets");
        return false;
    }
    m_displayName = names.at(0);
    QProcessEnvironment compositor;
    compositor.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    compositor.insert(QStringLiteral("WAYLAND_DISPLAY"), names.at(1));
    compositor.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    m_wayland = compositor;
    JourneyScreen screen(m_displayName);
    if (!screen.isValid() || !waitUntil([&] { return screen.hasWindowManager(); }, helperTimeout)) {
        *error = QStringLiteral("this journey cannot reach sway's Xwayland at ") + m_displayName;
        return false;
    }
    return true;
}

bool JourneyDesktop::restartWindowManager()
{
    if (!m_windowManager || m_windowManager->state() != QProcess::Running)
        return false;
    // A restart lets go of every window (back onto the root) and frames them anew; the root's
    // substructure shows both.
    xcb_connection_t* connection = xcb_connect(qPrintable(displayName()), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    ::kill(pid_t(m_windowManager->processId()), SIGHUP);
    bool letGo = false;
    bool framedAgain = false;
    waitUntil(
        [&] {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                if ((event->response_type & ~0x80) == XCB_REPARENT_NOTIFY) {
                    const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
                    letGo = letGo || reparent->parent == root;
                    framedAgain = framedAgain || (letGo && reparent->parent != root);
                }
                std::free(event);
            }
            return framedAgain;
        },
        helperTimeout);
    xcb_disconnect(connection);
    return framedAgain;
}

void JourneyDesktop::pauseSecretService()
{
    if (m_keyring && m_keyring->state() == QProcess::Running)
        ::kill(pid_t(m_keyring->processId()), SIGSTOP);
}

void JourneyDesktop::resumeSecretService()
{
    if (m_keyring && m_keyring->state() == QProcess::Running)
        ::kill(pid_t(m_keyring->processId()), SIGCONT);
}

bool JourneyDesktop::startKeyring(bool loginKeyring, QString* error)
{
    // The login keyring, created on first use and unlocked by the password read from standard
    // input, as a desktop's log-in does it; without it every write would wait for a prompt.
    QStringList arguments{QStringLiteral("--foreground"), QStringLiteral("--components=secrets")};
    if (loginKeyring)
        arguments << QStringLiteral("--unlock");
    if (!startHelper(QStringLiteral("gnome-keyring-daemon"), arguments, error))
        return false;
    m_keyring = m_helpers.back().get();
    if (loginKeyring)
        m_helpers.back()->write("journey-keyring-password");
    m_helpers.back()->closeWriteChannel();
    // The keyring asks through the desktop's prompter, which nothing would start on this bus.
    if (!loginKeyring && !startHelper(QString::fromLatin1(prompterHelper.program), {}, error))
        return false;
    QDBusConnection bus =
        QDBusConnection::connectToBus(busAddress(), QStringLiteral("journey-keyring-check"));
    const bool registered = waitUntil(
        [&] {
            return bus.interface() &&
                   bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
        },
        helperTimeout);
    QDBusConnection::disconnectFromBus(QStringLiteral("journey-keyring-check"));
    if (!registered)
        *error = QStringLiteral("gnome-keyring-daemon did not offer the Secret Service");
    return registered;
}

} // namespace plumora::testing
