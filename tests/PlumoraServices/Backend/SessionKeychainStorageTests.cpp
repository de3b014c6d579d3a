#include "BackendTestSupport.h"

#include "PlumoraPlatformKit/SecretStore/BoundedSecretStore.h"
#include "PlumoraPlatformKit/SecretStore/PendingSecretWrites.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/BackendSessionKeychainStorage.h"
#include "PlumoraServices/Backend/PlumoraSupabaseSessionStorage.h"

#include "TestSupport/EventLoopWait.h"

#include <QTemporaryDir>

#include <coroutine>
#include <deque>

namespace plumora::testing {
namespace {

const QString sessionKey = QString::fromLatin1(BackendSession::storageKey);

// The session kept in a keychain: the Sim secret store stands in for the desktop's.
class SessionKeychain : public BackendTest
{
protected:
    SessionKeychain()
    {
        auto store = std::make_unique<SimSecretStore>();
        keychain = store.get();
        factory().useSessionStorage(PlumoraSupabaseSessionStorage::make(
            PlumoraSupabaseSessionStorageMode::keychain, QString(), std::move(store), clock));
    }

    bool restore() { return waitForTaskResult(factory().restoreSession()); }

    SimSecretStore* keychain = nullptr;
};

TEST_F(SessionKeychain, ASignInIsWrittenThroughAndRestoredAtTheNextLaunch)
{
    auto client = signedInClient();
    ASSERT_TRUE(waitUntil([&] { return keychain->rawEntry(sessionKey).has_value(); }));
    const QByteArray stored = *keychain->rawEntry(sessionKey);
    EXPECT_TRUE(stored.contains(client->session().tokens()->refreshToken.toUtf8()));

    // The next launch: a new factory over the same keychain entries.
    auto relaunched = std::make_unique<SimSecretStore>();
    relaunched->setRawEntry(sessionKey, stored);
    PlumoraSupabaseClientFactory next(configuration(), network, clock);
    next.useSessionStorage(PlumoraSupabaseSessionStorage::make(PlumoraSupabaseSessionStorageMode::keychain,
                                                               QString(), std::move(relaunched), clock));
    EXPECT_FALSE(next.session()->isSignedIn());
    EXPECT_TRUE(waitForTaskResult(next.restoreSession()));
    EXPECT_EQ(next.session()->tokens()->userId(), adaId);
}

TEST_F(SessionKeychain, SignOutErasesTheItem)
{
    auto client = signedInClient();
    waitForTask(client->signOut(BackendSignOutScope::local));
    ASSERT_TRUE(waitUntil([&] { return !keychain->rawEntry(sessionKey).has_value(); }));
}

// A keychain that refuses the erase would sign the user in again at the next launch: the sign-out
// stops before anything is revoked, and the session stays, here and in the keychain.
TEST_F(SessionKeychain, ASignOutTheKeychainRefusesKeepsTheSessionAndRevokesNothing)
{
    auto client = signedInClient();
    ASSERT_TRUE(waitUntil([&] { return keychain->rawEntry(sessionKey).has_value(); }));
    keychain->setReachable(false);
    bool kept = false;
    try {
        waitForTask(client->signOut(BackendSignOutScope::global));
    } catch (const BackendSessionKept&) {
        kept = true;
    }
    EXPECT_TRUE(kept) << "the sign-out went on";
    EXPECT_TRUE(client->session().isSignedIn());
    EXPECT_TRUE(backend.requestsTo(QStringLiteral("/auth/v1/logout")).empty());
    keychain->setReachable(true);
    EXPECT_TRUE(keychain->rawEntry(sessionKey).has_value());

    waitForTask(client->signOut(BackendSignOutScope::global));
    EXPECT_FALSE(client->session().isSignedIn());
    EXPECT_FALSE(keychain->rawEntry(sessionKey).has_value());
    EXPECT_EQ(backend.requestsTo(QStringLiteral("/auth/v1/logout")).size(), 1u);
}

TEST_F(SessionKeychain, AnEmptyOrDamagedKeychainStartsSignedOut)
{
    EXPECT_FALSE(restore());
    keychain->setRawEntry(sessionKey, "{\"access_token\":");
    EXPECT_FALSE(restore());
    EXPECT_FALSE(factory().session()->isSignedIn());
}

TEST_F(SessionKeychain, AnUnreachableKeychainKeepsTheSessionForThisRunOnly)
{
    keychain->setReachable(false);
    auto client = signedInClient();
    EXPECT_TRUE(client->session().isSignedIn());
    keychain->setReachable(true);
    EXPECT_FALSE(keychain->rawEntry(sessionKey)) << "nothing fell back to another place";
}

// A secret store whose writes wait until the test lets each go, counted as the desktop's are.
class HeldSecretStore final : public PlumoraSecretStore
{
public:
    struct Hold
    {
        HeldSecretStore& store;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { store.held.push_back(handle); }
        void await_resume() const noexcept {}
    };

