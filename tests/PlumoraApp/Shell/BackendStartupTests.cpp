#include "PlumoraApp/Shell/BackendStartup.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "PlumoraLocalBackend/Secrets/LocalBackendSecrets.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "PlumoraLocalBackend/Server/LocalBackendThread.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace plumora {
namespace {

using testing::waitForTaskResult;
using testing::waitUntil;

const LocalBackendKeys kKeys{"install-key-3f9a", "jwt-secret-77c1"};

// The install's keys as the test hands them in, or a secret service that refuses them.
class ScriptedKeys final : public LocalBackendKeyLoading
{
public:
    QCoro::Task<LocalBackendKeys> loadKeys(PlumoraSecretStore&, QString) override
    {
        if (refuses)
            throw std::runtime_error("the secret service refused");
        co_return kKeys;
    }
    bool refuses = false;
};

// A transport that records being asked to listen instead of taking a port.
class RecordedListening final : public LocalBackendListening
{
public:
    bool listen(LocalBackendServer&, const QString&) override
    {
        ++calls;
        return listens;
    }
    bool listens = true;
    int calls = 0;
};

// No speech recogniser, as on a computer without the model.
class NoSpeechRecognition final : public SpeechRecognitionEngineFactory
{
public:
    std::unique_ptr<SpeechRecognitionEngine> makeSpeechRecognitionEngine() override { return nullptr; }
};

// Start-up in a temporary home, with the Sim secret store, the install's keys handed in and a
// transport that records being asked to listen instead of taking a port.
class BackendStartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        silentModel.on("GET", "/v1/models", testing::ScriptedReply::noAnswer());
    }

    std::unique_ptr<BackendStartup> start(const PlumoraRuntimeConfig& config)
    {
        return waitForTaskResult(BackendStartup::start(config, {.clock = clock,
                                                                .paths = paths,
                                                                .secrets = secrets,
                                                                .keys = scriptedKeys,
                                                                .listening = recordedListening,
                                                                .speechRecognition = noSpeechRecognition,
                                                                .chatModelDiscovery = discovery}));
    }

    static PlumoraRuntimeConfig hosted()
    {
        PlumoraRuntimeConfig config;
        config.supabaseURL = QUrl(QStringLiteral("https://project.example"));
        config.supabasePublishableKey = QStringLiteral("hosted-key");
        return config;
    }

    // What start-up leaves when the local backend could not start.
    static void expectNoBackend(const BackendStartup& startup)
    {
        EXPECT_EQ(startup.choice().kind, BackendChoice::Kind::localUnavailable);
        EXPECT_TRUE(startup.choice().unavailableReason.contains(QStringLiteral("cannot sign in")))
            << startup.choice().unavailableReason.toStdString();
        EXPECT_EQ(startup.localBackend(), nullptr);
        EXPECT_EQ(BackendConfiguration::from(startup.runtimeConfig()).endpoint, std::nullopt)
            << "no client is made, nothing calls the network";
    }

    QTemporaryDir m_root;
    AppPaths paths = AppPaths::underRoot(m_root.path());
    VirtualClock clock;
    QNetworkAccessManager network;
    SimSecretStore secrets;
    ScriptedKeys scriptedKeys;
    RecordedListening recordedListening;
    NoSpeechRecognition noSpeechRecognition;
    // The program's own keys and port, where a test runs the production path.
    InstallKeyLoading installKeys;
    InstallPortListening installPort;
    // The test's own model server, which takes the look-up and never answers: every backend
    // here is destroyed with its probe in flight.
    testing::LoopbackServer silentModel;
    QList<QUrl> discovery{silentModel.url(QStringLiteral("/v1"))};
};

TEST_F(BackendStartupTest, AHostedProjectIsKeptAndNothingRunsHere)
{
    const auto startup = start(hosted());
    EXPECT_EQ(startup->choice().kind, BackendChoice::Kind::hosted);
    EXPECT_EQ(startup->runtimeConfig(), hosted());
    EXPECT_EQ(startup->localBackend(), nullptr);
    EXPECT_EQ(recordedListening.calls, 0);
    EXPECT_FALSE(QFileInfo::exists(BackendStartup::databasePath(paths)));
}

