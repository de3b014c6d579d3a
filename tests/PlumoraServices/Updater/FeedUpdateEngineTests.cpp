#include "PlumoraServices/Updater/FeedUpdateEngine.h"

#include "PlumoraServices/Updater/UpdaterTestArtifacts.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/HostileReplyBodies.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/VirtualClockTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace plumora {
namespace {

using testing::LoopbackServer;
using testing::ScriptedReply;
using testing::ServerSentEvent;
using testing::UpdateTestEntry;
using testing::waitUntil;

constexpr std::int64_t runningTestBuild = 1;
constexpr std::int64_t offeredTestBuild = 2;
const QString artifactTestPath = QStringLiteral("/fablewisp-2.tar.gz");

// Everything the engine tells its owner, and the owner's scripted answers.
class RecordingUpdateDelegate : public UpdateEngineDelegate
{
public:
    void updateFound(const UpdateItem& item) override { found.push_back(item); }
    void noUpdateFound() override { ++noUpdates; }
    void updateAborted(const UpdateError& error) override { aborted.push_back(error); }
    bool willInstallOnQuit(const UpdateItem&, std::function<void()> installNow) override
    {
        this->installNow = std::move(installNow);
        return true;
    }
    bool shouldPostponeRelaunch(const UpdateItem&, std::function<void()>) override
    {
        ++relaunchQuestions;
        return false;
    }
    void willRelaunch() override { ++relaunchNotices; }

    std::vector<UpdateItem> found;
    int noUpdates = 0;
    std::vector<UpdateError> aborted;
    std::function<void()> installNow;
    int relaunchQuestions = 0;
    int relaunchNotices = 0;
};

// What the feed publishes for build 2, and the archive it points at.
struct TestRelease
{
    QByteArray artifact;
    QByteArray signature;

    Json feed(std::int64_t build = offeredTestBuild) const
    {
        return Json{{"version", "0.2.0"},
                    {"build", build},
                    {"url", "fablewisp-2.tar.gz"},
                    {"length", artifact.size()},
                    {"signature", signature.toBase64().toStdString()}};
    }
};

class FeedUpdateEngineTest : public testing::VirtualClockTest
{
protected:
    void SetUp() override
    {
        testing::writeUpdateTestVersion(installation.versionFolder(runningTestBuild), runningTestBuild);
        ASSERT_EQ(::symlink("versions/1", QFile::encodeName(installation.currentLink()).constData()), 0);
        release.artifact =
            testing::makeUpdateTestArchive(testing::updateTestVersionEntries(offeredTestBuild));
        release.signature = key.sign(release.artifact);
    }

    std::unique_ptr<FeedUpdateEngine> startEngine(UpdateInstallation where)
    {
        auto engine = std::make_unique<FeedUpdateEngine>(
            clock, delegate,
            FeedUpdateEngine::Settings{.feedUrl = server->url(QStringLiteral("/feed.json")),
                                       .publicKey = key.publicKey(),
                                       .runningBuild = runningBuild,
                                       .installation = std::move(where),
                                       .maxArtifactBytes = 1024 * 1024,
                                       .allowLoopbackHttp = true,
                                       .requestQuit = [this] { ++quitRequests; }});
        EXPECT_EQ(engine->start(), std::nullopt);
        return engine;
    }
    std::unique_ptr<FeedUpdateEngine> startEngine() { return startEngine(installation); }

    void publish(const Json& feed, ScriptedReply artifact)
    {
        server->on("GET", "/feed.json", ScriptedReply::json(testing::signUpdateFeed(feed, key)));
        server->on("GET", artifactTestPath, std::move(artifact));
    }
    ScriptedReply artifactReply(QByteArray bytes) const
    {
        return ScriptedReply::text(std::move(bytes), 200, "application/gzip");
    }

    // Runs one check to its end: back to checkable, and the owner told something.
    ::testing::AssertionResult check(FeedUpdateEngine& engine)
    {
        engine.checkForUpdates();
        if (!waitUntil([&] {
                return engine.canCheckForUpdates() && (delegate.noUpdates > 0 || !delegate.aborted.empty() ||
                                                       delegate.installNow || !delegate.found.empty());
            }))
            return ::testing::AssertionFailure() << "the check did not end";
        return ::testing::AssertionSuccess();
    }

