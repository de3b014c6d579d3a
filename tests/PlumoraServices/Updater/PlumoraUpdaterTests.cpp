#include "PlumoraServices/Updater/PlumoraUpdater.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

// The engine's side as the updater sees it: scripted answers, counted calls.
class ScriptedUpdateEngine : public UpdateEngine
{
public:
    std::optional<QString> start() override
    {
        ++starts;
        return startFailure;
    }
    void checkForUpdates() override { ++checks; }
    bool canCheckForUpdates() const override { return canCheck; }
    void setCanCheck(bool value)
    {
        canCheck = value;
        emit canCheckForUpdatesChanged(value);
    }

    int starts = 0;
    int checks = 0;
    bool canCheck = true;
    std::optional<QString> startFailure;
};

class RecordingReportSink : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>&) override
    {
        events << category + QLatin1Char('/') + message;
    }
    QStringList events;
};

PlumoraUpdater::HostFacts completeHostFacts()
{
    return {.environment = {},
            .bundleIdentifier = QStringLiteral("app.fablewisp.Fablewisp"),
            .buildVersion = QStringLiteral("12"),
            .feedURL = QStringLiteral("https://updates.example/feed.json"),
            .publicEDKey = QStringLiteral("a2V5")};
}

class PlumoraUpdaterTest : public testing::VirtualClockTest
{
protected:
    std::unique_ptr<PlumoraUpdater> makeUpdater(const PlumoraUpdater::HostFacts& facts = completeHostFacts())
    {
        return std::make_unique<PlumoraUpdater>(
            clock, facts,
            [this](UpdateEngineDelegate&) {
                auto made = std::make_unique<ScriptedUpdateEngine>();
                engine = made.get();
                return made;
            },
            &journal);
    }

    QTemporaryDir home;
    RecordingReportSink sink;
    PlumoraDiagnosticsStore journal{AppPaths::underRoot(home.path()), &sink};
    ScriptedUpdateEngine* engine = nullptr;
    bool quiet = false;
    int installs = 0;
    int relaunches = 0;
    std::function<void()> countInstall = [this] { ++installs; };
    std::function<void()> countRelaunch = [this] { ++relaunches; };
};

struct HostSupportCase
{
    const char* name;
    QHash<QString, QString> environment;
    std::optional<QString> bundleIdentifier, buildVersion, feedURL, publicEDKey;
    std::optional<QString> message; // none: available
};

TEST(PlumoraUpdaterHostSupport, TheFirstFailingCheckDecides)
{
    const QString disabled = QStringLiteral("Updates are disabled for this local performance run.");
    const QString noBundle =
        QStringLiteral("Updates are unavailable in local development runs without an application bundle.");
    const QString noBuild =
        QStringLiteral("Updates are unavailable because this host bundle has no build version.");
    const QString noFeed =
        QStringLiteral("Updates are unavailable because this host bundle has no update feed URL.");
    const QString noKey =
        QStringLiteral("Updates are unavailable because this host bundle has no update public key.");
    const auto off = QHash<QString, QString>{{"PLUMORA_DISABLE_UPDATER", "1"}};
    const QString id = "app", build = "12", feed = "https://u/f.json", key = "a2V5";
    const HostSupportCase cases[] = {
        {"disabled even with every fact", off, id, build, feed, key, disabled},
        {"0 does not disable", {{"PLUMORA_DISABLE_UPDATER", "0"}}, id, build, feed, key, std::nullopt},
        {"true does not disable", {{"PLUMORA_DISABLE_UPDATER", "true"}}, id, build, feed, key, std::nullopt},
        {"yes does not disable", {{"PLUMORA_DISABLE_UPDATER", "yes"}}, id, build, feed, key, std::nullopt},
        {"no bundle wins over every later gap",
         {},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         noBundle},
        {"blank bundle", {}, " \n", build, feed, key, noBundle},
        {"no build", {}, id, std::nullopt, feed, key, noBuild},
        {"white-space feed counts as missing", {}, id, build, " \t\n", key, noFeed},
        {"no key", {}, id, build, feed, std::nullopt, noKey},
        {"everything present", {}, id, build, feed, key, std::nullopt},
    };
    for (const HostSupportCase& row : cases) {
        const auto support = PlumoraUpdater::resolveHostSupport(
            row.environment, row.bundleIdentifier, row.buildVersion, row.feedURL, row.publicEDKey);
        EXPECT_EQ(support.unavailableMessage, row.message) << row.name;
    }
}