// The production path end to end: the install's keys from the (Sim) secret store, a real
// loopback port, and the backend client built from the resulting configuration signs a new
// account up and in.
TEST_F(BackendStartupTest, WithoutAHostedProjectAClientSignsUpOverLoopback)
{
    const auto startup =
        waitForTaskResult(BackendStartup::start({}, {.clock = clock,
                                                     .paths = paths,
                                                     .secrets = secrets,
                                                     .keys = installKeys,
                                                     .listening = installPort,
                                                     .speechRecognition = noSpeechRecognition}));
    ASSERT_TRUE(startup->choice().isLocal()) << startup->choice().unavailableReason.toStdString();
    const QUrl address = *startup->runtimeConfig().supabaseURL;
    EXPECT_EQ(address.host(), QStringLiteral("127.0.0.1"));
    EXPECT_NE(address.port(), 0);
    const auto storedKey = secrets.rawEntry(QString::fromLatin1(LocalBackendSecrets::apiKeyAccount));
    ASSERT_TRUE(storedKey);
    EXPECT_EQ(startup->runtimeConfig().supabasePublishableKey, QString::fromLatin1(*storedKey));

    PlumoraSupabaseClientFactory clients(BackendConfiguration::from(startup->runtimeConfig()), network,
                                         clock);
    const std::shared_ptr<BackendClient> client =
        clients.makeClient(BackendAdapter::profile, std::chrono::seconds(30));
    ASSERT_NE(client, nullptr);
    const BackendSignUpResult signedUp = waitForTaskResult(client->signUp(
        QStringLiteral("ada@example.com"), QStringLiteral("correct horse battery"), Json::object()));
    EXPECT_TRUE(signedUp.signedIn);
    EXPECT_EQ(signedUp.user.value("email", ""), "ada@example.com");
    EXPECT_TRUE(client->session().tokens());
}

// A launch holds the local backend's callers until its first frame, and no longer than the bound
// when no frame comes; either way every held request is then answered.
TEST_F(BackendStartupTest, HeldCallersAreServedWhenToldOrAtTheBound)
{
    for (const bool told : {true, false}) {
        SCOPED_TRACE(told ? "told to serve" : "at the bound");
        const QTemporaryDir home;
        const AppPaths homePaths = AppPaths::underRoot(home.path());
        const auto startup =
            waitForTaskResult(BackendStartup::start({}, {.clock = clock,
                                                         .paths = homePaths,
                                                         .secrets = secrets,
                                                         .keys = scriptedKeys,
                                                         .listening = installPort,
                                                         .speechRecognition = noSpeechRecognition,
                                                         .localRequestsHeldUpTo = seconds(5)}));
        ASSERT_TRUE(startup->choice().isLocal()) << startup->choice().unavailableReason.toStdString();
        const LocalBackendThread& server = *startup->localBackend();
        EXPECT_FALSE(server.isServing());
        PlumoraSupabaseClientFactory clients(BackendConfiguration::from(startup->runtimeConfig()), network,
                                             clock);
        const std::shared_ptr<BackendClient> client =
            clients.makeClient(BackendAdapter::profile, std::chrono::seconds(30));
        auto signUp = client->signUp(QStringLiteral("ada@example.com"),
                                     QStringLiteral("correct horse battery"), Json::object());
        clock.advance(seconds(4.9));
        EXPECT_FALSE(server.isServing());
        if (told)
            startup->serveLocalRequests();
        else
            clock.advance(seconds(0.1));
        EXPECT_TRUE(waitUntil([&] { return server.isServing(); }));
        EXPECT_TRUE(waitForTaskResult(std::move(signUp)).signedIn);
        // The bound, once served, changes nothing.
        clock.advance(seconds(10));
        startup->serveLocalRequests();
        EXPECT_TRUE(server.isServing());
    }
}