    QStringList entries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    void expectNothingInstalled() const
    {
        EXPECT_EQ(entries(installation.versionsFolder()), QStringList{"1"});
        EXPECT_EQ(installation.currentBuild(), runningTestBuild);
        EXPECT_EQ(entries(installation.stagingFolder()), QStringList());
    }

    QByteArray runLauncher() const
    {
        QProcess program;
        program.start(installation.launcherPath(), {});
        if (!program.waitForFinished(5000))
            return "did not finish";
        return program.readAllStandardOutput().trimmed();
    }

    QTemporaryDir home;
    UpdateInstallation installation = UpdateInstallation::userInstall(home.filePath(QStringLiteral("app")));
    std::unique_ptr<LoopbackServer> server = std::make_unique<LoopbackServer>();
    testing::UpdateTestSigningKey key;
    RecordingUpdateDelegate delegate;
    TestRelease release;
    std::int64_t runningBuild = runningTestBuild;
    int quitRequests = 0;
};

TEST_F(FeedUpdateEngineTest, InstallsANewerReleaseBesideTheRunningOneAndSwitchesWhenTold)
{
    publish(release.feed(), artifactReply(release.artifact));
    auto engine = startEngine();
    ASSERT_TRUE(check(*engine));

    ASSERT_TRUE(delegate.aborted.empty()) << delegate.aborted[0].message.toStdString();
    ASSERT_EQ(delegate.found.size(), 1u);
    EXPECT_EQ(delegate.found[0], (UpdateItem{"0.2.0", "2"}));
    ASSERT_TRUE(delegate.installNow);
    // Installed, not yet switched to: the running version stays current.
    EXPECT_EQ(installation.currentBuild(), runningTestBuild);
    EXPECT_EQ(entries(installation.versionsFolder()), (QStringList{"1", "2"}));
    EXPECT_EQ(entries(installation.stagingFolder()), QStringList());

    delegate.installNow();
    EXPECT_EQ(installation.currentBuild(), offeredTestBuild);
    EXPECT_EQ(runLauncher(), "2");
    EXPECT_EQ(delegate.relaunchQuestions, 1);
    EXPECT_EQ(delegate.relaunchNotices, 1);
    EXPECT_EQ(quitRequests, 1);
    EXPECT_TRUE(engine->relaunchRequested());
    EXPECT_FALSE(engine->canCheckForUpdates());
}

TEST_F(FeedUpdateEngineTest, SwitchesAtQuitWhenTheInstallWasNeverRunAndDoesNotRelaunch)
{
    publish(release.feed(), artifactReply(release.artifact));
    auto engine = startEngine();
    ASSERT_TRUE(check(*engine));
    ASSERT_TRUE(delegate.installNow);

    engine->finishAtExit({QStringLiteral("fablewisp")});
    EXPECT_EQ(installation.currentBuild(), offeredTestBuild);
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(FeedUpdateEngineTest, ChecksAMinuteAfterStartAndThenDaily)
{
    publish(release.feed(runningTestBuild), artifactReply(release.artifact));
    auto engine = startEngine();
    const FeedUpdateEngine::Settings defaults;

    // A check starts synchronously when it falls due, and then cannot be asked for again.
    advance(defaults.firstCheckDelay - std::chrono::seconds(1));
    EXPECT_TRUE(engine->canCheckForUpdates());
    advance(std::chrono::seconds(1));
    EXPECT_FALSE(engine->canCheckForUpdates());
    ASSERT_TRUE(waitUntil([&] { return delegate.noUpdates == 1 && engine->canCheckForUpdates(); }));

    advance(defaults.checkInterval - std::chrono::seconds(1));
    EXPECT_TRUE(engine->canCheckForUpdates());
    advance(std::chrono::seconds(1));
    EXPECT_FALSE(engine->canCheckForUpdates());
    ASSERT_TRUE(waitUntil([&] { return delegate.noUpdates == 2; }));
}

TEST_F(FeedUpdateEngineTest, AnnouncesOnlyForAnInstallItMayNotWrite)
{
    publish(release.feed(), artifactReply(release.artifact));
    auto engine = startEngine(UpdateInstallation::announceOnly(UpdateInstallKind::packageManaged));
    ASSERT_TRUE(check(*engine));

    EXPECT_EQ(delegate.found.size(), 1u);
    EXPECT_FALSE(delegate.installNow);
    EXPECT_TRUE(server->requestsTo(artifactTestPath).empty());
    EXPECT_EQ(entries(installation.versionsFolder()), QStringList{"1"});
}

TEST_F(FeedUpdateEngineTest, AcceptsOnlyNewerBuilds)
{
    struct Row
    {
        const char* name;
        std::int64_t running;
        std::int64_t offered;
    };
    for (const Row& row : {Row{"the same build", 2, 2}, Row{"an older build", 5, 2}}) {
        SCOPED_TRACE(row.name);
        delegate = {};
        server = std::make_unique<LoopbackServer>();
        runningBuild = row.running;
        publish(release.feed(row.offered), artifactReply(release.artifact));
        auto engine = startEngine();
        ASSERT_TRUE(check(*engine));
        EXPECT_EQ(delegate.noUpdates, 1);
        EXPECT_TRUE(delegate.found.empty());
        EXPECT_TRUE(server->requestsTo(artifactTestPath).empty());
        expectNothingInstalled();
    }
}

struct RejectedReleaseCase
{
    const char* name;
    // Sets up the server for the release; the key is the one the engine trusts.
    std::function<void(LoopbackServer&, const TestRelease&, const testing::UpdateTestSigningKey&)> serve;
    UpdateErrorCode expected;
};

Json withFeed(Json feed, const char* key, Json value)
{
    feed[key] = std::move(value);
    return feed;
}

// Serves `feed` signed by the trusted key, and the artifact.
void serveTestRelease(LoopbackServer& server, const testing::UpdateTestSigningKey& key, const Json& feed,
                      ScriptedReply artifact)
{
    server.on("GET", "/feed.json", ScriptedReply::json(testing::signUpdateFeed(feed, key)));
    server.on("GET", artifactTestPath, std::move(artifact));
}

ScriptedReply gzipTestReply(QByteArray bytes)
{
    return ScriptedReply::text(std::move(bytes), 200, "application/gzip");
}

// A chunked body that goes on far beyond any announced length.
ScriptedReply endlessTestReply()
{
    std::vector<ServerSentEvent> chunks(400, ServerSentEvent::rawBytes(QByteArray(4096, 'z')));
    return ScriptedReply::eventStream(std::move(chunks));
}

// A release signed by the trusted key whose archive is `entries`.
TestRelease signedTestRelease(const std::vector<UpdateTestEntry>& entries,
                              const testing::UpdateTestSigningKey& key)
{
    TestRelease release{testing::makeUpdateTestArchive(entries), {}};
    release.signature = key.sign(release.artifact);
    return release;
}

const RejectedReleaseCase rejectedReleaseCases[] = {
    {"FlippedByteInTheArtifact",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey& key) {
         QByteArray bytes = release.artifact;
         bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
         serveTestRelease(server, key, release.feed(), gzipTestReply(bytes));
     },
     UpdateErrorCode::badSignature},
    {"SignatureFromAnotherKey",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey& key) {
         const testing::UpdateTestSigningKey stranger;
         const TestRelease forged{release.artifact, stranger.sign(release.artifact)};
         serveTestRelease(server, key, forged.feed(), gzipTestReply(release.artifact));
     },
     UpdateErrorCode::badSignature},
    {"MissingSignature",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey& key) {
         Json feed = release.feed();
         feed.erase("signature");
         serveTestRelease(server, key, feed, gzipTestReply(release.artifact));
     },
     UpdateErrorCode::malformedFeed},
    {"EmptySignature",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey& key) {
         serveTestRelease(server, key, withFeed(release.feed(), "signature", ""),
                          gzipTestReply(release.artifact));
     },
     UpdateErrorCode::badSignature},
    {"FeedAnnouncesMoreBytesThanTheArtifactHas",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey& key) {
         serveTestRelease(server, key, withFeed(release.feed(), "length", release.artifact.size() + 100),
                          gzipTestReply(release.artifact));
     },
     UpdateErrorCode::lengthMismatch},
    {"FeedAnnouncesFewerBytesThanTheArtifactHas",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey& key) {
         serveTestRelease(server, key, withFeed(release.feed(), "length", release.artifact.size() - 10),
                          gzipTestReply(release.artifact));
     },
     UpdateErrorCode::lengthMismatch},
    {"ArtifactBodyNeverEnds",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey& key) {
         serveTestRelease(server, key, release.feed(), endlessTestReply());
     },
     UpdateErrorCode::tooLarge},
    {"FeedBodyNeverEnds",
     [](LoopbackServer& server, const TestRelease&, const testing::UpdateTestSigningKey&) {
         server.on("GET", "/feed.json", endlessTestReply());
     },
     UpdateErrorCode::tooLarge},
    {"ArtifactLargerThanAllowed",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey& key) {
         serveTestRelease(server, key, withFeed(release.feed(), "length", 64 * 1024 * 1024),
                          gzipTestReply(release.artifact));
     },
     UpdateErrorCode::tooLarge},
    {"SignedArchiveWithAnEscapingPath",
     [](LoopbackServer& server, const TestRelease&, const testing::UpdateTestSigningKey& key) {
         std::vector<UpdateTestEntry> entries = testing::updateTestVersionEntries(offeredTestBuild);
         entries.push_back(UpdateTestEntry::file("../../escaped", "x"));
         serveTestRelease(server, key, signedTestRelease(entries, key).feed(),
                          gzipTestReply(signedTestRelease(entries, key).artifact));
     },
     UpdateErrorCode::unsafeArchive},
    // The signature covers the archive, not the feed's build number.
    {"OldSignedArchiveOfferedAsANewBuild",
     [](LoopbackServer& server, const TestRelease&, const testing::UpdateTestSigningKey& key) {
         const TestRelease old = signedTestRelease(testing::updateTestVersionEntries(runningTestBuild), key);
         serveTestRelease(server, key, old.feed(offeredTestBuild), gzipTestReply(old.artifact));
     },
     UpdateErrorCode::notNewer},
    {"ArchiveWithoutAProgram",
     [](LoopbackServer& server, const TestRelease&, const testing::UpdateTestSigningKey& key) {
         const TestRelease empty =
             signedTestRelease({UpdateTestEntry::file("build-info.json", R"({"build": 2})")}, key);
         serveTestRelease(server, key, empty.feed(), gzipTestReply(empty.artifact));
     },
     UpdateErrorCode::unsafeArchive},
    {"ArtifactOverPlainHttpElsewhere",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey& key) {
         serveTestRelease(
             server, key,
             withFeed(release.feed(), "url", "http://updates.example.invalid/fablewisp-2.tar.gz"),
             gzipTestReply(release.artifact));
     },
     UpdateErrorCode::insecureAddress},
    {"ArtifactMissing",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey& key) {
         serveTestRelease(server, key, release.feed(), ScriptedReply::text("gone", 404));
     },
     UpdateErrorCode::network},
    // The feed itself is signed: whoever sits between us and the server cannot make one up.
    {"FeedWithoutItsSignature",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey& key) {
         Json feed = testing::signUpdateFeed(release.feed(), key);
         feed.erase("feed_signature");
         server.on("GET", "/feed.json", ScriptedReply::json(feed));
     },
     UpdateErrorCode::malformedFeed},
    {"FeedSignedByAnotherKey",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey&) {
         server.on(
             "GET", "/feed.json",
             ScriptedReply::json(testing::signUpdateFeed(release.feed(), testing::UpdateTestSigningKey())));
     },
     UpdateErrorCode::badSignature},
    {"FeedChangedAfterSigning",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey& key) {
         server.on("GET", "/feed.json",
                   ScriptedReply::json(withFeed(testing::signUpdateFeed(release.feed(), key), "expires_at",
                                                testing::distantUpdateFeedExpiry + 1)));
     },
     UpdateErrorCode::badSignature},
    // 2023-11-14, before the test clock's day.
    {"FeedPastItsExpiry",
     [](LoopbackServer& server, const TestRelease& release, const testing::UpdateTestSigningKey& key) {
         serveTestRelease(server, key, withFeed(release.feed(), "expires_at", 1700000000),
                          gzipTestReply(release.artifact));
     },
     UpdateErrorCode::staleFeed},
    {"FeedNotJson",
     [](LoopbackServer& server, const TestRelease&, const testing::UpdateTestSigningKey&) {
         server.on("GET", "/feed.json", ScriptedReply::text("<html>maintenance</html>", 200, "text/html"));
     },
     UpdateErrorCode::malformedFeed},
};

