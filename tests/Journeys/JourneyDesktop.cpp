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
constexpr Helper desktopHelpers[] = {{"Xvfb", "xvfb"},
                                     {"trayer", "trayer"},
                                     {"dbus-daemon", "dbus-daemon"},
                                     {"pulseaudio", "pulseaudio"},
                                     {"pactl", "pulseaudio-utils"}};
constexpr Helper openboxHelpers[] = {{"openbox", "openbox"}, {"xcompmgr", "xcompmgr"}};
constexpr Helper xfwm4Helper{"xfwm4", "xfwm4"};
constexpr Helper keyringHelper{"gnome-keyring-daemon", "gnome-keyring"};
// Shows the keyring's password prompts; not on the search path.
constexpr Helper prompterHelper{"/usr/libexec/gcr-prompter", "gcr"};
constexpr Helper accessibilityBusHelper{"/usr/libexec/at-spi-bus-launcher", "at-spi2-core"};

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
    if (options.windowManager == WindowManager::openbox) {
        for (const Helper& each : openboxHelpers)
            if (!hasProgram(each.program))
                missing << QString::fromLatin1(each.package);
    } else if (!hasProgram(xfwm4Helper.program)) {
        missing << QString::fromLatin1(xfwm4Helper.package);
    }
    if (options.secretService && !hasProgram(keyringHelper.program))
        missing << QString::fromLatin1(keyringHelper.package);
    if (options.secretService && !options.loginKeyring && !hasProgram(prompterHelper.program))
        missing << QString::fromLatin1(prompterHelper.package);
    if (options.accessibilityBus && !hasProgram(accessibilityBusHelper.program))
        missing << QString::fromLatin1(accessibilityBusHelper.package);
    return missing;
}

bool JourneyDesktop::start(const Options& options, const QString& home, QString* error)
{
    QString soundError;
    if (!m_sound.start(&soundError)) {
        *error = QStringLiteral("the sound server did not start: ") + soundError;
        return false;
    }
    if (!m_xvfb.start(error) || !m_bus.start(error))
        return false;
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
    m_environment.insert(QStringLiteral("DISPLAY"), displayName());
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress());
    // No system bus: the desktop's session and power services are not part of the journeys.
    m_environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                         QStringLiteral("unix:path=/nonexistent/bus"));
    m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Logical and device pixels agree, so screen checks can use window coordinates.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"})
        m_environment.remove(QString::fromLatin1(name));

    JourneyScreen screen(displayName());
    if (!screen.isValid()) {
        *error = QStringLiteral("cannot reach the virtual display");
        return false;
    }
    if (!startWindowManager(options.windowManager, error))
        return false;
    if (!startHelper(
            QStringLiteral("trayer"),
            {QStringLiteral("--edge"),
             options.panelEdge == PanelEdge::bottom ? QStringLiteral("bottom") : QStringLiteral("top"),
             QStringLiteral("--align"), QStringLiteral("right"), QStringLiteral("--widthtype"),
             QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24"),
             QStringLiteral("--transparent"), QStringLiteral("false"), QStringLiteral("--SetPartialStrut"),
             QStringLiteral("true")},
            error))
        return false;
    if (!waitUntil([&] { return screen.selectionOwned("_NET_SYSTEM_TRAY_S0"); }, helperTimeout)) {
        *error = QStringLiteral("trayer did not take the tray");
        return false;
    }
    if (options.accessibilityBus && !startAccessibilityBus(error))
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

bool JourneyDesktop::startWindowManager(WindowManager windowManager, QString* error)
{
    JourneyScreen screen(displayName());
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
    if (openbox && !startHelper(QStringLiteral("xcompmgr"), {}, error))
        return false;
    if (!waitUntil([&] { return screen.selectionOwned("_NET_WM_CM_S0"); }, helperTimeout)) {
        *error = (openbox ? QStringLiteral("xcompmgr") : name) + QStringLiteral(" did not start compositing");
        return false;
    }
    return true;
}

bool JourneyDesktop::startHelper(const QString& program, const QStringList& arguments, QString* error)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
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
