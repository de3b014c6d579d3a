#include "PlumoraLocalBackend/Server/LocalBackendThread.h"

#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "PlumoraPlatformKit/Speech/SpeechRecognitionEngine.h"

#include <QNetworkAccessManager>

#include <exception>

namespace plumora {

struct LocalBackendThread::OnTheThread
{
    // Declared in the order they are made; the transport goes first, the clock last.
    RealClock clock;
    QNetworkAccessManager network;
    Served served;
};

LocalBackendThread::LocalBackendThread(Build build, Duration jumped)
{
    m_thread.setObjectName(QStringLiteral("local backend"));
    m_context.moveToThread(&m_thread);
    m_thread.start();
    std::exception_ptr failure;
    // The one wait on the thread: start-up needs the address before any client is made.
    QMetaObject::invokeMethod(
        &m_context,
        [&] {
            try {
                auto there = std::make_unique<OnTheThread>();
                if (jumped > Duration::zero())
                    there->clock.jumpAhead(jumped);
                there->served = build(there->clock, there->network);
                if (there->served.server) {
                    m_port = there->served.server->port();
                    m_baseUrl = there->served.server->baseUrl();
                    m_serving = there->served.server->isServing();
                }
                m_there = std::move(there);
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) {
        m_thread.quit();
        m_thread.wait();
        std::rethrow_exception(failure);
    }
}

LocalBackendThread::~LocalBackendThread()
{
    // After whatever was queued before; what it serves ends on its own thread.
    QMetaObject::invokeMethod(
        &m_context, [this] { m_there.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void LocalBackendThread::runThere(std::function<void(OnTheThread&)> work)
{
    QMetaObject::invokeMethod(
        &m_context,
        [this, work = std::move(work)] {
            if (m_there)
                work(*m_there);
        },
        Qt::QueuedConnection);
}

void LocalBackendThread::serveHeldConnections()
{
    runThere([this](OnTheThread& there) {
        if (!there.served.server)
            return;
        there.served.server->serveHeldConnections();
        m_serving = there.served.server->isServing();
    });
}

void LocalBackendThread::clockJumped(Duration by)
{
    runThere([by](OnTheThread& there) { there.clock.jumpAhead(by); });
}

void LocalBackendThread::resumedAfterSleep()
{
    runThere([](OnTheThread& there) { there.clock.resumeAfterSleep(); });
}

} // namespace plumora