TEST_F(FeedUpdateEngineTest, RejectsEveryFaultyReleaseWithNothingInstalled)
{
    for (const RejectedReleaseCase& row : rejectedReleaseCases) {
        SCOPED_TRACE(row.name);
        delegate = {};
        server = std::make_unique<LoopbackServer>();
        row.serve(*server, release, key);
        auto engine = startEngine();
        ASSERT_TRUE(check(*engine));

        ASSERT_EQ(delegate.aborted.size(), 1u);
        EXPECT_EQ(delegate.aborted[0].code, row.expected) << delegate.aborted[0].message.toStdString();
        EXPECT_FALSE(delegate.installNow);
        expectNothingInstalled();
        EXPECT_EQ(runLauncher(), "1");
    }
}

// A feed frozen by whoever sits between us and the server stops working at its expiry: the
// same signed bytes, read fresh an hour before, are refused a day later.
TEST_F(FeedUpdateEngineTest, RefusesAFrozenFeedOnceItsExpiryPasses)
{
    const std::int64_t expiry = clock.now().toSecsSinceEpoch() + 3600;
    server->on("GET", "/feed.json",
               ScriptedReply::json(testing::signUpdateFeed(release.feed(runningTestBuild), key, 1, expiry)));
    auto engine = startEngine();
    ASSERT_TRUE(check(*engine));
    EXPECT_EQ(delegate.noUpdates, 1);

    delegate = {};
    // The wall clock alone: the scheduled checks have nothing to do with this.
    clock.setWallTime(clock.now().addDays(1));
    ASSERT_TRUE(check(*engine));
    ASSERT_EQ(delegate.aborted.size(), 1u);
    EXPECT_EQ(delegate.aborted[0].code, UpdateErrorCode::staleFeed);
}