TEST(PlumoraUpdaterVersionText, PrefersDisplayVersionThenBuild)
{
    EXPECT_EQ(PlumoraUpdater::resolveVersion({" 1.4.0 ", "512"}), "1.4.0");
    EXPECT_EQ(PlumoraUpdater::resolveVersion({"  ", " 512 "}), "512");
    EXPECT_EQ(PlumoraUpdater::resolveVersion({"", " "}), "new release");
}

TEST_F(PlumoraUpdaterTest, AnUnsupportedHostNeverBuildsTheEngineAndAnswersUserChecksWithItsMessage)
{
    auto facts = completeHostFacts();
    facts.feedURL = QStringLiteral("  ");
    auto updater = makeUpdater(facts);
    QSignalSpy published(updater.get(), &PlumoraUpdater::availabilityChanged);

    updater->start();
    updater->checkForUpdates();

    EXPECT_EQ(engine, nullptr);
    EXPECT_FALSE(updater->canCheckForUpdates());
    EXPECT_EQ(updater->availability(),
              PlumoraUpdateAvailability::error(
                  "Updates are unavailable because this host bundle has no update feed URL.", true));
    EXPECT_EQ(published.count(), 1);
}

TEST_F(PlumoraUpdaterTest, StartsTheEngineOnceAndReportsAStartFailureWithoutRetrying)
{
    auto updater = makeUpdater();
    engine->startFailure = QStringLiteral("the install folder cannot be prepared");
    updater->start();
    updater->start();
    EXPECT_EQ(engine->starts, 1);
    EXPECT_EQ(updater->availability(),
              PlumoraUpdateAvailability::error(
                  "Updater failed to start: the install folder cannot be prepared", false));

    // The engine stays: a later user check still reaches it.
    updater->checkForUpdates();
    EXPECT_EQ(engine->checks, 1);
}

TEST_F(PlumoraUpdaterTest, MirrorsTheEnginesCanCheckFlag)
{
    auto updater = makeUpdater();
    EXPECT_TRUE(updater->canCheckForUpdates());
    QSignalSpy changed(updater.get(), &PlumoraUpdater::canCheckForUpdatesChanged);
    engine->setCanCheck(false);
    engine->setCanCheck(true);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toBool(), false);
    EXPECT_TRUE(updater->canCheckForUpdates());
}

TEST_F(PlumoraUpdaterTest, UserAndAutomaticChecksEndInNoUpdateWithTheirOwnOrigin)
{
    auto updater = makeUpdater();
    updater->start();
    updater->checkForUpdates();
    EXPECT_EQ(updater->availability(), PlumoraUpdateAvailability::checking(true));
    EXPECT_EQ(engine->checks, 1);
    updater->noUpdateFound();
    EXPECT_EQ(updater->availability(), PlumoraUpdateAvailability::noUpdate(true));

    // An automatic check never shows `checking` and finds nothing pending.
    updater->noUpdateFound();
    EXPECT_EQ(updater->availability(), PlumoraUpdateAvailability::noUpdate(false));
}

TEST_F(PlumoraUpdaterTest, AnAbortOnlyShowsWhileCheckingOrWhileSomethingIsHeld)
{
    auto updater = makeUpdater();
    const UpdateError nothingNew{.code = UpdateErrorCode::noUpdateFound, .message = "No update."};
    const UpdateError broken{.code = UpdateErrorCode::badSignature,
                             .message = "The update's signature is not valid."};

    updater->checkForUpdates();
    updater->noUpdateFound();
    QSignalSpy published(updater.get(), &PlumoraUpdater::availabilityChanged);
    updater->updateAborted(nothingNew);
    updater->updateAborted(broken); // an automatic cycle failing quietly
    EXPECT_EQ(published.count(), 0);

    updater->checkForUpdates();
    updater->updateAborted(nothingNew);
    EXPECT_EQ(updater->availability(), PlumoraUpdateAvailability::error("No update.", true));

    // With an install held, a real failure drops it and shows, whatever the state.
    updater->willInstallOnQuit({"2.0", "13"}, countInstall);
    updater->updateAborted(broken);
    EXPECT_EQ(updater->availability(), PlumoraUpdateAvailability::error(broken.message, false));
    EXPECT_FALSE(updater->isQuietPollRunning());
    quiet = true;
    updater->setIsQuietMoment([this] { return quiet; });
    updater->installNowAndRelaunch();
    EXPECT_EQ(installs, 0);
}

