// A held stage window under weston, on its Xwayland: weston frames every window it manages
// inside a shadow margin and ignores moves, so the window must end where it was placed all the
// same.

#include "TestSupport/EventLoopWait.h"
#include "TestSupport/NestedWeston.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace plumora {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

struct WestonWindowFacts
{
    bool viewable = false;
    bool overrideRedirect = false;
    QPoint onRoot;
};

WestonWindowFacts westonWindowFacts(xcb_connection_t* connection, xcb_window_t window)
{
    WestonWindowFacts facts;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    if (!attributes)
        return facts;
    facts.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    facts.overrideRedirect = attributes->override_redirect != 0;
    std::free(attributes);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_translate_coordinates_reply_t* offset = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
    if (offset) {
        facts.onRoot = QPoint(offset->dst_x, offset->dst_y);
        std::free(offset);
    }
    return facts;
}

TEST(HeldWindowUnderWeston, AFramelessStageOverTheScreenLandsAtTheOrigin)
{
    if (!testing::NestedWeston::isInstalled())
        GTEST_SKIP() << "weston or Xwayland is not installed (Debian packages weston, xwayland)";
    testing::NestedWeston weston;
    QString problem;
    ASSERT_TRUE(weston.start(&problem)) << problem.toStdString();

    QProcess stage;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), weston.displayName());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    stage.setProcessEnvironment(environment);
    stage.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    stage.start(QCoreApplication::applicationDirPath() + QStringLiteral("/plumora_held_stage_window"), {});
    ASSERT_TRUE(stage.waitForStarted() && stage.waitForReadyRead(20000)) << "the stage window did not show";
    const auto window = xcb_window_t(stage.readLine().trimmed().toULong());
    ASSERT_NE(window, xcb_window_t(XCB_WINDOW_NONE));

    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
        xcb_connect(qPrintable(weston.displayName()), nullptr), &xcb_disconnect);
    ASSERT_EQ(xcb_connection_has_error(connection.get()), 0);
    // Landed means shown at the origin past weston: a managed window can pass the origin on its
    // way to where weston holds it, and the program takes it past weston only after that.
    WestonWindowFacts facts;
    const bool landed = waitUntil(
        [&] {
            facts = westonWindowFacts(connection.get(), window);
            return facts.viewable && facts.onRoot == QPoint(0, 0) && facts.overrideRedirect;
        },
        20s);
    EXPECT_TRUE(landed) << "the stage is at " << facts.onRoot.x() << ", " << facts.onRoot.y()
                        << (facts.viewable ? "" : ", not shown");
    EXPECT_TRUE(facts.overrideRedirect) << "weston manages the stage still";
    stage.kill();
    stage.waitForFinished();
}

} // namespace
} // namespace plumora