// Once a feed of some sequence was read, an older one (a replay that would hide the newer
// release) is refused, also after a restart; the same feed fetched again is fine.
TEST_F(FeedUpdateEngineTest, RefusesAReplayedOlderFeedAlsoAfterARestart)
{
    // Sequence 7 twice (nothing newer in it), then an older feed offering build 2 for ever.
    const Json current = testing::signUpdateFeed(release.feed(runningTestBuild), key, 7);
    server->on("GET", "/feed.json", ScriptedReply::json(current), testing::Repeat::once);
    server->on("GET", "/feed.json", ScriptedReply::json(current), testing::Repeat::once);
    publish(testing::signUpdateFeed(release.feed(), key, 6), artifactReply(release.artifact));

    const auto expectRefused = [&](FeedUpdateEngine& engine) {
        delegate = {};
        ASSERT_TRUE(check(engine));
        ASSERT_EQ(delegate.aborted.size(), 1u);
        EXPECT_EQ(delegate.aborted[0].code, UpdateErrorCode::staleFeed);
        EXPECT_TRUE(server->requestsTo(artifactTestPath).empty());
        expectNothingInstalled();
    };
    {
        auto engine = startEngine();
        ASSERT_TRUE(check(*engine));
        EXPECT_EQ(delegate.noUpdates, 1);
        delegate = {};
        ASSERT_TRUE(check(*engine));
        EXPECT_EQ(delegate.noUpdates, 1) << "the same feed fetched again";
        expectRefused(*engine);
    }
    SCOPED_TRACE("after a restart");
    auto restarted = startEngine();
    expectRefused(*restarted);
}

