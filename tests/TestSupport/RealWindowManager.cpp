#include "TestSupport/RealWindowManager.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace plumora::testing {

namespace {

bool ownsManagerSelection(xcb_connection_t* connection, int screen)
{
    const QByteArray name = "WM_S" + QByteArray::number(screen);
    auto* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    auto* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    std::free(atom);
    return owned;
}

xcb_window_t parentOf(xcb_connection_t* connection, xcb_window_t window)
{
    auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    const xcb_window_t parent = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
    std::free(tree);
    return parent;
}

} // namespace

RealWindowManager::RealWindowManager(Kind kind) : m_kind(kind) {}

RealWindowManager::~RealWindowManager()
{
    stop();
}

const char* RealWindowManager::name(Kind kind)
{
    switch (kind) {
    case Kind::openbox:
        return "openbox";
    case Kind::xfwm4:
        return "xfwm4";
    case Kind::fluxbox:
        return "fluxbox";
    }
    return "";
}

bool RealWindowManager::isInstalled(Kind kind)
{
    if (QStandardPaths::findExecutable(QString::fromLatin1(name(kind))).isEmpty())
        return false;
    return kind != Kind::xfwm4 ||
           !QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty();
}

bool RealWindowManager::start(const QString& displayName, QString* error)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // fluxbox writes its first settings into the home; never the user's.
    environment.insert(QStringLiteral("HOME"), m_home.path());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // Its own group, so its helpers (the bus, the settings daemon) stop with it.
    m_process.setChildProcessModifier([] { setpgid(0, 0); });
    if (m_kind == Kind::openbox)
        m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    else if (m_kind == Kind::fluxbox)
        m_process.start(QStringLiteral("fluxbox"), {});
    else
        m_process.start(QStringLiteral("dbus-run-session"), {QStringLiteral("--"), QStringLiteral("xfwm4"),
                                                             QStringLiteral("--sm-client-disable")});
    if (!m_process.waitForStarted(5000)) {
        *error = QStringLiteral("cannot start %1").arg(QString::fromLatin1(name(m_kind)));
        return false;
    }
    m_group = m_process.processId();

    // Owning the selection comes before it handles requests: openbox drops the windows mapped
    // while it starts. It is ready once it has put a window of ours into a frame.
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(displayName.toLocal8Bit().constData(), &screen);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    bool managing = false;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!xcb_connection_has_error(connection) && elapsed.elapsed() < 10000 &&
           m_process.state() == QProcess::Running) {
        // fluxbox never takes the selection; it frames the windows already mapped as it starts.
        if (m_kind == Kind::fluxbox || ownsManagerSelection(connection, screen)) {
            xcb_map_window(connection, probe);
            if ((managing = parentOf(connection, probe) != root))
                break;
        }
        QThread::msleep(50);
    }
    xcb_destroy_window(connection, probe);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    if (!managing) {
        stop();
        *error = QStringLiteral("%1 did not take the display").arg(QString::fromLatin1(name(m_kind)));
    }
    return managing;
}

void RealWindowManager::stop()
{
    if (m_group <= 0)
        return;
    kill(pid_t(-m_group), SIGTERM);
    if (!m_process.waitForFinished(5000)) {
        kill(pid_t(-m_group), SIGKILL);
        m_process.waitForFinished(5000);
    }
    // The window manager may outlive the bus wrapper that leads its group by a moment; the next
    // one cannot take the display until it is gone.
    QElapsedTimer elapsed;
    elapsed.start();
    while (kill(pid_t(-m_group), 0) == 0) {
        if (elapsed.elapsed() > 5000)
            kill(pid_t(-m_group), SIGKILL);
        QThread::msleep(20);
    }
    m_group = 0;
}

} // namespace plumora::testing
