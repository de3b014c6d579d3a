#include "PlumoraServices/Configuration/PlumoraLegacySecretMigration.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"
#include "TestSupport/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace plumora {
namespace {

using Outcome = PlumoraLegacySecretMigrationOutcome;
const QString kAccount = QStringLiteral("elevenlabs-api-key");

class LegacySecretMigration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(paths.applicationSupport()));
    }

    QString userFile() const { return *PlumoraRuntimeConfig::fileURL(paths); }
    void writeUserFile(const QByteArray& bytes)
    {
        QFile file(userFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray userFileBytes() const
    {
        QFile file(userFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    PlumoraLegacySecretMigrationResult migrate()
    {
        return QCoro::waitFor(migrateLegacySecretsIfNeeded(userFile(), store));
    }
    std::optional<QString> storedKey() { return QCoro::waitFor(store.stringValue(kAccount)); }
    PlumoraRuntimeConfig load()
    {
        return PlumoraRuntimeConfig::load({}, {"fablewisp"}, paths, std::nullopt, PlumoraApplicationBundle{});
    }

    QTemporaryDir m_root;
    AppPaths paths = AppPaths::underRoot(m_root.path());
    SimSecretStore store;
};

const QByteArray kFileWithKey = R"({
  "elevenLabsAPIKey": "  sk-live-1234 \n",
  "postHogHost": "https://eu.example",
  "features": {"quests": "Coming Soon"},
  "aNewerSetting": {"kept": [1, 2]},
  "supabaseURL-dev": "https://dev.example"
})";

TEST_F(LegacySecretMigration, MovesTheTrimmedKeyAndKeepsEveryOtherMemberAsWritten)
{
    writeUserFile(kFileWithKey);
    EXPECT_EQ(migrate().outcome, Outcome::moved);
    EXPECT_EQ(store.rawEntry(kAccount), QByteArray("sk-live-1234"));

    Json expected = parseJson(kFileWithKey);
    expected.erase("elevenLabsAPIKey");
    EXPECT_EQ(parseJson(userFileBytes()), expected);
    // Written pretty with sorted keys, the unknown member and the feature word untouched.
    EXPECT_LT(userFileBytes().indexOf("aNewerSetting"), userFileBytes().indexOf("features"));
    EXPECT_TRUE(userFileBytes().contains("\"Coming Soon\""));
}

TEST_F(LegacySecretMigration, RewrittenFileIsReadableByItsOwnerOnly)
{
    writeUserFile(kFileWithKey);
    QFile::setPermissions(userFile(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    ASSERT_EQ(migrate().outcome, Outcome::moved);
    struct stat status
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(userFile()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(QDir(paths.applicationSupport()).entryList(QDir::Files), QStringList{"runtime-config.json"});
}

TEST_F(LegacySecretMigration, AKeyAlreadyStoredStaysAndTheFilesCopyIsDropped)
{
    store.setRawEntry(kAccount, "sk-stored");
    writeUserFile(kFileWithKey);
    EXPECT_EQ(migrate().outcome, Outcome::keptStoredKey);
    EXPECT_EQ(storedKey(), "sk-stored");
    EXPECT_FALSE(parseJson(userFileBytes()).contains("elevenLabsAPIKey"));
}

TEST_F(LegacySecretMigration, ABlankStoredEntryCountsAsNone)
{
    store.setRawEntry(kAccount, " \n");
    writeUserFile(kFileWithKey);
    EXPECT_EQ(migrate().outcome, Outcome::moved);
    EXPECT_EQ(storedKey(), "sk-live-1234");
}

TEST_F(LegacySecretMigration, AStoreThatRefusesLeavesTheFileExactlyAsItWas)
{
    writeUserFile(kFileWithKey);
    store.setReachable(false);
    QSignalSpy unavailable(&store, &PlumoraSecretStore::unavailable);
    EXPECT_EQ(migrate().outcome, Outcome::storeRefused);
    EXPECT_EQ(userFileBytes(), kFileWithKey);
    EXPECT_EQ(unavailable.count(), 1);

    // Tried again at the next start, once the store answers.
    store.setReachable(true);
    EXPECT_EQ(migrate().outcome, Outcome::moved);
    EXPECT_EQ(storedKey(), "sk-live-1234");
    EXPECT_FALSE(parseJson(userFileBytes()).contains("elevenLabsAPIKey"));
}

struct UntouchedFileCase
{
    const char* name;
    QByteArray contents;
};

class LegacySecretMigrationLeavesFile : public LegacySecretMigration,
                                        public ::testing::WithParamInterface<UntouchedFileCase>
{
};

TEST_P(LegacySecretMigrationLeavesFile, WithNothingToMove)
{
    writeUserFile(GetParam().contents);
    EXPECT_EQ(migrate().outcome, Outcome::nothingToMove);
    EXPECT_EQ(userFileBytes(), GetParam().contents);
    EXPECT_EQ(store.entryCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacySecretMigrationLeavesFile,
    ::testing::Values(UntouchedFileCase{"noKey", R"({"postHogHost": "https://eu.example"})"},
                      UntouchedFileCase{"blankKey", R"({"elevenLabsAPIKey": " \n\t"})"},
                      UntouchedFileCase{"nullKey", R"({"elevenLabsAPIKey": null})"},
                      UntouchedFileCase{"malformedJson", R"({"elevenLabsAPIKey": "sk-live-1234",)"},
                      UntouchedFileCase{"otherMemberBroken",
                                        R"({"elevenLabsAPIKey": "sk-live-1234", "supabaseURL": ""})"},
                      UntouchedFileCase{"keyOfWrongType", R"({"elevenLabsAPIKey": 1234})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LegacySecretMigration, MissingFileIsNothingToMove)
{
    EXPECT_EQ(migrate().outcome, Outcome::nothingToMove);
    EXPECT_FALSE(QFile::exists(userFile()));
}

TEST_F(LegacySecretMigration, LoadBeforeTheMoveStillCarriesTheKeyAndLaterLoadsDoNot)
{
    writeUserFile(kFileWithKey);
    EXPECT_EQ(load().elevenLabsAPIKey, "  sk-live-1234 \n");
    ASSERT_EQ(migrate().outcome, Outcome::moved);
    EXPECT_EQ(load().elevenLabsAPIKey, std::nullopt);
    EXPECT_EQ(load().postHogHost, "https://eu.example");
}

TEST_F(LegacySecretMigration, StartUpStepMovesOnlyWhenTheUsersFileIsInUse)
{
    writeUserFile(kFileWithKey);
    const auto skipped =
        QCoro::waitFor(moveLegacySecretsAtStartUp({"fablewisp", "--runtime=bundled"}, paths, {}, store));
    EXPECT_EQ(skipped.outcome, Outcome::nothingToMove);
    EXPECT_EQ(userFileBytes(), kFileWithKey);

    const auto moved = QCoro::waitFor(moveLegacySecretsAtStartUp({"fablewisp"}, paths, {}, store));
    EXPECT_EQ(moved.outcome, Outcome::moved);
    EXPECT_EQ(storedKey(), "sk-live-1234");
}

} // namespace
} // namespace plumora
