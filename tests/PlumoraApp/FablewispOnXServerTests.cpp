// The real executable on a real (virtual) X server: what a window manager and the X server see
// of the overlay, and a clean exit on SIGTERM. Skipped where Xvfb is not installed.

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TemporaryHome.h"
#include "TestSupport/TestXClient.h"
#include "TestSupport/XvfbServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace plumora::testing {
namespace {

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> own(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

using namespace std::chrono_literals;

// The program starts slowly on a loaded machine.
constexpr auto appTimeout = 10s;

class FablewispOnXServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!XvfbServer::isInstalled())
            GTEST_SKIP() << "Xvfb is not installed";
        // Tests and the executable share the build's bin folder.
        m_executable = QCoreApplication::applicationDirPath() + QStringLiteral("/fablewisp");
        ASSERT_TRUE(QFileInfo(m_executable).isExecutable()) << m_executable.toStdString();

        QString error;
        ASSERT_TRUE(m_server.start(&error)) << error.toStdString();
        m_display = m_server.displayName().toLatin1();
        m_client = std::make_unique<TestXClient>(m_server.displayName());
        ASSERT_TRUE(m_client->isValid());

        m_connection = xcb_connect(m_display.constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_connection), 0);
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    }

    void TearDown() override
    {
        if (m_app.state() != QProcess::NotRunning) {
            m_app.kill();
            m_app.waitForFinished();
        }
        m_appLog += m_app.readAll();
        if (HasFailure())
            std::fprintf(stderr, "fablewisp's log:\n%s\n", m_appLog.constData());
        if (m_connection)
            xcb_disconnect(m_connection);
        m_client.reset();
    }

    void startApp()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        // Buses where nothing listens: without an address, libdbus would launch a session bus
        // through the display.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=/nonexistent/bus"));
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                           QStringLiteral("unix:path=/nonexistent/bus"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // In sanitizer builds: libdbus keeps one allocation for the life of the process.
        QFile suppressions(m_home.path() + QStringLiteral("/lsan-suppressions.txt"));
        if (suppressions.open(QIODevice::WriteOnly))
            suppressions.write("leak:libdbus-1.so\n");
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=") + suppressions.fileName() + QLatin1Char(':') +
                               environment.value(QStringLiteral("LSAN_OPTIONS")));
        m_app.setProcessEnvironment(environment);
        m_app.setProcessChannelMode(QProcess::MergedChannels);
        m_app.start(m_executable, {});
        ASSERT_TRUE(m_app.waitForStarted());
    }

    QByteArray textProperty(xcb_window_t window, xcb_atom_t property)
    {
        auto reply = own(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
        if (!reply)
            return {};
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    std::vector<xcb_window_t> topLevelWindows()
    {
        auto reply =
            own(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_screen->root), nullptr));
        if (!reply)
            return {};
        const xcb_window_t* children = xcb_query_tree_children(reply.get());
        return {children, children + xcb_query_tree_children_length(reply.get())};
    }

    bool isViewable(xcb_window_t window)
    {
        auto reply = own(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    std::optional<xcb_window_t> windowNamed(const QByteArray& name)
    {
        for (const xcb_window_t window : topLevelWindows())
            if (textProperty(window, XCB_ATOM_WM_NAME) == name)
                return window;
        return std::nullopt;
    }

    // Waits until the app's log holds `text`.
    bool appLogged(const QByteArray& text)
    {
        return waitUntil(
            [&] {
                m_app.waitForReadyRead(50);
                m_appLog += m_app.readAll();
                return m_appLog.contains(text);
            },
            appTimeout);
    }

    TemporaryHome m_home;
    QString m_executable;
    XvfbServer m_server{QSize(1024, 768)};
    std::unique_ptr<TestXClient> m_client; // plays the compositing manager
    QProcess m_app;
    QByteArray m_appLog;
    QByteArray m_display;
    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
};

// A guest has the companion features locked: start-up loads the packs but selects none, so the
// overlay has nothing to show and stays hidden, with or without compositing.
TEST_F(FablewispOnXServer, StartsForAGuestWithThePacksLoadedAndTheOverlayHidden)
{
    startApp();
    ASSERT_TRUE(appLogged("loaded 10 companion packs")) << "fablewisp did not start";
    m_client->setCompositing(true);
    const auto overlay = windowNamed("Fablewisp Overlay");
    EXPECT_FALSE(overlay && isViewable(*overlay)) << "a guest's overlay has no companion to show";
    EXPECT_FALSE(m_appLog.contains("The companion scene loaded"));

    m_app.terminate();
    ASSERT_TRUE(m_app.waitForFinished(10000));
    EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_app.exitCode(), 0);
}

} // namespace
} // namespace plumora::testing
