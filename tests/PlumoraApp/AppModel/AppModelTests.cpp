#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/Power/SimScreenInactivityMonitor.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/BackendClientFactory.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "PlumoraServices/ErrorReporting/SentryService.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TaskWait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QThreadPool>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace plumora::testing {
namespace {

// A model over the Sim platform, a virtual clock and in-memory defaults.
using AppModelFixture = AppModelTestEnvironment;

// Every event the journal hands error reporting, as it hands them.
class ReportedEvents final : public DiagnosticsReportSink
{
public:
    struct Event
    {
        PlumoraDiagnosticsLogLevel level;
        QString message;
        std::optional<DiagnosticsMetadata> metadata;
    };
    void report(PlumoraDiagnosticsLogLevel level, const QString&, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.push_back({level, message, metadata});
    }
    std::vector<Event> events;
};

// A pack folder that cannot be made: error reporting learns which failure it was, under a key
// its cloud filter sends, while the folder's path stays on the machine.
TEST_F(AppModelFixture, AFailedPackLoadReachesErrorReportingWithItsCode)
{
    ASSERT_TRUE(QDir().mkpath(paths.applicationSupport()));
    QFile blocker(paths.applicationSupport() + QStringLiteral("/CompanionPacks"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ReportedEvents reported;
    PlumoraDiagnosticsStore diagnostics(paths, &reported);
    AppModelEnvironment env = environment();
    env.diagnostics = &diagnostics;
    AppModel model(env);
    model.lifecycle().bootstrap();

    const auto failure = std::find_if(reported.events.begin(), reported.events.end(), [](const auto& event) {
        return event.message == QLatin1String("Failed to load companion packs");
    });
    ASSERT_NE(failure, reported.events.end());
    EXPECT_EQ(failure->level, PlumoraDiagnosticsLogLevel::error);
    const DiagnosticsMetadata sent{
        {QString::fromLatin1(packLoadFailureKey), QStringLiteral("packFolderUnavailable")}};
    EXPECT_EQ(SentryService::cloudSafeMetadata(failure->metadata), std::optional<DiagnosticsMetadata>(sent));
    EXPECT_TRUE(model.settingsParts().status->statusMessage().startsWith(
        QStringLiteral("Failed to load companion packs: ")));
}

// A drop-in pack whose manifest breaks off: the journal names the folder passed over for the
// pack's author, and error reporting is sent only the failure's code.
TEST_F(AppModelFixture, ASkippedPackIsJournaledByFolderAndReportedByCode)
{
    const QString broken = paths.applicationSupport() + QStringLiteral("/CompanionPacks/Broken");
    ASSERT_TRUE(QDir().mkpath(broken));
    QFile manifest(broken + QStringLiteral("/manifest.json"));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write(R"({"id": "broken", "displayName": "Bro)");
    manifest.close();
    ReportedEvents reported;
    PlumoraDiagnosticsStore diagnostics(paths, &reported);
    AppModelEnvironment env = environment();
    env.diagnostics = &diagnostics;
    AppModel model(env);
    model.lifecycle().bootstrap();
    diagnostics.flush();

    const auto sent = std::find_if(reported.events.begin(), reported.events.end(), [](const auto& event) {
        return event.message == QLatin1String("Skipped a companion pack");
    });
    ASSERT_NE(sent, reported.events.end());
    EXPECT_EQ(sent->level, PlumoraDiagnosticsLogLevel::warning);
    EXPECT_EQ(SentryService::cloudSafeMetadata(sent->metadata),
              std::optional<DiagnosticsMetadata>(DiagnosticsMetadata{
                  {QString::fromLatin1(packLoadFailureKey), QStringLiteral("packMalformed")}}));
    for (const auto& event : reported.events)
        EXPECT_FALSE(event.metadata && event.metadata->contains(QStringLiteral("folder")))
            << event.message.toStdString();

    QByteArray journal;
    QDirIterator sessions(diagnostics.diagnosticsRootURL(), {QStringLiteral("events.ndjson")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (sessions.hasNext()) {
        QFile events(sessions.next());
        ASSERT_TRUE(events.open(QIODevice::ReadOnly));
        journal += events.readAll();
    }
    EXPECT_TRUE(journal.contains("Skipped a companion pack"));
    EXPECT_TRUE(journal.contains(broken.toUtf8())) << journal.toStdString();
}

// The overlay root hears the screensaver start and end, so what it held back can be released.
TEST_F(AppModelFixture, TheOverlayRootFollowsTheScreensaver)
{
    auto* sim = qobject_cast<SimScreenInactivityMonitor*>(platform.screenInactivity.get());
    ASSERT_NE(sim, nullptr);
    AppModel model(environment());
    EXPECT_FALSE(model.desktopSubsystemParts().stage->overlayRoot->screensaverSystemActive());
    sim->setScreensaverActive(true);
    EXPECT_TRUE(model.desktopSubsystemParts().stage->overlayRoot->screensaverSystemActive());
    sim->setScreensaverActive(false);
    EXPECT_FALSE(model.desktopSubsystemParts().stage->overlayRoot->screensaverSystemActive());
}

// Records which adapter asked for a client with which time-out; the client itself stays opaque
// to the model, so none is made.
class RecordingBackendClientFactory : public BackendClientFactory
{
public:
    std::shared_ptr<BackendClient> makeClient(BackendAdapter adapter, std::chrono::seconds timeout) override
    {
        calls.emplace_back(backendAdapterName(adapter).toStdString(), timeout.count());
        return nullptr;
    }
    std::vector<std::pair<std::string, long>> calls;
};

TEST_F(AppModelFixture, MakesEachBackendClientOnceWithItsAdaptersTimeout)
{
    RecordingBackendClientFactory factory;
    AppModelEnvironment env = environment();
    env.backendClients = &factory;
    AppModel model(env);
    using Call = std::pair<std::string, long>;
    EXPECT_THAT(factory.calls,
                ::testing::ElementsAre(
                    Call{"speech", 30}, Call{"profile", 15}, Call{"walletLink", 15}, Call{"feedback", 15},
                    Call{"interaction", 10}, Call{"progressionSync", 12}, Call{"tokenShop", 10},
                    Call{"progressionGrants", 10}, Call{"shortTermMemory", 15}, Call{"cloudChat", 10},
                    Call{"integrations", 20}, Call{"conversation", 30}, Call{"communityChat", 15},
                    Call{"friends", 12}, Call{"realtimeVoice", 30}, Call{"agentLanguageModel", 120}));
    EXPECT_TRUE(model.stateParts().backendClients.contains(BackendAdapter::cloudChat));
}

TEST_F(AppModelFixture, CloudChatHasNoClientWhileItsStorageIsOff)
{
    RecordingBackendClientFactory factory;
    configuration.featureFlags.cloudChatStorage = PlumoraFeatureAvailability::visibleDisabled;
    AppModelEnvironment env = environment();
    env.backendClients = &factory;
    AppModel model(env);
    EXPECT_FALSE(model.stateParts().backendClients.contains(BackendAdapter::cloudChat));
    EXPECT_EQ(factory.calls.size(), 15u);
}

TEST_F(AppModelFixture, ChatHistoryOpensAConversationUnderTheApplicationSupportFolder)
{
    SimSecretStore chatHistorySecrets;
    AppModelEnvironment env = environment();
    env.chatHistorySecrets = &chatHistorySecrets;
    AppModel model(env);
    CompanionChatSessionController* session = model.chatParts().chatSession.get();
    ASSERT_NE(session, nullptr);

    waitForTaskResult(session->loadMessages(QStringLiteral("user-1"), QStringLiteral("companion-a")));
    EXPECT_EQ(session->sessionStateCode(), QStringLiteral("ready"));
    session->acceptUserMessage(QStringLiteral("hello"), QStringLiteral("user-1"),
                               QStringLiteral("companion-a"));
    QCoro::waitFor(session->flushPendingAppends());
    EXPECT_TRUE(QDir(paths.applicationSupport()).exists(QStringLiteral("chat-history")));
}

TEST_F(AppModelFixture, WithoutChatHistorySecretsThereIsNoConversation)
{
    AppModel model(environment());
    EXPECT_EQ(model.chatParts().chatSession.get(), nullptr);
}

TEST_F(AppModelFixture, WithoutAFactoryNoAdapterHasAClient)
{
    AppModel model(environment());
    EXPECT_FALSE(model.stateParts().backendClients.contains(BackendAdapter::profile));
    EXPECT_EQ(model.stateParts().backendClients.client(BackendAdapter::profile), nullptr);
}

// The guest state takes the companion away; signing in (here the automation fixture's account)
// brings the preferred one back onto the desktop.
TEST_F(AppModelFixture, SigningInBringsTheCompanionTheGuestStateTookAway)
{
    AppModelEnvironment env = environment();
    env.processEnvironment.insert(QStringLiteral("PLUMORA_AUTOMATION_FIXTURE_LOGIN"),
                                  QStringLiteral("ada@example.com"));
    env.processEnvironment.insert(QStringLiteral("PLUMORA_AUTOMATION_FIXTURE_PASSWORD"),
                                  QStringLiteral("pw"));
    AppModel model(env);
    model.companionParts().companionScene->setPacks({pebblePack()});
    ASSERT_EQ(model.companionParts().companionScene->selectedPack(), nullptr);

    model.accountParts().account->profileAuth()->setEmailDraft(QStringLiteral("ada@example.com"));
    model.accountParts().account->profileAuth()->setPasswordDraft(QStringLiteral("pw"));
    model.accountParts().account->submitProfileAuthentication();
    ASSERT_TRUE(waitUntil([&] { return model.companionParts().companionScene->selectedPack() != nullptr; }));
    EXPECT_EQ(model.companionParts().companionScene->selectedPack()->id(), QStringLiteral("pebble"));
    EXPECT_TRUE(model.stateParts().access->companionFeaturesUnlocked());
}

// Teardown while start-up's scene load still runs: the load's late result finds no model to touch.
TEST_F(AppModelFixture, ModelDestroyedWithItsSceneLoadPendingEndsCleanly)
{
    auto model = std::make_unique<AppModel>(environment());
    PlumoraUserProfile profile;
    profile.isAuthenticated = true;
    profile.id = QStringLiteral("user-1");
    model->stateParts().access->setUserProfile(profile);
    model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    ASSERT_TRUE(model->stateParts().access->companionFeaturesUnlocked());

    model->lifecycle().bootstrap();
    ASSERT_TRUE(model->companionParts().companionScene->companionSceneLoadPending());
    model.reset();

    EXPECT_TRUE(waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
    clock.advance(std::chrono::seconds(5));
}

} // namespace
} // namespace plumora::testing
