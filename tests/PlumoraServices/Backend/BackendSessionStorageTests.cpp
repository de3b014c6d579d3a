#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"
#include "PlumoraServices/Backend/PlumoraSupabaseSessionStorage.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using Mode = PlumoraSupabaseSessionStorageMode;

struct ModeCase
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;
    Mode expected;
};

void PrintTo(const ModeCase& row, std::ostream* out)
{
    *out << row.name;
}

class SessionStorageMode : public ::testing::TestWithParam<ModeCase>
{
};

TEST_P(SessionStorageMode, Resolves)
{
    QProcessEnvironment environment;
    for (const auto& [key, value] : GetParam().environment)
        environment.insert(QString::fromLatin1(key), QString::fromLatin1(value));
    EXPECT_EQ(PlumoraSupabaseSessionStorage::resolvedMode(environment), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, SessionStorageMode,
    ::testing::Values(
        ModeCase{"nothingSetUsesTheKeychain", {}, Mode::keychain},
        ModeCase{"overrideFileInCapitals", {{"PLUMORA_SUPABASE_SESSION_STORAGE", "FILE"}}, Mode::file},
        ModeCase{"overrideKeychainTrimmedBeatsAutomation",
                 {{"PLUMORA_SUPABASE_SESSION_STORAGE", " Keychain\n"},
                  {"PLUMORA_AUTOMATION_CAMERA_SCENARIO", "x"}},
                 Mode::keychain},
        ModeCase{"unknownOverrideFallsThroughToAutomation",
                 {{"PLUMORA_SUPABASE_SESSION_STORAGE", "disk"}, {"PLUMORA_AUTOMATION_OVERLAY_SCENARIO", "x"}},
                 Mode::file},
        ModeCase{
            "automationScenarioUsesFiles", {{"PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO", "menu"}}, Mode::file},
        ModeCase{"emptyAutomationScenarioIsIgnored",
                 {{"PLUMORA_AUTOMATION_CAMERA_SCENARIO", ""}},
                 Mode::keychain}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionStorageFolder, SitsInTheProgramsOwnApplicationSupportFolderNamedByTheService)
{
    // The folder main hands in already ends in "Fablewisp"; the session does not add another.
    const AppPaths paths = AppPaths::underRoot(QStringLiteral("/home/ada"));
    EXPECT_EQ(PlumoraSupabaseSessionStorage::fileSessionStorageDirectory(paths.applicationSupport()),
              QStringLiteral("/home/ada/data/Fablewisp/supabase-session-dev/com.plumora.fablewisp.auth"));
}

TEST(SessionFileStore, CreatesOwnerOnlyFoldersAndFileAndReplacesTheWholeFile)
{
    QTemporaryDir home;
    const QString root = PlumoraSupabaseSessionStorage::fileSessionStorageDirectory(
        home.filePath(QStringLiteral("Fablewisp")));
    PlumoraSupabaseFileLocalStorage storage(root);
    const QString key = QString::fromLatin1(BackendSession::storageKey);

    storage.store(key, "a much longer first session value");
    storage.store(key, "second");
    EXPECT_EQ(storage.retrieve(key), QByteArray("second"));

    const auto ownerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const QString& folder : {home.filePath(QStringLiteral("Fablewisp")),
                                  home.filePath(QStringLiteral("Fablewisp/supabase-session-dev")), root}) {
        const auto permissions = QFileInfo(folder).permissions();
        EXPECT_EQ(permissions & (ownerOnlyFolder | QFileDevice::ReadGroup | QFileDevice::ReadOther),
                  ownerOnlyFolder)
            << folder.toStdString();
    }
    const QString file = root + QStringLiteral("/plumora.auth.session.json");
    EXPECT_EQ(QFileInfo(file).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(SessionFileStore, MissingKeysReadAsNoneAndRemoveQuietly)
{
    QTemporaryDir home;
    PlumoraSupabaseFileLocalStorage storage(home.filePath(QStringLiteral("sessions")));
    EXPECT_EQ(storage.retrieve(QStringLiteral("never")), std::nullopt);
    EXPECT_NO_THROW(storage.remove(QStringLiteral("never")));
    storage.store(QStringLiteral("k"), "v");
    storage.remove(QStringLiteral("k"));
    EXPECT_EQ(storage.retrieve(QStringLiteral("k")), std::nullopt);
}

TEST(SessionFileStore, AFolderThatCannotBeMadeIsAnIoError)
{
    QTemporaryDir home;
    QFile blocker(home.filePath(QStringLiteral("Fablewisp")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PlumoraSupabaseFileLocalStorage storage(PlumoraSupabaseSessionStorage::fileSessionStorageDirectory(
        home.filePath(QStringLiteral("Fablewisp"))));
    EXPECT_THROW(storage.store(QStringLiteral("k"), "v"), IoError);
}

// Earlier versions kept the session one "Fablewisp" folder too deep; start-up moves it once.
class EarlierSessionFolder : public ::testing::Test
{
protected:
    QString support() const { return home.filePath(QStringLiteral("Fablewisp")); }
    QString earlier() const
    {
        return PlumoraSupabaseSessionStorage::earlierFileSessionStorageDirectory(support());
    }
    QString current() const { return PlumoraSupabaseSessionStorage::fileSessionStorageDirectory(support()); }
    static QString key() { return QString::fromLatin1(BackendSession::storageKey); }
    static void storeAt(const QString& folder, const QByteArray& value)
    {
        PlumoraSupabaseFileLocalStorage(folder).store(key(), value);
    }
    std::unique_ptr<BackendSessionStorage> fileStorage()
    {
        return PlumoraSupabaseSessionStorage::make(PlumoraSupabaseSessionStorageMode::file, support(),
                                                   nullptr, clock);
    }

    QTemporaryDir home;
    VirtualClock clock;
};

TEST_F(EarlierSessionFolder, IsMovedAtStartAndTheSessionReadsFromTheNewPlace)
{
    storeAt(earlier(), "stored session");
    EXPECT_EQ(earlier(),
              support() + QStringLiteral("/Fablewisp/supabase-session-dev/com.plumora.fablewisp.auth"));

    const auto storage = fileStorage();

    EXPECT_EQ(storage->retrieve(key()), QByteArray("stored session"));
    EXPECT_TRUE(QFileInfo(current()).isDir());
    EXPECT_FALSE(QFileInfo::exists(support() + QStringLiteral("/Fablewisp"))) << "the empty folders go";
    EXPECT_FALSE(PlumoraSupabaseSessionStorage::moveSessionFolderFromEarlierPlace(support())) << "once";
}

TEST_F(EarlierSessionFolder, NeverReplacesASessionAlreadyInTheNewPlace)
{
    storeAt(earlier(), "older session");
    storeAt(current(), "newer session");

    EXPECT_EQ(fileStorage()->retrieve(key()), QByteArray("newer session"));
    EXPECT_EQ(PlumoraSupabaseFileLocalStorage(earlier()).retrieve(key()), QByteArray("older session"));
}

TEST_F(EarlierSessionFolder, OtherFilesBesideItStay)
{
    storeAt(earlier(), "stored session");
    QFile other(support() + QStringLiteral("/Fablewisp/notes.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    EXPECT_TRUE(PlumoraSupabaseSessionStorage::moveSessionFolderFromEarlierPlace(support()));
    EXPECT_TRUE(QFileInfo::exists(other.fileName()));
    EXPECT_EQ(PlumoraSupabaseFileLocalStorage(current()).retrieve(key()), QByteArray("stored session"));
}

TEST_F(EarlierSessionFolder, AMoveThatCannotBeMadeLeavesTheSessionWhereItWas)
{
    storeAt(earlier(), "stored session");
    // A file where the new parent folder would go.
    QFile blocker(support() + QStringLiteral("/supabase-session-dev"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_FALSE(PlumoraSupabaseSessionStorage::moveSessionFolderFromEarlierPlace(support()));
    EXPECT_EQ(PlumoraSupabaseFileLocalStorage(earlier()).retrieve(key()), QByteArray("stored session"));
}

} // namespace
} // namespace plumora
