// Any bytes as what a local program sends the local backend's port: one or more HTTP requests
// (or a WebSocket upgrade and what follows it) on one real loopback connection, through the
// bounded listener, the HTTP server and every area's handler. The server may answer or close;
// it must not crash, and the connection's end frees everything it held.

#include "FuzzReplay/FuzzTarget.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/LocalBackendOptions.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTcpSocket>
#include <QThreadPool>

#include <cstdlib>
#include <limits>

using namespace plumora;

namespace {

LocalBackendOptions fuzzOptions()
{
    LocalBackendOptions options;
    options.apiKey = "fuzz-key";
    options.jwtSecret = "fuzz-jwt-secret";
    // Small enough that the fuzzer reaches the bound; no model is looked for.
    options.maxRequestBytes = 64 * 1024;
    options.maxRequestsPerSecond = std::numeric_limits<int>::max();
    options.chatModel.discoveryUrls.clear();
    return options;
}

// Runs the event loop and the clock's due work until nothing happens for a few turns in a row
// and no worker runs (a password hash takes a while, and its answer comes back as an event). A
// harness has no condition to wait for, unlike a test: any outcome is fine but a crash.
void settle(VirtualClock& clock)
{
    QEventLoop loop;
    QThreadPool& workers = *QThreadPool::globalInstance();
    for (int quiet = 0, turns = 0; quiet < 4 && turns < 10000; ++turns) {
        clock.runDue();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool busy = loop.processEvents(QEventLoop::AllEvents);
        if (workers.activeThreadCount() > 0) {
            workers.waitForDone(10);
            quiet = 0;
        } else {
            quiet = busy ? 0 : quiet + 1;
        }
    }
}

} // namespace

PLUMORA_FUZZ_TARGET(LocalBackendRequestFuzzer)
{
    testing::ensureFuzzApplication();
    static VirtualClock clock;
    static QNetworkAccessManager network;
    static LocalBackend backend(fuzzOptions(), clock, network);
    static LocalBackendServer server(backend);
    static const bool listening = server.start();
    if (!listening)
        std::abort();

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
    if (!client.waitForConnected(5000))
        std::abort();
    client.write(reinterpret_cast<const char*>(data), qint64(size));
    client.flush();
    settle(clock);
    client.readAll();
    client.abort();
    settle(clock);
    return 0;
}
