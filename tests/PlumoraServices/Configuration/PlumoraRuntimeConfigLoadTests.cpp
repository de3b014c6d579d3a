#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraCore/Models/CompanionFamilies.h"
#include "PlumoraServices/Configuration/ConfigurationTestSupport.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using R = PlumoraRuntimeConfig;
using testing::environmentOf;

// A home with the user's configuration folder and a resource folder of its own.
class RuntimeConfigLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(paths.applicationSupport()));
        ASSERT_TRUE(QDir().mkpath(resourceFolder()));
    }

    QString resourceFolder() const { return m_root.path() + QStringLiteral("/resources"); }
    QString userFile() const { return *R::fileURL(paths); }
    PlumoraApplicationBundle bundle() const { return {ResourceBundle(resourceFolder()), std::nullopt}; }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void writeUserFile(const QByteArray& bytes) { write(userFile(), bytes); }
    void writeBundledFile(const QByteArray& bytes)
    {
        write(resourceFolder() + QStringLiteral("/bundled-runtime-config.json"), bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    R::Loaded load(const QStringList& arguments = {"fablewisp"}, const QProcessEnvironment& environment = {})
    {
        return R::loadReportingProblems(environment, arguments, paths, std::nullopt, bundle());
    }

    QTemporaryDir m_root;
    AppPaths paths = AppPaths::underRoot(m_root.path());
};

TEST_F(RuntimeConfigLoad, TheUsersFileLivesInTheApplicationSupportFolder)
{
    EXPECT_EQ(userFile(), paths.applicationSupport() + "/runtime-config.json");
    EXPECT_EQ(R::fileURL(AppPaths(AppPaths::Folders{})), std::nullopt);
}

TEST_F(RuntimeConfigLoad, MergesTheUsersFileOverTheBundledOne)
{
    writeBundledFile(R"({"supabaseURL": "https://bundled.example", "sentryDSN": "https://k@bundled/1"})");
    writeUserFile(R"({"supabaseURL": "https://user.example"})");
    const auto loaded = load();
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_EQ(loaded.config.supabaseURL, QUrl("https://user.example"));
    EXPECT_EQ(loaded.config.sentryDSN, "https://k@bundled/1");
}

TEST_F(RuntimeConfigLoad, BundledSourceNeverReadsTheUsersFile)
{
    writeBundledFile(R"({"supabaseURL": "https://bundled.example"})");
    writeUserFile(R"({"supabaseURL": "https://user.example"})");
    EXPECT_EQ(load({"fablewisp", "--runtime", "bundled"}).config.supabaseURL,
              QUrl("https://bundled.example"));
    const PlumoraApplicationBundle bundledByDefault{ResourceBundle(resourceFolder()),
                                                    QStringLiteral("bundled")};
    EXPECT_EQ(R::load({}, {"fablewisp"}, paths, std::nullopt, bundledByDefault).supabaseURL,
              QUrl("https://bundled.example"));
}

TEST_F(RuntimeConfigLoad, EveryCallSeesTheFilesCurrentContents)
{
    writeUserFile(R"({"postHogHost": "https://one"})");
    EXPECT_EQ(load().config.postHogHost, "https://one");
    writeUserFile(R"({"postHogHost": "https://two"})");
    EXPECT_EQ(load().config.postHogHost, "https://two");
}

TEST_F(RuntimeConfigLoad, AGivenLocationAndOverrideReplaceTheStandardOnes)
{
    writeBundledFile(R"({"postHogHost": "https://bundled"})");
    const QString elsewhere = m_root.path() + QStringLiteral("/elsewhere.json");
    write(elsewhere, R"({"sentryDSN": "https://k@elsewhere/1"})");
    writeUserFile(R"({"sentryDSN": "https://k@standard/1"})");
    const auto config =
        R::load({}, {"fablewisp"}, paths, elsewhere, bundle(), R{.postHogHost = "https://override"});
    EXPECT_EQ(config.sentryDSN, "https://k@elsewhere/1");
    EXPECT_EQ(config.postHogHost, "https://override");
}

TEST_F(RuntimeConfigLoad, MalformedUsersFileIsReportedIgnoredAsAWholeAndLeftIntact)
{
    const QByteArray broken = R"({"supabaseURL": "https://user.example", "features": {"quests": "someday"}})";
    writeUserFile(broken);
    writeBundledFile(R"({"supabaseURL": "https://bundled.example"})");
    const auto loaded = load();
    EXPECT_EQ(loaded.config.supabaseURL, QUrl("https://bundled.example"));
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_EQ(loaded.problems[0].path(), userFile());
    EXPECT_STREQ(loaded.problems[0].what(), "features.quests: Unknown feature availability 'someday'");
    EXPECT_EQ(read(userFile()), broken);
}

TEST_F(RuntimeConfigLoad, UnreadableJsonIsReportedWithoutItsText)
{
    writeUserFile(R"({"elevenLabsAPIKey": "sk-canary-7)");
    const auto loaded = load();
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_STREQ(loaded.problems[0].what(), "malformed JSON");
    EXPECT_EQ(loaded.config.elevenLabsAPIKey, std::nullopt);
}

TEST_F(RuntimeConfigLoad, MalformedBundledFileIsReportedAndIgnored)
{
    writeBundledFile("{");
    writeUserFile(R"({"postHogHost": "https://user"})");
    const auto loaded = load();
    EXPECT_EQ(loaded.config.postHogHost, "https://user");
    ASSERT_EQ(loaded.problems.size(), 1u);
    EXPECT_EQ(loaded.problems[0].path(), resourceFolder() + "/bundled-runtime-config.json");
}

TEST_F(RuntimeConfigLoad, NoFilesAndNoEnvironmentGiveTheDefaults)
{
    const auto loaded = load();
    EXPECT_TRUE(loaded.problems.empty());
    R expected;
    expected.supabasePublishableKey = QString();
    expected.supabaseRedirectURL = QUrl("fablewisp://auth-callback");
    expected.elevenLabsSpeechModel = "eleven_flash_v2_5";
    expected.elevenLabsBaseURL = QUrl("https://api.elevenlabs.io");
    expected.kIDAppGateEnabled = false;
    expected.web3AuthEnabled = false;
    EXPECT_EQ(loaded.config, expected);
}

TEST_F(RuntimeConfigLoad, AVendorKeyInTheBundledFileIsIgnored)
{
    writeBundledFile(R"({"elevenLabsAPIKey": "sk-shipped"})");
    EXPECT_EQ(load().config.elevenLabsAPIKey, std::nullopt);
    EXPECT_EQ(R::loadBundledConfig(bundle())->elevenLabsAPIKey, "sk-shipped"); // read, never used
}

TEST_F(RuntimeConfigLoad, StartUpConfigurationResolvesTheFlagsFromTheSameRecord)
{
    writeUserFile(R"({"features": {"quests": "enabled", "wakeWord": true}, "postHogProjectToken": "phc"})");
    const auto configuration = PlumoraAppConfiguration::load(environmentOf({{"PLUMORA_FEATURE_FOOD", "off"}}),
                                                             {"fablewisp"}, paths, bundle());
    EXPECT_EQ(configuration.runtimeConfig.postHogProjectToken, "phc");
    EXPECT_EQ(configuration.featureFlags.quests, PlumoraFeatureAvailability::enabled);
    EXPECT_EQ(configuration.featureFlags.food, PlumoraFeatureAvailability::off);
    EXPECT_EQ(configuration.featureFlags.wakeWord, PlumoraFeatureAvailability::enabled);
}

// A local install has no remote flags: the shipped file turns on what is built, and the user's
// file and the environment can still switch a feature off.
TEST_F(RuntimeConfigLoad, TheShippedFileTurnsOnTheBuiltFeaturesAndPeopleCanSwitchThemOff)
{
    const QString shipped = testing::sourcePath(QStringLiteral("resources/bundled-runtime-config.json"));
    writeBundledFile(read(shipped));
    const auto flagsFor = [this](const QProcessEnvironment& environment) {
        return PlumoraAppConfiguration::load(environment, {"fablewisp"}, paths, bundle()).featureFlags;
    };

    const PlumoraFeatureFlags shippedFlags = flagsFor({});
    for (const auto flag :
         {&PlumoraFeatureFlags::food, &PlumoraFeatureFlags::globalChat, &PlumoraFeatureFlags::chatAttachments,
          &PlumoraFeatureFlags::nooks, &PlumoraFeatureFlags::memory, &PlumoraFeatureFlags::cloudChatStorage,
          &PlumoraFeatureFlags::screenAwareQA, &PlumoraFeatureFlags::proactiveCheckins,
          &PlumoraFeatureFlags::browserAgent, &PlumoraFeatureFlags::quests, &PlumoraFeatureFlags::voiceAgent,
          &PlumoraFeatureFlags::doruAmbientEvents, &PlumoraFeatureFlags::windowVacuum,
          &PlumoraFeatureFlags::brainrotMusic, &PlumoraFeatureFlags::doomscrollSwarm,
          &PlumoraFeatureFlags::wakeWord})
        EXPECT_EQ(shippedFlags.*flag, PlumoraFeatureAvailability::enabled);
    // Features that are not built keep their built-in state.
    EXPECT_EQ(shippedFlags.tokenShop, PlumoraFeatureAvailability::off);
    EXPECT_EQ(R::loadBundledConfig(bundle())->supabaseURL, std::nullopt); // the local backend is the default

    writeUserFile(R"({"features": {"chatAttachments": false}})");
    const PlumoraFeatureFlags switchedOff = flagsFor(environmentOf({{"PLUMORA_FEATURE_GLOBAL_CHAT", "off"}}));
    EXPECT_EQ(switchedOff.chatAttachments, PlumoraFeatureAvailability::off);
    EXPECT_EQ(switchedOff.globalChat, PlumoraFeatureAvailability::off);
    EXPECT_EQ(switchedOff.food, PlumoraFeatureAvailability::enabled);
}

// The partner companions are the Snugglets, every pack of the family: their conversations show
// the trumpet and speak with the partner voice.
TEST_F(RuntimeConfigLoad, TheShippedFileNamesTheSnuggletsAsThePartners)
{
    writeBundledFile(read(testing::sourcePath(QStringLiteral("resources/bundled-runtime-config.json"))));
    const PlumoraAppConfiguration configuration =
        PlumoraAppConfiguration::load(QProcessEnvironment(), {"fablewisp"}, paths, bundle());
    QStringList partners;
    for (const QString& id : configuration.runtimeConfig.partnerPackIDs.value_or(std::vector<QString>{}))
        partners.append(id);
    EXPECT_EQ(partners, CompanionFamilies::packIDs(CompanionFamilies::snuggletsFamilyID));
}

} // namespace
} // namespace plumora
