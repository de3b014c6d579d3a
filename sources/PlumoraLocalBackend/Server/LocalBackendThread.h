#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "PlumoraPlatformKit/Speech/SpeechRecognitionEngine.h"

#include <QThread>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace plumora {

// The local backend on a thread of its own: its database connection, its sockets and its timers
// are made there, live there and end there, so a slow query or a long reply never holds the
// thread that started it. That thread reaches it over its socket only, as a hosted backend; the
// few calls below are queued to it and never wait for it.
//
// Its time is a RealClock of its own, which follows the starting thread's clock through its jumps
// and sleeps when told (clockJumped(), resumedAfterSleep()).
class LocalBackendThread
{
public:
    // What the thread serves, made there.
    struct Served
    {
        // What the voice agent hears with, when it is made on the thread too.
        std::unique_ptr<SpeechRecognitionEngine> speechRecognition;
        std::unique_ptr<LocalBackend> backend;
        // Made after the backend it carries, so it goes first.
        std::unique_ptr<LocalBackendServer> server;
    };
    // Builds the backend and its transport on the thread with the thread's clock and network
    // access; may throw (LocalStoreError), which the constructor passes on.
    using Build = std::function<Served(Clock& clock, QNetworkAccessManager& network)>;

    // Starts the thread and waits until `build` has run there; `jumped` is what the starting
    // thread's clock has jumped so far. Throws what `build` threw, the thread stopped again.
    LocalBackendThread(Build build, Duration jumped);
    // Ends what the thread serves there (its transport first), then the thread, and joins it.
    ~LocalBackendThread();

    LocalBackendThread(const LocalBackendThread&) = delete;
    LocalBackendThread& operator=(const LocalBackendThread&) = delete;

    // The transport's port and address, as it listens (0 and empty when it does not).
    quint16 port() const { return m_port; }
    QUrl baseUrl() const { return m_baseUrl; }
    // Whether the transport takes its callers in; a served call shows here once it has run there.
    bool isServing() const { return m_serving.load(); }

    // Queued to the thread; harmless when nothing is held.
    void serveHeldConnections();
    // Queued: the thread's clock jumps by as much, and its timers that fell due run.
    void clockJumped(Duration by);
    // Queued: the thread's timers that fell due while the computer slept run.
    void resumedAfterSleep();

private:
    struct OnTheThread;

    void runThere(std::function<void(OnTheThread&)> work);

    QThread m_thread;
    // Where work is queued to: an object of the thread's, destroyed once the thread has ended.
    QObject m_context;
    // Made, used and destroyed on m_thread only.
    std::unique_ptr<OnTheThread> m_there;
    quint16 m_port = 0;
    QUrl m_baseUrl;
    std::atomic<bool> m_serving{false};
};

} // namespace plumora
