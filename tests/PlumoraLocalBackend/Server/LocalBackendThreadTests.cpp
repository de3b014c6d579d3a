#include "PlumoraLocalBackend/Server/LocalBackendThread.h"

#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/LocalBackendArea.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "TestSupport/EventLoopWait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

namespace plumora {
namespace {

using testing::waitUntil;

const QByteArray threadTestKey = "thread-test-install-key";

// "/test/v1/now" answers the backend's time; "/test/v1/held" waits, on the backend's thread,
// until the test lets it go (or ten seconds), as a slow query does.
class BackendThreadArea final : public LocalBackendArea
{
public:
    BackendThreadArea(Clock& clock, std::shared_future<void> released)
        : m_clock(clock), m_released(std::move(released))
    {
    }

    QCoro::Task<LocalReply> handle(LocalRequest request, LocalCaller) override
    {
        if (request.path.endsWith(QLatin1String("/held"))) {
            const bool released = m_released.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            co_return LocalReply::bytes(released ? "released" : "never released", "text/plain");
        }
        if (request.path.endsWith(QLatin1String("/thread")))
            co_return LocalReply::bytes(QThread::currentThread() == madeOn ? "own" : "other", "text/plain");
        co_return LocalReply::bytes(m_clock.now().toString(Qt::ISODate).toUtf8(), "text/plain");
    }

    QThread* const madeOn = QThread::currentThread();

private:
    Clock& m_clock;
    std::shared_future<void> m_released;
};

class LocalBackendThreadTest : public ::testing::Test
{
protected:
    void start(Duration jumped = Duration::zero())
    {
        backendThread = std::make_unique<LocalBackendThread>(
            [this](Clock& clock, QNetworkAccessManager& network) {
                LocalBackendOptions options;
                options.apiKey = threadTestKey;
                options.jwtSecret = QByteArray(64, 't');
                options.chatModel.discoveryUrls = {};
                LocalBackendThread::Served served;
                served.backend = std::make_unique<LocalBackend>(std::move(options), clock, network);
                area = std::make_unique<BackendThreadArea>(clock, releaseHeld.get_future().share());
                served.backend->addArea(QStringLiteral("/test/v1"), *area);
                served.server = std::make_unique<LocalBackendServer>(*served.backend);
                if (!served.server->start())
                    throw LocalStoreError("no loopback port");
                return served;
            },
            jumped);
    }

    void TearDown() override
    {
        backendThread.reset();
        area.reset();
    }

    QNetworkReply* get(const char* path)
    {
        QNetworkRequest request(QUrl(backendThread->baseUrl().toString() + QLatin1String(path)));
        request.setRawHeader("apikey", threadTestKey);
        return network.get(request);
    }

    QByteArray answer(const char* path)
    {
        std::unique_ptr<QNetworkReply> reply(get(path));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        return reply->readAll();
    }

    QNetworkAccessManager network;
    std::promise<void> releaseHeld;
    std::unique_ptr<BackendThreadArea> area;
    std::unique_ptr<LocalBackendThread> backendThread;
};

// The starting thread goes on while the backend is busy: here it is the one that lets the
// backend go, which it could never do if the backend answered on it.
TEST_F(LocalBackendThreadTest, TheStartingThreadRunsWhileTheBackendIsBusy)
{
    start();
    EXPECT_EQ(answer("/test/v1/thread"), "own") << "the backend answers on the thread it was made on";
    EXPECT_NE(area->madeOn, QThread::currentThread());

    std::unique_ptr<QNetworkReply> held(get("/test/v1/held"));
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] {
        if (++ticks == 3)
            releaseHeld.set_value();
    });
    ticking.start(1);
    ASSERT_TRUE(waitUntil([&] { return held->isFinished(); }));
    EXPECT_EQ(held->readAll(), "released");
    EXPECT_GE(ticks, 3);
}

// The backend's clock starts from the starting clock's jumps so far and follows the later ones.
TEST_F(LocalBackendThreadTest, ItsClockFollowsTheJumpsItIsTold)
{
    const QDateTime before = QDateTime::currentDateTimeUtc();
    start(std::chrono::hours(24));
    const QDateTime started = QDateTime::fromString(QString::fromUtf8(answer("/test/v1/now")), Qt::ISODate);
    EXPECT_GE(before.secsTo(started), 24 * 3600 - 1);

    backendThread->clockJumped(std::chrono::hours(24));
    const QDateTime jumped = QDateTime::fromString(QString::fromUtf8(answer("/test/v1/now")), Qt::ISODate);
    EXPECT_GE(before.secsTo(jumped), 48 * 3600 - 1);
}

// What the build throws reaches the starter, and the thread is stopped again.
TEST_F(LocalBackendThreadTest, AFailedBuildThrowsToTheStarter)
{
    EXPECT_THROW(LocalBackendThread(
                     [](Clock&, QNetworkAccessManager&) -> LocalBackendThread::Served {
                         throw LocalStoreError("the database is already in use");
                     },
                     Duration::zero()),
                 LocalStoreError);
}

} // namespace
} // namespace plumora