// Without a bound the local backend serves from its start.
TEST_F(BackendStartupTest, WithoutABoundCallersAreServedFromTheStart)
{
    const auto startup =
        waitForTaskResult(BackendStartup::start({}, {.clock = clock,
                                                     .paths = paths,
                                                     .secrets = secrets,
                                                     .keys = installKeys,
                                                     .listening = installPort,
                                                     .speechRecognition = noSpeechRecognition}));
    ASSERT_NE(startup->localBackend(), nullptr);
    EXPECT_TRUE(startup->localBackend()->isServing());
}

TEST_F(BackendStartupTest, WithoutAHostedProjectTheClientsTalkToTheLocalBackend)
{
    PlumoraRuntimeConfig config;
    config.supabasePublishableKey = QStringLiteral("a key without an address");
    config.chatModelURL = QUrl(QStringLiteral("http://127.0.0.1:8080/v1"));
    config.chatModelName = QStringLiteral(" llama3.2 ");
    secrets.setRawEntry(QString::fromLatin1(PlumoraRuntimeConfig::chatModelAPIKeyAccount), "sk-model-5e1");
    secrets.setRawEntry(QString::fromLatin1(PlumoraSecretStore::elevenLabsAPIKeyAccount), "sk-voice-0b2");

    const auto startup = start(config);
    ASSERT_EQ(startup->choice().kind, BackendChoice::Kind::local)
        << startup->choice().unavailableReason.toStdString();
    EXPECT_TRUE(startup->choice().isLocal());
    ASSERT_NE(startup->localBackend(), nullptr);
    EXPECT_EQ(recordedListening.calls, 1);

    // Every client is built from this address and key.
    const BackendConfiguration clients = BackendConfiguration::from(startup->runtimeConfig());
    ASSERT_TRUE(clients.endpoint);
    EXPECT_EQ(startup->runtimeConfig().supabaseURL, startup->localBackend()->baseUrl());
    EXPECT_EQ(startup->runtimeConfig().supabasePublishableKey, QString::fromLatin1(kKeys.apiKey));

    const LocalBackendOptions& options = startup->localOptions();
    EXPECT_EQ(options.databasePath, BackendStartup::databasePath(paths));
    EXPECT_TRUE(options.databasePath.startsWith(paths.applicationSupport() + u'/'));
    EXPECT_TRUE(QFileInfo::exists(options.databasePath));
    EXPECT_EQ(options.apiKey, kKeys.apiKey);
    EXPECT_EQ(options.jwtSecret, kKeys.jwtSecret);
    EXPECT_EQ(options.chatModel.baseUrl, QUrl(QStringLiteral("http://127.0.0.1:8080/v1")));
    EXPECT_EQ(options.chatModel.model, QStringLiteral("llama3.2"));
    EXPECT_EQ(options.chatModel.apiKey, QStringLiteral("sk-model-5e1"));
    EXPECT_EQ(options.speech.vendorApiKey, QStringLiteral("sk-voice-0b2"));
    EXPECT_EQ(options.speech.vendorBaseUrl, QUrl(QStringLiteral("https://api.elevenlabs.io")));
}

// A voice key this run was given (environment or the user's file) comes before the stored one,
// as it does for the speech client; with no chat server named, the backend looks for one.
TEST_F(BackendStartupTest, TheRunsVoiceKeyComesFirstAndNoChatServerMeansDiscovery)
{
    PlumoraRuntimeConfig config;
    config.elevenLabsAPIKey = QStringLiteral(" sk-run-voice ");
    secrets.setRawEntry(QString::fromLatin1(PlumoraSecretStore::elevenLabsAPIKeyAccount), "sk-stored-voice");

    const auto startup = start(config);
    ASSERT_TRUE(startup->choice().isLocal());
    const LocalBackendOptions& options = startup->localOptions();
    EXPECT_EQ(options.speech.vendorApiKey, QStringLiteral("sk-run-voice"));
    EXPECT_TRUE(options.chatModel.baseUrl.isEmpty());
    EXPECT_TRUE(options.chatModel.model.isEmpty());
    EXPECT_TRUE(options.chatModel.apiKey.isEmpty());
    EXPECT_EQ(options.chatModel.discoveryUrls, discovery) << "the backend looks where start-up says, only";
}