    QCoro::Task<std::optional<QString>> stringValue(QString) override { co_return std::nullopt; }
    QCoro::Task<bool> setStringValue(QString, QString account) override
    {
        const PendingSecretWrites::Write inFlight(writes);
        co_await Hold{*this};
        written.append(account);
        co_return true;
    }
    PendingSecretWrites* pendingWrites() override { return &writes; }
    void releaseFirst()
    {
        const std::coroutine_handle<> handle = held.front();
        held.pop_front();
        handle.resume();
    }

    PendingSecretWrites writes;
    std::deque<std::coroutine_handle<>> held;
    QStringList written;
};

QCoro::Task<> noteWhenSettled(PendingSecretWrites& writes, bool& settled)
{
    co_await writes.settled();
    settled = true;
}

// Two session items written back to back, as a sign-in does: the second waits in the queue
// while the first runs, and quitting (which waits for settled()) must wait for it too.
TEST(SessionKeychainQueue, QuittingWaitsForTheQueuedWriteAsWellAsTheRunningOne)
{
    VirtualClock clock;
    auto owned = std::make_unique<HeldSecretStore>();
    HeldSecretStore& store = *owned;
    BackendSessionKeychainStorage storage(std::move(owned), clock);
    const QString verifierKey = QString::fromLatin1(BackendSession::codeVerifierStorageKey);
    storage.store(sessionKey, "{}");
    storage.store(verifierKey, "verifier");
    EXPECT_GE(store.writes.count(), 2) << "the queued write counts as well as the running one";
    ASSERT_TRUE(waitUntil([&] { return store.held.size() == 1; }));

    bool settled = false;
    QCoro::Task<> quitting = noteWhenSettled(store.writes, settled);
    store.releaseFirst();
    ASSERT_TRUE(waitUntil([&] { return store.held.size() == 1; })) << "the second write starts";
    QCoreApplication::processEvents();
    EXPECT_FALSE(settled);

    store.releaseFirst();
    EXPECT_TRUE(waitUntil([&] { return settled; }));
    EXPECT_EQ(store.written.size(), 2);
    EXPECT_EQ(store.writes.count(), 0);
}

// The desktop's keychain sits behind a bounded store that answers a write the service leaves
// unanswered once its patience runs out, even when the storage that asked (and the bounded store
// it owned) went meanwhile, as at quitting: that answer must not resume into the storage.
TEST(SessionKeychainQueue, AWriteAnsweredAfterTheStorageWentTouchesNothingOfIt)
{
    QTemporaryDir support;
    VirtualClock clock;
    auto fallback =
        std::make_shared<SecretStoreFallback>(support.path(), QDBusConnection(QStringLiteral("no bus")));
    HeldSecretStore service;
    auto storage = std::make_unique<BackendSessionKeychainStorage>(
        std::make_unique<BoundedSecretStore>(
            BoundedSecretStore::Parts{.store = service,
                                      .serviceName = QStringLiteral("com.plumora.fablewisp"),
                                      .fallback = fallback,
                                      .clock = clock}),
        clock);
    storage->store(sessionKey, "{}");
    ASSERT_EQ(service.held.size(), 1u);

    storage.reset();
    clock.advance(BoundedSecretStore::defaultPatience);
    service.releaseFirst();
    EXPECT_EQ(service.writes.count(), 0) << "the write ended";
}

TEST(SessionStorageChoice, TheFileModeKeepsFilesUnderApplicationSupport)
{
    QTemporaryDir support;
    VirtualClock clock;
    auto storage = PlumoraSupabaseSessionStorage::make(PlumoraSupabaseSessionStorageMode::file,
                                                       support.path(), nullptr, clock);
    storage->store(sessionKey, "{}");
    EXPECT_TRUE(QFileInfo::exists(PlumoraSupabaseSessionStorage::fileSessionStorageDirectory(support.path()) +
                                  QStringLiteral("/plumora.auth.session.json")));
}

} // namespace
} // namespace plumora::testing
