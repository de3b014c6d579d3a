#include "PlumoraApp/Chat/ChatHistoryKeychain.h"

#include "ChatStoreTestSupport.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::waitForTaskResult;

const QString keyAccount = QString::fromLatin1(ChatHistoryKeychain::encryptionKeyAccount);
const QString hmacAccount = QString::fromLatin1(ChatHistoryKeychain::hmacSecretAccount);

QByteArray storedBytes(const SimSecretStore& secrets, const QString& account)
{
    return QByteArray::fromBase64(secrets.rawEntry(account).value_or(QByteArray()));
}

TEST(ChatHistoryKeychain, FirstUseMakesBothSecretsOnceAndKeepsThem)
{
    SimSecretStore secrets;
    ChatHistoryKeychain keychain({.secrets = secrets});
    const std::optional<QByteArray> key = waitForTaskResult(keychain.encryptionKey());
    const std::optional<QString> folder =
        waitForTaskResult(keychain.safeDirectoryID(QStringLiteral("user-1")));
    ASSERT_TRUE(key && folder);
    EXPECT_EQ(key->size(), 32);
    EXPECT_EQ(storedBytes(secrets, keyAccount), *key);
    EXPECT_EQ(storedBytes(secrets, hmacAccount).size(), 32);
    EXPECT_EQ(secrets.entryCount(), 2u);

    // Another keychain over the same store (a later launch) reads what the first one made.
    ChatHistoryKeychain later({.secrets = secrets});
    EXPECT_EQ(waitForTaskResult(later.encryptionKey()), key);
    EXPECT_EQ(waitForTaskResult(later.safeDirectoryID(QStringLiteral("user-1"))), folder);
}

TEST(ChatHistoryKeychain, LockedStoreGivesNoSecretAndWritesNothing)
{
    SimSecretStore secrets;
    secrets.setReachable(false);
    ChatHistoryKeychain keychain({.secrets = secrets});
    EXPECT_FALSE(waitForTaskResult(keychain.encryptionKey()));
    EXPECT_FALSE(waitForTaskResult(keychain.safeDirectoryID(QStringLiteral("user-1"))));
    secrets.setReachable(true);
    EXPECT_EQ(secrets.entryCount(), 0u);
}

TEST(ChatHistoryKeychain, SecretThatCannotBeReadNowIsNeverReplaced)
{
    SimSecretStore secrets;
    const QByteArray original(32, '\x5a');
    secrets.setRawEntry(keyAccount, original.toBase64());
    secrets.setReachable(false);
    ChatHistoryKeychain keychain({.secrets = secrets});
    EXPECT_FALSE(waitForTaskResult(keychain.encryptionKey()));

    // Once the store answers again the same secret comes back.
    secrets.setReachable(true);
    EXPECT_EQ(waitForTaskResult(keychain.encryptionKey()), original);
    EXPECT_EQ(storedBytes(secrets, keyAccount), original);
}

TEST(ChatHistoryKeychain, BlankEntryIsReplacedByAFreshSecret)
{
    SimSecretStore secrets;
    secrets.setRawEntry(keyAccount, QByteArray());
    ChatHistoryKeychain keychain({.secrets = secrets});
    const std::optional<QByteArray> key = waitForTaskResult(keychain.encryptionKey());
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 32);
    EXPECT_EQ(storedBytes(secrets, keyAccount), *key);
}

TEST(ChatHistoryKeychain, EntryThatIsNotBase64IsLeftAlone)
{
    SimSecretStore secrets;
    secrets.setRawEntry(keyAccount, QByteArrayLiteral("not base64 at all!"));
    ChatHistoryKeychain keychain({.secrets = secrets});
    EXPECT_FALSE(waitForTaskResult(keychain.encryptionKey()));
    EXPECT_EQ(secrets.rawEntry(keyAccount), QByteArrayLiteral("not base64 at all!"));
}

// A secret store whose reads wait until the test lets them go, counting the writes.
class SlowSecretStore final : public PlumoraSecretStore
{
public:
    QCoro::Task<std::optional<QString>> stringValue(QString account) override
    {
        co_return co_await inner.stringValue(account);
    }
    QCoro::Task<bool> setStringValue(QString value, QString account) override
    {
        ++writes;
        co_return co_await inner.setStringValue(value, account);
    }
    QCoro::Task<SecretLookup> lookup(QString account) override
    {
        auto wait = gate.wait();
        co_await wait;
        co_return co_await inner.lookup(account);
    }

    SimSecretStore inner;
    testing::ManualGate gate;
    int writes = 0;
};

TEST(ChatHistoryKeychain, SimultaneousFirstUsesMakeOneSecret)
{
    SlowSecretStore secrets;
    ChatHistoryKeychain keychain({.secrets = secrets});
    std::optional<QByteArray> first;
    std::optional<QByteArray> second;
    auto read = [](ChatHistoryKeychain& owner, std::optional<QByteArray>& into) -> QCoro::Task<> {
        into = co_await owner.encryptionKey();
    };
    auto firstRead = read(keychain, first);
    auto secondRead = read(keychain, second);
    // Only the first reaches the store; the second waits its turn behind it.
    ASSERT_EQ(secrets.gate.waiting(), 1u);
    secrets.gate.releaseAll();
    testing::waitForTask(std::move(firstRead));
    testing::waitForTask(std::move(secondRead));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(secrets.writes, 1);
}

TEST(ChatHistoryKeychain, FolderNameIsKeyedLowerCaseHexAndCaseSensitive)
{
    const QByteArray secret(32, '\x01');
    const QString name = ChatHistoryKeychain::safeDirectoryID(secret, QStringLiteral("Ada@example.com"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(name).hasMatch())
        << name.toStdString();
    EXPECT_EQ(ChatHistoryKeychain::safeDirectoryID(secret, QStringLiteral("Ada@example.com")), name);
    EXPECT_NE(ChatHistoryKeychain::safeDirectoryID(secret, QStringLiteral("ada@example.com")), name);
    EXPECT_NE(ChatHistoryKeychain::safeDirectoryID(QByteArray(32, '\x02'), QStringLiteral("Ada@example.com")),
              name);
    // RFC 4231 test case 2: the hash is the standard HMAC-SHA256.
    EXPECT_EQ(ChatHistoryKeychain::safeDirectoryID("Jefe", QStringLiteral("what do ya want for nothing?")),
              QStringLiteral("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
}

TEST(ChatMigrationService, MarkerIsPerBackendUserAndAbsentReadsFalse)
{
    const auto defaults = UserDefaults::inMemory();
    ChatMigrationService migration(*defaults);
    EXPECT_FALSE(migration.isMigrationComplete(QStringLiteral("backend-a")));
    defaults->setBoolean(QStringLiteral("plumora.chatMigration.completed.backend-a"), true);
    EXPECT_TRUE(migration.isMigrationComplete(QStringLiteral("backend-a")));
    EXPECT_FALSE(migration.isMigrationComplete(QStringLiteral("backend-b")));
}

} // namespace
} // namespace plumora
