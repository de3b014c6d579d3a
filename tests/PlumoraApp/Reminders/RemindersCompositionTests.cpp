#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraPlatformKit/Input/SimInputIdleSource.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/BackendChatStreamScript.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TestBackend.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The reminders as the production composition builds them, over the Sim desktop.
class RemindersComposition : public AppModelTestEnvironment
{
protected:
    RemindersComposition() { model = std::make_unique<AppModel>(environment()); }

    void signIn(const QString& id)
    {
        const PlumoraUserProfile profile{.id = id, .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    }
    JobReminderSession& reminders() { return *model->remindersParts().jobReminders; }
    SettingsPageModel& page() { return *model->settingsPageParts().page; }
    QStringList rowPrompts()
    {
        QStringList prompts;
        for (const SettingsReminderRow& row : page().reminderRows())
            prompts << row.prompt;
        return prompts;
    }

    std::unique_ptr<AppModel> model;
};

TEST_F(RemindersComposition, TheSettingsRowsFollowTheSignedInUsersRemindersAndDeleteCancels)
{
    signIn(QStringLiteral("user-1"));
    ASSERT_EQ(model->stateParts().userState->stateUserKey(),
              std::optional<QString>(QStringLiteral("user-1")));
    const auto made = reminders().create(QStringLiteral("Stretch"), std::nullopt, 30, clock.now());
    ASSERT_TRUE(std::holds_alternative<JobReminder>(made));
    EXPECT_EQ(rowPrompts(), QStringList{QStringLiteral("Stretch")});
    EXPECT_TRUE(page().reminderRows().front().schedule.startsWith(QStringLiteral("Every 30 min · next ")));

    signIn(QStringLiteral("user-2"));
    EXPECT_TRUE(rowPrompts().isEmpty()) << "another user's rows";
    signIn(QStringLiteral("user-1"));
    ASSERT_EQ(rowPrompts().size(), 1);

    page().deleteReminderAt(0);
    EXPECT_TRUE(reminders().jobs().empty());
    EXPECT_TRUE(rowPrompts().isEmpty());
}

// The check-ins as the production composition builds them, over the loopback backend: the
// conditions autonomy asks reach the delivery, and the delivery the backend's chat.
class CheckInComposition : public AppModelTestEnvironment
{
protected:
    CheckInComposition()
    {
        platform = makeSimPlatformServices(clock, &sim);
        backend.addUser(QString::fromLatin1(kAdaEmail), QString::fromLatin1(kAdaPassword));
        readTestPacks();
        BackendConfiguration backendConfiguration;
        backendConfiguration.endpoint =
            BackendEndpoint{backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        clients = std::make_unique<PlumoraSupabaseClientFactory>(backendConfiguration, network, clock);
        AppModelEnvironment env = environment();
        env.backendClients = clients.get();
        env.chatHistorySecrets = &chatHistorySecrets;
        model = std::make_unique<AppModel>(env);
    }

    ProactivityCheckInSession& proactivity() { return *model->proactivityParts().proactivity; }
    std::vector<RecordedRequest> chatRequests() const { return backend.requestsTo("/functions/v1/ai-chat"); }

    SimPlatform sim;
    TestBackend backend;
    QNetworkAccessManager network;
    std::unique_ptr<PlumoraSupabaseClientFactory> clients;
    SimSecretStore chatHistorySecrets;
    std::unique_ptr<AppModel> model;
};

TEST_F(CheckInComposition, AChattyCompanionChecksInOnceAfterFiveMinutesOfPresence)
{
    signInThroughThePanel(*model, kAdaEmail, kAdaPassword);
    const std::optional<QString> userKey = model->stateParts().userState->stateUserKey();
    ASSERT_TRUE(userKey);
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    scene.setSelectedPack(playbackPack());
    CompanionChatSessionController& session = *model->chatParts().chatSession;
    waitForTaskResult(session.loadMessages(*userKey, scene.selectedPack()->manifest().id));
    ASSERT_TRUE(session.isSendEnabled());
    model->desktopSubsystemParts().responses->talkativeness->setCompanionTalkativeness(1.0);
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta(QStringLiteral("Still at it?")), ChatFrames::done()}));

    for (int step = 0; step <= 3; ++step) {
        sim.inputIdle->simulateInput();
        EXPECT_FALSE(waitForTaskResult(proactivity().maybePerformProactiveCheckIn())) << "step " << step;
        clock.advance(seconds(step < 3 ? 90 : 30));
    }
    ASSERT_TRUE(waitForTaskResult(proactivity().maybePerformProactiveCheckIn()));
    ASSERT_TRUE(waitUntil([&] { return proactivity().phase() == ProactivityCheckInSession::Phase::idle; }));
    const std::vector<RecordedRequest> requests = chatRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].json()["check_in"], true);
    EXPECT_FALSE(requests[0].json().contains("tools"));
    EXPECT_EQ(proactivity().sentToday(clock.now()), 1);
    EXPECT_EQ(session.canonicalMessages().back().content, QStringLiteral("Still at it?"));

    clock.advance(seconds(60));
    EXPECT_FALSE(waitForTaskResult(proactivity().maybePerformProactiveCheckIn()))
        << "the silence starts again";
}

TEST_F(CheckInComposition, TheRoamingLoopAsksForTheCheckInInItsAmbientSteps)
{
    signInThroughThePanel(*model, kAdaEmail, kAdaPassword);
    const std::optional<QString> userKey = model->stateParts().userState->stateUserKey();
    ASSERT_TRUE(userKey);
    model->companionParts().companionSelection->setSelectedPack(pebblePack(), std::nullopt, true);
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    ASSERT_TRUE(waitUntil([&] { return scene.companionScene() != nullptr; }, std::chrono::seconds(20)));
    CompanionChatSessionController& session = *model->chatParts().chatSession;
    waitForTaskResult(session.loadMessages(*userKey, scene.selectedPack()->manifest().id));
    model->desktopSubsystemParts().responses->talkativeness->setCompanionTalkativeness(1.0);
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta(QStringLiteral("Hello there!")), ChatFrames::done()}));

    model->desktopAutonomyParts().autonomy->startDesktopRoaming();
    const QDateTime start = clock.now();
    // At the computer for four and a half minutes, then reading: only a step after five
    // minutes of presence checks in.
    for (int tick = 0; tick < 9000 && chatRequests().empty(); ++tick) {
        const qint64 elapsed = start.secsTo(clock.now());
        if (elapsed < 270 && tick % 300 == 0)
            sim.inputIdle->simulateInput();
        clock.advance(std::chrono::milliseconds(100));
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(chatRequests().size(), 1u);
    EXPECT_GE(start.secsTo(clock.now()), 300);
    EXPECT_EQ(chatRequests()[0].json()["check_in"], true);
    ASSERT_TRUE(waitUntil([&] { return proactivity().phase() == ProactivityCheckInSession::Phase::idle; }));
    EXPECT_EQ(proactivity().sentToday(clock.now()), 1);
    model->desktopAutonomyParts().autonomy->stopDesktopRoaming();
}

} // namespace
} // namespace plumora::testing