TEST_F(FeedUpdateEngineTest, CutsOffABodyThatStopsShortOfItsLengthAfterTheStallTimeOut)
{
    struct Row
    {
        const char* name;
        QString path;
    };
    // Each answer announces the right length, sends part of it and keeps the connection open.
    for (const Row& row : {Row{"the feed", "/feed.json"}, Row{"the artifact", artifactTestPath}}) {
        SCOPED_TRACE(row.name);
        delegate = {};
        server = std::make_unique<LoopbackServer>();
        const QByteArray feed =
            QByteArray::fromStdString(testing::signUpdateFeed(release.feed(), key).dump());
        const QByteArray whole = row.path == artifactTestPath ? release.artifact : feed;
        const ScriptedReply truncated =
            ScriptedReply::text(whole.left(whole.size() / 2), 200, "application/octet-stream")
                .withHeader("Content-Length", QByteArray::number(whole.size()));
        if (row.path == artifactTestPath)
            publish(release.feed(), truncated);
        else
            server->on("GET", "/feed.json", truncated);
        auto engine = startEngine();
        engine->checkForUpdates();
        ASSERT_TRUE(server->waitForRequests(row.path == artifactTestPath ? 2 : 1));
        EXPECT_TRUE(delegate.aborted.empty());

        advance(FeedUpdateEngine::Settings{}.stallTimeout);
        ASSERT_TRUE(waitUntil([&] { return !delegate.aborted.empty(); }));
        EXPECT_EQ(delegate.aborted[0].code, UpdateErrorCode::stalled);
        EXPECT_TRUE(engine->canCheckForUpdates());
        expectNothingInstalled();
    }
}