TEST_F(PlumoraUpdaterTest, HoldsTheInstallUntilTheFirstQuietTick)
{
    auto updater = makeUpdater();
    updater->setIsQuietMoment([this] { return quiet; });
    updater->updateFound({"2.0", "13"});
    EXPECT_EQ(updater->availability(), PlumoraUpdateAvailability::available("2.0"));

    int earlierInstalls = 0;
    EXPECT_TRUE(updater->willInstallOnQuit({"2.0", "13"}, [&] { ++earlierInstalls; }));
    EXPECT_TRUE(updater->willInstallOnQuit({"", "13"}, countInstall)); // replaces the first
    EXPECT_EQ(updater->availability(), PlumoraUpdateAvailability::readyToInstall("13"));

    advance(std::chrono::seconds(29));
    advance(std::chrono::seconds(1)); // first tick at 30 s, not quiet
    advance(std::chrono::seconds(60));
    EXPECT_EQ(installs, 0);
    EXPECT_TRUE(sink.events.isEmpty());

    quiet = true;
    advance(std::chrono::seconds(30));
    EXPECT_EQ(installs, 1);
    EXPECT_EQ(earlierInstalls, 0);
    EXPECT_EQ(sink.events, QStringList{"lifecycle/update_auto_relaunch"});
    EXPECT_FALSE(updater->isQuietPollRunning());
    // Running the block leaves the published state alone.
    EXPECT_EQ(updater->availability(), PlumoraUpdateAvailability::readyToInstall("13"));

    advance(std::chrono::minutes(5));
    EXPECT_EQ(installs, 1);
}

TEST_F(PlumoraUpdaterTest, PostponesTheRelaunchOnlyWhileTheMomentIsNotQuiet)
{
    auto updater = makeUpdater();
    // No predicate yet: nothing to wait for.
    EXPECT_FALSE(updater->shouldPostponeRelaunch({"2.0", "13"}, countRelaunch));
    EXPECT_FALSE(updater->isQuietPollRunning());

    updater->setIsQuietMoment([this] { return quiet; });
    quiet = true;
    EXPECT_FALSE(updater->shouldPostponeRelaunch({"2.0", "13"}, countRelaunch));
    quiet = false;
    EXPECT_TRUE(updater->shouldPostponeRelaunch({"2.0", "13"}, countRelaunch));
    EXPECT_TRUE(updater->isQuietPollRunning());
    EXPECT_EQ(relaunches, 0);

    quiet = true;
    advance(PlumoraUpdater::quietPollInterval);
    EXPECT_EQ(relaunches, 1);
}

TEST_F(PlumoraUpdaterTest, AQuietTickWithBothHeldRelaunchesAndKeepsTheInstall)
{
    auto updater = makeUpdater();
    updater->setIsQuietMoment([this] { return quiet; });
    updater->willInstallOnQuit({"2.0", "13"}, countInstall);
    updater->shouldPostponeRelaunch({"2.0", "13"}, countRelaunch);

    quiet = true;
    advance(PlumoraUpdater::quietPollInterval);
    EXPECT_EQ(relaunches, 1);
    EXPECT_EQ(installs, 0);

    updater->installNowAndRelaunch();
    EXPECT_EQ(installs, 1);
}

TEST_F(PlumoraUpdaterTest, TheRelaunchNoticeDropsWhatIsHeldAndTheUserCanInstallAtOnce)
{
    auto updater = makeUpdater();
    updater->setIsQuietMoment([this] { return quiet; });
    updater->willInstallOnQuit({"2.0", "13"}, countInstall);
    updater->willRelaunch();
    EXPECT_FALSE(updater->isQuietPollRunning());
    updater->installNowAndRelaunch();
    EXPECT_EQ(installs, 0);

    // The update-ready banner does not wait for the quiet moment.
    updater->willInstallOnQuit({"2.0", "13"}, countInstall);
    updater->installNowAndRelaunch();
    EXPECT_EQ(installs, 1);
    EXPECT_FALSE(updater->isQuietPollRunning());
}

} // namespace
} // namespace plumora