// What the voice agent hears with is made once, on the local backend's own thread, where it is used.
TEST_F(BackendStartupTest, TheRecogniserIsMadeOnTheLocalBackendsThread)
{
    class RecordedRecognition final : public SpeechRecognitionEngineFactory
    {
    public:
        std::unique_ptr<SpeechRecognitionEngine> makeSpeechRecognitionEngine() override
        {
            threads.push_back(QThread::currentThread());
            return nullptr;
        }
        std::vector<QThread*> threads;
    } recognition;
    const auto startup = waitForTaskResult(BackendStartup::start({}, {.clock = clock,
                                                                      .paths = paths,
                                                                      .secrets = secrets,
                                                                      .keys = scriptedKeys,
                                                                      .listening = recordedListening,
                                                                      .speechRecognition = recognition}));
    ASSERT_TRUE(startup->choice().isLocal()) << startup->choice().unavailableReason.toStdString();
    ASSERT_EQ(recognition.threads.size(), 1u);
    EXPECT_NE(recognition.threads.front(), QThread::currentThread());
}

// Databases the local backend cannot use, each made in the application-support folder.
struct UnusableDatabase
{
    const char* name;
    std::function<void(const AppPaths&)> make;
};

class BackendStartupUnusableDatabase : public BackendStartupTest,
                                       public ::testing::WithParamInterface<UnusableDatabase>
{
};

TEST_P(BackendStartupUnusableDatabase, LeavesTheProgramRunningWithoutABackend)
{
    GetParam().make(paths);
    const auto startup = start({});
    expectNoBackend(*startup);
    EXPECT_EQ(recordedListening.calls, 0);
}

void writeDatabaseFile(const AppPaths& paths, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(paths.applicationSupport()));
    QFile file(BackendStartup::databasePath(paths));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackendStartupUnusableDatabase,
    ::testing::Values(
        UnusableDatabase{"damaged",
                         [](const AppPaths& paths) {
                             writeDatabaseFile(paths, QByteArray("not a database, just bytes").repeated(200));
                         }},
        UnusableDatabase{"madeByANewerVersion",
                         [](const AppPaths& paths) {
                             ASSERT_TRUE(QDir().mkpath(paths.applicationSupport()));
                             const QString name = QStringLiteral("newer-schema");
                             {
                                 QSqlDatabase database =
                                     QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                                 database.setDatabaseName(BackendStartup::databasePath(paths));
                                 ASSERT_TRUE(database.open());
                                 QSqlQuery query(database);
                                 ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version = 9999")));
                                 database.close();
                             }
                             QSqlDatabase::removeDatabase(name);
                         }},
        UnusableDatabase{"folderTakenByAFile",
                         [](const AppPaths& paths) {
                             ASSERT_TRUE(QDir().mkpath(QFileInfo(paths.applicationSupport()).path()));
                             QFile file(paths.applicationSupport());
                             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

// The stand-alone fablewisp-local-backend (or a stuck copy) holding the database.
TEST_F(BackendStartupTest, ADatabaseAnotherProgramHoldsLeavesNoBackend)
{
    const std::unique_ptr<LocalBackendStore> held =
        LocalBackendStore::openFile(BackendStartup::databasePath(paths));
    expectNoBackend(*start({}));
    EXPECT_EQ(recordedListening.calls, 0);
}

TEST_F(BackendStartupTest, KeysThatCannotBeReadLeaveNoBackend)
{
    scriptedKeys.refuses = true;
    expectNoBackend(*start({}));
    EXPECT_FALSE(QFileInfo::exists(BackendStartup::databasePath(paths))) << "nothing opened without keys";
}

TEST_F(BackendStartupTest, NoLoopbackPortLeavesNoBackend)
{
    recordedListening.listens = false;
    expectNoBackend(*start({}));
    EXPECT_EQ(recordedListening.calls, 1);
}

} // namespace
} // namespace plumora