// Each byte within the stall limit: only the feed's overall deadline ends it.
TEST_F(FeedUpdateEngineTest, ADrippingFeedEndsAtItsDeadline)
{
    testing::DripBody body;
    server->on("GET", "/feed.json", body.reply());
    auto engine = startEngine();
    engine->checkForUpdates();
    ASSERT_TRUE(server->waitForRequests(1));
    for (int second = 0; second < 200 && delegate.aborted.empty(); ++second) {
        ASSERT_TRUE(body.waitForAnotherByte());
        advance(std::chrono::seconds(1));
    }
    ASSERT_TRUE(waitUntil([&] { return !delegate.aborted.empty(); }));
    EXPECT_EQ(delegate.aborted[0].code, UpdateErrorCode::stalled);
    EXPECT_EQ(delegate.aborted[0].message, QStringLiteral("The update download did not finish in time."));
    EXPECT_TRUE(waitUntil([&] { return body.clientLeft(); }));
    EXPECT_TRUE(engine->canCheckForUpdates());
}

TEST_F(FeedUpdateEngineTest, RefusesToStartWithAFeedOverPlainHttpWithoutTheTestHook)
{
    FeedUpdateEngine engine(
        clock, delegate, {.feedUrl = QUrl("http://updates.example/feed.json"), .publicKey = key.publicKey()});
    EXPECT_NE(engine.start(), std::nullopt);
    FeedUpdateEngine loopback(
        clock, delegate, {.feedUrl = QUrl("http://127.0.0.1:9/feed.json"), .publicKey = key.publicKey()});
    EXPECT_NE(loopback.start(), std::nullopt);
}

TEST(UpdateAddress, AllowsHttpsAndLoopbackHttpOnlyBehindTheTestHook)
{
    EXPECT_TRUE(isAcceptableUpdateAddress(QUrl("https://updates.example/f.json"), false));
    EXPECT_FALSE(isAcceptableUpdateAddress(QUrl("http://updates.example/f.json"), false));
    EXPECT_FALSE(isAcceptableUpdateAddress(QUrl("http://127.0.0.1:8080/f.json"), false));
    EXPECT_TRUE(isAcceptableUpdateAddress(QUrl("http://127.0.0.1:8080/f.json"), true));
    EXPECT_TRUE(isAcceptableUpdateAddress(QUrl("http://[::1]:8080/f.json"), true));
    EXPECT_FALSE(isAcceptableUpdateAddress(QUrl("http://updates.example/f.json"), true));
    EXPECT_FALSE(isAcceptableUpdateAddress(QUrl("http://127.0.0.1.example/f.json"), true));
    EXPECT_FALSE(isAcceptableUpdateAddress(QUrl("file:///tmp/f.json"), true));
    EXPECT_FALSE(isAcceptableUpdateAddress(QUrl("https://user:pw@updates.example/f.json"), false));
}

} // namespace
} // namespace plumora
