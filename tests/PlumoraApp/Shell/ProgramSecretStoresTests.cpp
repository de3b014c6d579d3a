#include "PlumoraApp/Shell/ProgramSecretStores.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/SecretStore/PendingSecretWrites.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/PlumoraSupabaseSessionStorage.h"
#include "TestSupport/EventLoopWait.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The secret stores as the program composes them, on a desktop without a Secret Service (no
// session bus at all): the platform's, the session's and the chat history's share one fallback
// and belong to the application-support folder's profile, and quitting waits on its count of
// writes.
TEST(ProgramSecretStoresComposition, EveryStoreSharesTheOneFallbackAndQuittingWaitsOnItsWrites)
{
    QTemporaryDir support;
    VirtualClock clock;
    ProgramSecretStores stores(support.path(), QDBusConnection(QStringLiteral("no bus")), clock);
    const std::shared_ptr<SecretStoreFallback> shared = stores.fallback();
    ASSERT_TRUE(shared);

    DesktopPlatformOptions options = stores.platformOptions();
    options.displayName = QStringLiteral(":65123");
    options.applicationFolders = {QStringLiteral("/nonexistent")};
    const PlatformServices platform = makeDesktopPlatformServices(options);
    const auto* platformStore = dynamic_cast<DesktopSecretStore*>(platform.secrets.get());
    ASSERT_NE(platformStore, nullptr);
    EXPECT_EQ(platformStore->fallback(), shared) << "the platform's store";

    EXPECT_EQ(stores.chatHistory().fallback(), shared) << "the chat history's store";
    const SecretProfile profile = SecretProfile::forThisLogin(support.path());
    EXPECT_EQ(platformStore->profile(), profile) << "the platform's store";
    EXPECT_EQ(stores.chatHistory().profile(), profile) << "the chat history's store";

    EXPECT_EQ(&stores.pendingWrites(), &shared->writes()) << "quitting waits on the shared writes";

    // The session's store, through the session storage the program makes over it: its queued
    // writes count in the shared writes, and the session lands in the shared file.
    std::unique_ptr<PlumoraSecretStore> sessionStore = stores.makeSessionStore();
    EXPECT_EQ(sessionStore->pendingWrites(), &shared->writes()) << "the session's store";
    const std::unique_ptr<BackendSessionStorage> session = PlumoraSupabaseSessionStorage::make(
        PlumoraSupabaseSessionStorageMode::keychain, support.path(), std::move(sessionStore), clock);
    session->store(QString::fromLatin1(BackendSession::storageKey), "{\"access_token\":\"a\"}");
    ASSERT_TRUE(waitUntil([&] { return shared->writes().count() == 0; }));
    EXPECT_TRUE(shared->file().value(PlumoraSupabaseSessionStorage::keychainServiceName(),
                                     QString::fromLatin1(BackendSession::storageKey)));
}

} // namespace
} // namespace plumora::testing
