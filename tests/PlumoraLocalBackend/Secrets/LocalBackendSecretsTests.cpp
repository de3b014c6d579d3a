#include "PlumoraLocalBackend/Secrets/LocalBackendSecrets.h"
#include "PlumoraLocalBackend/Secrets/LocalSecretsFile.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "TestSupport/SmallTmpfs.h"
#include "TestSupport/TaskWait.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace plumora {
namespace {

using testing::waitForTaskResult;

const QString apiKeyAccount = QString::fromLatin1(LocalBackendSecrets::apiKeyAccount);
const QString jwtAccount = QString::fromLatin1(LocalBackendSecrets::jwtSecretAccount);

int modeBits(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

class LocalBackendSecretsTest : public ::testing::Test
{
protected:
    LocalBackendSecrets load()
    {
        return waitForTaskResult(LocalBackendSecrets::loadOrCreate(store, folder()));
    }
    QString folder() const { return root.path() + QStringLiteral("/support"); }
    QString file() const
    {
        return folder() + QLatin1Char('/') + QLatin1StringView(LocalBackendSecrets::fallbackFileName);
    }

    QTemporaryDir root;
    SimSecretStore store;
};

TEST_F(LocalBackendSecretsTest, MakesRandomSecretsOnceAndKeepsThemInTheStore)
{
    const LocalBackendSecrets first = load();
    const QRegularExpression base64url(QStringLiteral("^[A-Za-z0-9_-]+$"));
    EXPECT_EQ(first.apiKey.size(), 43) << "32 bytes";
    EXPECT_EQ(first.jwtSecret.size(), 86) << "64 bytes";
    EXPECT_TRUE(base64url.match(QString::fromLatin1(first.apiKey)).hasMatch());
    EXPECT_TRUE(base64url.match(QString::fromLatin1(first.jwtSecret)).hasMatch());
    EXPECT_EQ(store.rawEntry(apiKeyAccount), first.apiKey);
    EXPECT_EQ(store.rawEntry(jwtAccount), first.jwtSecret);
    EXPECT_FALSE(QFile::exists(file()));

    const LocalBackendSecrets again = load();
    EXPECT_EQ(again.apiKey, first.apiKey);
    EXPECT_EQ(again.jwtSecret, first.jwtSecret);

    SimSecretStore otherInstall;
    const LocalBackendSecrets other = waitForTaskResult(
        LocalBackendSecrets::loadOrCreate(otherInstall, root.path() + QStringLiteral("/other")));
    EXPECT_NE(other.apiKey, first.apiKey);
    EXPECT_NE(other.jwtSecret, first.jwtSecret);
}

TEST_F(LocalBackendSecretsTest, AnUnreachableStoreLeavesThemInAPrivateFile)
{
    store.setReachable(false);
    const LocalBackendSecrets first = load();
    ASSERT_TRUE(QFile::exists(file()));
    EXPECT_EQ(modeBits(file()), 0600);
    EXPECT_EQ(modeBits(folder()), 0700);
    EXPECT_EQ(store.entryCount(), 0u);

    const LocalBackendSecrets again = load();
    EXPECT_EQ(again.apiKey, first.apiKey);
    EXPECT_EQ(again.jwtSecret, first.jwtSecret);
}

TEST_F(LocalBackendSecretsTest, AnEntryTheStoreCannotReadNowIsNeverReplaced)
{
    store.setRawEntry(apiKeyAccount, "stored-key");
    store.setRawEntry(jwtAccount, "stored-secret");
    store.setReachable(false);
    load();
    store.setReachable(true);
    EXPECT_EQ(store.rawEntry(apiKeyAccount), "stored-key");
    EXPECT_EQ(store.rawEntry(jwtAccount), "stored-secret");

    const LocalBackendSecrets reachable = load();
    EXPECT_EQ(reachable.apiKey, "stored-key");
    EXPECT_EQ(reachable.jwtSecret, "stored-secret");
}

TEST_F(LocalBackendSecretsTest, SecretsFromTheFileMoveIntoTheStoreOnceItAnswers)
{
    store.setReachable(false);
    const LocalBackendSecrets kept = load();
    store.setReachable(true);

    const LocalBackendSecrets moved = load();
    EXPECT_EQ(moved.apiKey, kept.apiKey);
    EXPECT_EQ(moved.jwtSecret, kept.jwtSecret);
    EXPECT_EQ(store.rawEntry(apiKeyAccount), kept.apiKey);
    EXPECT_EQ(store.rawEntry(jwtAccount), kept.jwtSecret);
    EXPECT_FALSE(QFile::exists(file()));
}

} // namespace
} // namespace plumora

namespace plumora {
namespace {

// A full disk fails the write and says so without naming the value; the file keeps the
// secrets it had, so a key written earlier still opens what it guards.
TEST(LocalSecretsFile, AFullDiskKeepsTheSecretsItHad)
{
    PLUMORA_MOUNT_SMALL_TMPFS_OR_SKIP(disk, 64 * 1024);
    LocalSecretsFile secrets(disk->path() + QStringLiteral("/support/secrets.json"));
    secrets.setValue(QStringLiteral("api-key"), QByteArray(2000, 'k'));
    const QByteArray before = testing::fileBytes(disk->path() + QStringLiteral("/support/secrets.json"));
    disk->fill();

    try {
        secrets.setValue(QStringLiteral("jwt-secret"), "never-logged-secret-value");
        FAIL() << "a write that did not reach the disk went unreported";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("No space left on device"));
        EXPECT_THAT(error.what(), ::testing::Not(::testing::HasSubstr("never-logged")));
    }
    EXPECT_EQ(testing::fileBytes(disk->path() + QStringLiteral("/support/secrets.json")), before);
    EXPECT_EQ(secrets.value(QStringLiteral("api-key")), QByteArray(2000, 'k'));

    disk->release();
    secrets.setValue(QStringLiteral("jwt-secret"), "now-there-is-room");
    EXPECT_EQ(secrets.value(QStringLiteral("jwt-secret")), QByteArray("now-there-is-room"));
}

} // namespace
} // namespace plumora
