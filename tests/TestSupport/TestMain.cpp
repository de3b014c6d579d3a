// The main() of every test program: an offscreen Qt application with the software Quick
// backend, so view tests render without a display or GPU; or, where a program asks for it, Qt
// on xcb against a private Xvfb (see TestMain.h). Either way in a private session: its own home
// and runtime folder, and none of the machine's buses, sound server or display.

#include "TestSupport/TestMain.h"

#include "TestSupport/PrivatePulseServer.h"
#include "TestSupport/PrivateSession.h"
#include "TestSupport/PrivateXServerSharedMemory.h"
#include "TestSupport/XvfbServer.h"

#include "PlumoraLocalBackend/CryptoLibraryLifetime.h"

#include <QApplication>
#include <QLocale>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

namespace plumora::testing {

namespace {
bool qtOnPrivateXServer = false;
auto sharedMemory = XvfbServer::SharedMemory::WithClients;
bool privateSoundServer = false;
XvfbServer* server = nullptr;
QString serverError;
} // namespace

bool requestQtOnPrivateXServer()
{
    qtOnPrivateXServer = true;
    return true;
}

bool requestQtOnPrivateXServerWithoutSharedMemory(XvfbServer::SharedMemory how)
{
    sharedMemory = how;
    return requestQtOnPrivateXServer();
}

bool requestPrivateSoundServer()
{
    privateSoundServer = true;
    return true;
}

XvfbServer* privateXServer()
{
    return server;
}

QString privateXServerError()
{
    return serverError;
}

} // namespace plumora::testing

int main(int argc, char** argv)
{
    using namespace plumora::testing;
    // The backend's pool threads may still be winding down after hashing passwords as this
    // returns.
    if (!plumora::keepCryptoLibraryUntilProcessEnd()) {
        std::fprintf(stderr, "the crypto library did not start\n");
        return 1;
    }
    // Before anything reads the environment; outlives the application. A death test's re-run of
    // this program inherits its parent's session and dies without unwinding, so it makes none
    // of its own (it would be left behind).
    std::optional<PrivateSession> session;
    if (std::none_of(argv, argv + argc, [](const char* argument) {
            return std::string_view(argument).starts_with("--gtest_internal_run_death_test");
        }))
        session.emplace();
    ::testing::InitGoogleMock(&argc, argv);

    XvfbServer xvfb; // outlives the application, which disconnects from it first
    if (qtOnPrivateXServer) {
        xvfb.setSharedMemory(sharedMemory);
        if (!XvfbServer::isInstalled()) {
            serverError = QStringLiteral("Xvfb is not installed");
        } else if (xvfb.start(&serverError)) {
            qputenv("DISPLAY", xvfb.displayName().toLocal8Bit());
            qputenv("QT_QPA_PLATFORM", "xcb");
            server = &xvfb;
        }
        // Logical and device pixels agree on the private server.
        for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"})
            qunsetenv(name);
    }
    // Without the server the program still starts, offscreen; its X tests skip or fail with
    // the reason.
    if (!server && (qtOnPrivateXServer || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("FablewispTests"));
    // Times and numbers are written as US English writes them, whatever this machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (privateSoundServer) {
        QString soundServerError; // the tests that need the server skip with the reason
        PrivatePulseServer::shared(&soundServerError);
    }
    return RUN_ALL_TESTS();
}
