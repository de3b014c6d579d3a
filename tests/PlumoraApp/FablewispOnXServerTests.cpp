// The real executable on a real (virtual) X server: what a window manager and the X server see
// of the overlay, and a clean exit on SIGTERM. Skipped where Xvfb is not installed.

#include "TestSupport/TemporaryHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace plumora::testing {
namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> own(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// Polls `condition` every 50 ms for up to `limitMs`.
template <typename Condition>
bool eventually(Condition condition, int limitMs = 10000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > limitMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

class FablewispOnXServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            GTEST_SKIP() << "Xvfb is not installed";
        // Tests and the executable share the build's bin folder.
        m_executable = QCoreApplication::applicationDirPath() + QStringLiteral("/fablewisp");
        ASSERT_TRUE(QFileInfo(m_executable).isExecutable()) << m_executable.toStdString();

        // -displayfd 1: the server picks a free display and prints its number once it is ready.
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        ASSERT_TRUE(m_server.waitForStarted());
        QByteArray number;
        ASSERT_TRUE(eventually([&] {
            m_server.waitForReadyRead(50);
            number += m_server.readAllStandardOutput();
            return number.contains('\n');
        })) << "Xvfb did not report its display";
        m_display = ":" + number.trimmed();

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
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished();
        }
    }

    void startApp()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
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

    // Acts as a compositing manager: owns the selection that announces one.
    void claimCompositingSelection()
    {
        const xcb_window_t owner = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, owner, m_screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(m_connection, owner, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

    xcb_atom_t atom(const char* name)
    {
        auto reply = own(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QByteArray textProperty(xcb_window_t window, xcb_atom_t property)
    {
        auto reply = own(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr));
        if (!reply)
            return {};
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    std::vector<xcb_atom_t> atomsProperty(xcb_window_t window, xcb_atom_t property)
    {
        auto reply = own(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_ATOM_ATOM, 0, 64), nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        return {values, values + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t)};
    }

    std::vector<xcb_window_t> topLevelWindows()
    {
        auto reply = own(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_screen->root), nullptr));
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
        return eventually([&] {
            m_app.waitForReadyRead(50);
            m_appLog += m_app.readAll();
            return m_appLog.contains(text);
        });
    }

    TemporaryHome m_home;
    QString m_executable;
    QProcess m_server;
    QProcess m_app;
    QByteArray m_appLog;
    QByteArray m_display;
    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
};

TEST_F(FablewispOnXServerTest, OverlayWaitsForCompositingThenCoversTheScreenAboveAndOffTheTaskbar)
{
    startApp();
    ASSERT_TRUE(appLogged("no compositing manager is running")) << "fablewisp did not start";
    const auto early = windowNamed("Fablewisp Overlay");
    EXPECT_FALSE(early && isViewable(*early)) << "without compositing the overlay would black out the screen";

    claimCompositingSelection();
    std::optional<xcb_window_t> overlay;
    ASSERT_TRUE(eventually([&] {
        overlay = windowNamed("Fablewisp Overlay");
        return overlay && isViewable(*overlay);
    })) << "the overlay did not appear once a compositing manager ran";

    auto geometry = own(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, *overlay), nullptr));
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->x, 0);
    EXPECT_EQ(geometry->y, 0);
    EXPECT_EQ(geometry->width, m_screen->width_in_pixels);
    EXPECT_EQ(geometry->height, m_screen->height_in_pixels);
    EXPECT_EQ(geometry->depth, 32) << "transparent pixels need an alpha channel";

    const auto states = atomsProperty(*overlay, atom("_NET_WM_STATE"));
    for (const char* expected : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_NE(std::find(states.begin(), states.end(), atom(expected)), states.end()) << expected;

    // Clicks pass through: the window's input shape is empty.
    auto input = own(xcb_shape_get_rectangles_reply(
        m_connection, xcb_shape_get_rectangles(m_connection, *overlay, XCB_SHAPE_SK_INPUT), nullptr));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->rectangles_len, 0);

    m_app.terminate();
    ASSERT_TRUE(m_app.waitForFinished(10000));
    EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_app.exitCode(), 0);
}

} // namespace
} // namespace plumora::testing
