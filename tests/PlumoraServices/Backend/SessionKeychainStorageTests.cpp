#include "BackendTestSupport.h"

#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/PlumoraSupabaseKeychainStorage.h"
#include "PlumoraServices/Backend/PlumoraSupabaseSessionStorage.h"

#include <QTemporaryDir>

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
