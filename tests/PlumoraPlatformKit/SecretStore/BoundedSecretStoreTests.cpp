#include "PlumoraPlatformKit/SecretStore/BoundedSecretStore.h"

#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <coroutine>
#include <optional>
#include <vector>

namespace plumora {
namespace {

using namespace std::chrono_literals;

const QString kStoreService = QStringLiteral("com.plumora.fablewisp");
const QString kKeyAccount = QStringLiteral("local-backend-api-key");

// A secret service stuck behind a prompt: it takes every call and answers none until told,
// then answers each held call with what it is told.
class SilentSecretStore final : public PlumoraSecretStore
{
public:
    ~SilentSecretStore() override { answerLate({}, false); }

    QCoro::Task<std::optional<QString>> stringValue(QString account) override
    {
        const SecretLookup found = co_await lookup(std::move(account));
        co_return found.outcome == SecretLookup::Outcome::found ? std::optional<QString>(found.value)
                                                                : std::nullopt;
    }
    QCoro::Task<SecretLookup> lookup(QString) override
    {
        ++m_calls;
        co_await Held{this};
        co_return m_lateLookup;
    }
    QCoro::Task<bool> setStringValue(QString, QString) override
    {
        ++m_calls;
        co_await Held{this};
        co_return m_lateWrite;
    }

    int calls() const { return m_calls; }
    void answerLate(SecretLookup lookup, bool written)
    {
        m_lateLookup = std::move(lookup);
        m_lateWrite = written;
        for (std::coroutine_handle<> held : std::exchange(m_held, {}))
            held.resume();
    }

private:
    struct Held
    {
        SilentSecretStore* store;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { store->m_held.push_back(handle); }
        void await_resume() const noexcept {}
    };

    std::vector<std::coroutine_handle<>> m_held;
    SecretLookup m_lateLookup;
    bool m_lateWrite = false;
    int m_calls = 0;
};

// Runs a call on the virtual clock, with no event loop: it ends when the store answers or the
// clock passes its time.
template <typename T> class Call
{
public:
    explicit Call(QCoro::Task<T> task) : m_running(run(std::move(task), m_result)) {}
    bool finished() const { return m_result.has_value(); }
    const T& result() const { return *m_result; }

private:
    static QCoro::Task<> run(QCoro::Task<T> task, std::optional<T>& into) { into = co_await std::move(task); }

    std::optional<T> m_result;
    QCoro::Task<> m_running;
};

class BoundedSecretStoreTest : public ::testing::Test
{
protected:
    BoundedSecretStore bounded(PlumoraSecretStore& inner, const QString& service = kStoreService)
    {
        return BoundedSecretStore(
            {.store = inner, .serviceName = service, .fallback = fallback, .clock = clock});
    }
    // Leaves the service unanswered: a read past its time.
    void leaveACallUnanswered(BoundedSecretStore& store)
    {
        Call<SecretLookup> read(store.lookup(QStringLiteral("any")));
        clock.advance(BoundedSecretStore::defaultPatience);
        ASSERT_TRUE(read.finished());
        ASSERT_TRUE(fallback->serviceUnanswered());
    }

