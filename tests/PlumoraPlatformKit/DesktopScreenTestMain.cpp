// The main() of the screen tests: Qt runs on its xcb platform against a private Xvfb, which
// has to exist before the application object connects to it.

#include "XvfbServer.h"

#include <QGuiApplication>

#include <gmock/gmock.h>

namespace plumora::testing {
XvfbServer* screenTestServer = nullptr;
QString screenTestServerError;
} // namespace plumora::testing

int main(int argc, char** argv)
{
    using plumora::testing::XvfbServer;
    ::testing::InitGoogleMock(&argc, argv);
    XvfbServer server; // outlives the application, which disconnects from it first
    QString error;
    if (XvfbServer::isInstalled() && server.start(&error)) {
        qputenv("DISPLAY", server.displayName().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        plumora::testing::screenTestServer = &server;
    } else {
        // The tests skip or fail with the reason; Qt still needs a platform to start.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        plumora::testing::screenTestServerError = error;
    }
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"})
        qunsetenv(name);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