    QTemporaryDir support;
    VirtualClock clock;
    std::shared_ptr<SecretStoreFallback> fallback =
        std::make_shared<SecretStoreFallback>(support.path(), QDBusConnection(QStringLiteral("no bus")));
    QSignalSpy fileInUse{fallback.get(), &SecretStoreFallback::fileInUse};
    QSignalSpy stoppedAnswering{fallback.get(), &SecretStoreFallback::serviceStoppedAnswering};
    QSignalSpy answersAgain{fallback.get(), &SecretStoreFallback::serviceAnswersAgain};
};

TEST_F(BoundedSecretStoreTest, AStoreThatAnswersInTimeGivesItsOwnAnswerAndTheFileStaysUnused)
{
    SimSecretStore inner;
    inner.setRawEntry(kKeyAccount, "stored");
    BoundedSecretStore store(bounded(inner));
    Call<SecretLookup> read(store.lookup(kKeyAccount));
    ASSERT_TRUE(read.finished());
    EXPECT_EQ(read.result().outcome, SecretLookup::Outcome::found);
    EXPECT_EQ(read.result().value, QStringLiteral("stored"));
    Call<bool> write(store.setStringValue(QStringLiteral("newer"), kKeyAccount));
    ASSERT_TRUE(write.finished());
    EXPECT_TRUE(write.result());
    EXPECT_EQ(inner.rawEntry(kKeyAccount), QByteArray("newer"));

    EXPECT_EQ(clock.pendingTimerCount(), 0) << "a time limit outlived its answered call";
    EXPECT_FALSE(fallback->serviceUnanswered());
    EXPECT_FALSE(fallback->file().value(kStoreService, kKeyAccount));
    EXPECT_EQ(fileInUse.count(), 0);
}

// Past its time a read never says "no entry": the service may hold one it could not give, and
// a caller that heard "no entry" would make a new secret over it.
TEST_F(BoundedSecretStoreTest, AReadPastItsTimeGivesTheFilesEntryOrUnavailable)
{
    struct Case
    {
        const char* name;
        std::optional<QString> inFile;
        SecretLookup expected;
    };
    const Case cases[] = {
        {"the file holds it", QStringLiteral("kept"), {SecretLookup::Outcome::found, QStringLiteral("kept")}},
        {"the file lacks it", std::nullopt, {SecretLookup::Outcome::unavailable, {}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QTemporaryDir folder;
        auto ownFallback =
            std::make_shared<SecretStoreFallback>(folder.path(), QDBusConnection(QStringLiteral("no bus")));
        if (each.inFile) {
            ASSERT_TRUE(ownFallback->file().setValue(kStoreService, kKeyAccount, *each.inFile));
        }
        SilentSecretStore inner;
        BoundedSecretStore store(
            {.store = inner, .serviceName = kStoreService, .fallback = ownFallback, .clock = clock});

        Call<SecretLookup> read(store.lookup(kKeyAccount));
        clock.advance(BoundedSecretStore::defaultPatience - 1ms);
        EXPECT_FALSE(read.finished()) << "gave up before its time";
        clock.advance(1ms);
        ASSERT_TRUE(read.finished());
        EXPECT_EQ(read.result().outcome, each.expected.outcome);
        EXPECT_EQ(read.result().value, each.expected.value);
        EXPECT_TRUE(ownFallback->serviceUnanswered());
    }
}

TEST_F(BoundedSecretStoreTest, AWritePastItsTimeIsKeptInTheFile)
{
    SilentSecretStore inner;
    BoundedSecretStore store(bounded(inner));
    Call<bool> write(store.setStringValue(QStringLiteral(" session \n"), kKeyAccount));
    clock.advance(BoundedSecretStore::defaultPatience);
    ASSERT_TRUE(write.finished());
    EXPECT_TRUE(write.result());
    EXPECT_EQ(fallback->file().value(kStoreService, kKeyAccount), QStringLiteral("session"));
    const auto kept = fallback->takeKeptWhileUnanswered(kStoreService);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.at(kKeyAccount), QStringLiteral("session"))
        << "the move into the service would not find it";
}

// The service takes one request at a time: once a call is stuck, every store of the program
// answers from the file at once rather than queueing behind it.
TEST_F(BoundedSecretStoreTest, WhileACallIsUnansweredEveryStoreAnswersFromTheFileAtOnce)
{
    SilentSecretStore inner;
    BoundedSecretStore store(bounded(inner));
    ASSERT_NO_FATAL_FAILURE(leaveACallUnanswered(store));
    const int callsSoFar = inner.calls();

    SilentSecretStore sessionInner;
    const QString sessionService = QStringLiteral("com.plumora.fablewisp.auth");
    BoundedSecretStore session(bounded(sessionInner, sessionService));
    Call<bool> write(session.setStringValue(QStringLiteral("tokens"), kKeyAccount));
    Call<SecretLookup> readBack(session.lookup(kKeyAccount));
    Call<SecretLookup> readMissing(store.lookup(kKeyAccount));
    ASSERT_TRUE(write.finished() && readBack.finished() && readMissing.finished()) << "a call waited";
    EXPECT_TRUE(write.result());
    EXPECT_EQ(readBack.result().value, QStringLiteral("tokens"));
    EXPECT_EQ(readMissing.result().outcome, SecretLookup::Outcome::unavailable);
    EXPECT_EQ(inner.calls(), callsSoFar);
    EXPECT_EQ(sessionInner.calls(), 0);

    EXPECT_EQ(stoppedAnswering.count(), 1) << "the person is told once";
    EXPECT_EQ(fileInUse.count(), 1);
}

TEST_F(BoundedSecretStoreTest, ALateAnswerEndsTheWaitAndCallsForTheMove)
{
    SilentSecretStore inner;
    BoundedSecretStore store(bounded(inner));
    ASSERT_NO_FATAL_FAILURE(leaveACallUnanswered(store));
    inner.answerLate({SecretLookup::Outcome::notFound, {}}, true);
    EXPECT_FALSE(fallback->serviceUnanswered());
    EXPECT_EQ(answersAgain.count(), 1);

    // Calls reach the service again.
    SimSecretStore answering;
    BoundedSecretStore next(bounded(answering));
    Call<bool> write(next.setStringValue(QStringLiteral("value"), kKeyAccount));
    ASSERT_TRUE(write.finished());
    EXPECT_EQ(answering.rawEntry(kKeyAccount), QByteArray("value"));
    EXPECT_FALSE(fallback->file().value(kStoreService, kKeyAccount));
}

// A service that gives up (a prompt dismissed) answers nothing: nothing is moved into it.
TEST_F(BoundedSecretStoreTest, ALateFailureEndsTheWaitWithoutAMove)
{
    SilentSecretStore inner;
    BoundedSecretStore store(bounded(inner));
    ASSERT_NO_FATAL_FAILURE(leaveACallUnanswered(store));
    inner.answerLate({SecretLookup::Outcome::unavailable, {}}, false);
    EXPECT_FALSE(fallback->serviceUnanswered());
    EXPECT_EQ(answersAgain.count(), 0);
}

// Two calls stuck at once: the service is unanswered until the last of them ends.
TEST_F(BoundedSecretStoreTest, TheServiceStaysUnansweredUntilItsLastStuckCallEnds)
{
    SilentSecretStore first;
    SilentSecretStore second;
    BoundedSecretStore one(bounded(first));
    BoundedSecretStore other(bounded(second));
    Call<SecretLookup> a(one.lookup(kKeyAccount));
    Call<SecretLookup> b(other.lookup(kKeyAccount));
    clock.advance(BoundedSecretStore::defaultPatience);
    ASSERT_TRUE(a.finished() && b.finished());

    first.answerLate({SecretLookup::Outcome::notFound, {}}, true);
    EXPECT_TRUE(fallback->serviceUnanswered());
    EXPECT_EQ(answersAgain.count(), 0);
    second.answerLate({SecretLookup::Outcome::unavailable, {}}, false);
    EXPECT_FALSE(fallback->serviceUnanswered());
    EXPECT_EQ(answersAgain.count(), 1) << "one of them was answered";
}

// The caller's wait does not depend on the store that made the call.
TEST_F(BoundedSecretStoreTest, ACallWhoseStoreIsGoneStillEndsFromTheFile)
{
    SilentSecretStore inner;
    ASSERT_TRUE(fallback->file().setValue(kStoreService, kKeyAccount, QStringLiteral("kept")));
    auto store = std::make_unique<BoundedSecretStore>(BoundedSecretStore::Parts{
        .store = inner, .serviceName = kStoreService, .fallback = fallback, .clock = clock});
    Call<SecretLookup> read(store->lookup(kKeyAccount));
    store.reset();
    clock.advance(BoundedSecretStore::defaultPatience);
    ASSERT_TRUE(read.finished());
    EXPECT_EQ(read.result().value, QStringLiteral("kept"));
}

} // namespace
} // namespace plumora
