#include "IntegrationsTestFixture.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Phase = IntegrationsSession::OfferPhase;

// Arming, the list and its failures.
using IntegrationsArming = IntegrationsTest;

TEST_F(IntegrationsArming, SignInArmsOnceAndListsTheApps)
{
    composio.list = ScriptedReply::json(integrationsList({gmail(), calendar("ACTIVE")}));
    buildSignedIn();
    EXPECT_TRUE(session().isObserving());
    ASSERT_EQ(session().integrations().size(), 2u);
    EXPECT_EQ(session().integrations()[1].status, ComposioIntegrationStatus::connected);
    EXPECT_EQ(journal.named("integrations_armed").size(), 1u);

    session().startIntegrationsIfEligible();
    EXPECT_EQ(journal.named("integrations_armed").size(), 1u) << "a second start while armed";
    EXPECT_EQ(composio.actions("list").size(), 1u);
}

TEST_F(IntegrationsArming, NothingArmsForAGuestOrWhileTheFeatureIsOnlyVisible)
{
    build();
    session().startIntegrationsIfEligible();
    refreshNow();
    EXPECT_FALSE(session().isObserving()) << "guest";

    setComposio(PlumoraFeatureAvailability::visibleDisabled);
    signInThroughThePanel(*model, kAdaEmail, kAdaPassword);
    session().startIntegrationsIfEligible();
    refreshNow();
    EXPECT_FALSE(session().isObserving());
    EXPECT_TRUE(composio.received.empty());
    EXPECT_TRUE(journal.named("integrations_armed").empty());
}

TEST_F(IntegrationsArming, AFailedListKeepsTheOldOneAndNamesTheKind)
{
    composio.list = ScriptedReply::json(integrationsList({gmail()}));
    buildSignedIn();
    composio.list = ScriptedReply::dropConnection();
    refreshNow();
    ASSERT_EQ(session().integrations().size(), 1u);
    EXPECT_EQ(session().lastError(), ComposioServiceError::network());
    const auto failed = journal.named("integrations_list_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].metadata.at(QStringLiteral("error_kind")), QStringLiteral("network"));

    composio.list = ScriptedReply::json(integrationsList({gmail("ACTIVE")}));
    refreshNow();
    EXPECT_FALSE(session().lastError());
}

TEST_F(IntegrationsArming, SignOutDisarmsAndEmptiesTheList)
{
    composio.list = ScriptedReply::json(integrationsList({gmail()}));
    buildSignedIn();
    model->accountParts().account->signOutProfile();
    ASSERT_TRUE(waitUntil([&] { return !model->stateParts().access->isAuthenticated(); }));
    EXPECT_FALSE(session().isObserving());
    EXPECT_TRUE(session().integrations().empty());
}

TEST_F(IntegrationsArming, WithoutAnIntegrationServiceItSaysSoOnceAndStandsDown)
{
    composio.list = ScriptedReply::json(Json{{"error", "unavailable"}, {"message", "No vendor key."}}, 503);
    buildSignedIn();
    EXPECT_TRUE(session().unavailable());
    EXPECT_FALSE(session().isObserving());
    EXPECT_EQ(session().lastErrorText(),
              QStringLiteral("App integrations aren't available on this computer."));
    const auto said = journal.named("integrations_unavailable");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].level, PlumoraDiagnosticsLogLevel::info);
    EXPECT_TRUE(journal.named("integrations_list_failed").empty());

    EXPECT_TRUE(session().allowedComposioToolNames().isEmpty());
    EXPECT_FALSE(session().composioIntegrationsPromptLine());
    session().startIntegrationsIfEligible();
    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    refreshNow();
    EXPECT_EQ(composio.actions("list").size(), 1u) << "nothing more is asked";
    EXPECT_EQ(session().offerPhase(), Phase::idle());
    EXPECT_EQ(call(QStringLiteral("connect_integration"), R"({"toolkit":"gmail"})"),
              toolFailure("unavailable", "App integrations aren't available on this computer."));
    EXPECT_EQ(journal.named("integrations_unavailable").size(), 1u);
}

// The offer on the desktop.
using IntegrationOffers = IntegrationsTest;

TEST_F(IntegrationOffers, AVisitedMailHostOffersOncePerArmingAndGoesAfter25Seconds)
{
    composio.list = ScriptedReply::json(integrationsList({gmail(), calendar()}));
    buildSignedIn();
    DesktopContextMonitor& monitor = *model->desktopAutonomyParts().desktopContext;
    Q_EMIT monitor.browserAwarenessHostApplied(QStringLiteral("mail.google.com"));
    EXPECT_EQ(session().offerPhase(), Phase::offering(QStringLiteral("gmail")));
    Q_EMIT monitor.browserAwarenessHostApplied(QStringLiteral("calendar.google.com"));
    EXPECT_EQ(session().offerPhase(), Phase::offering(QStringLiteral("gmail"))) << "one offer at a time";

    clock.advance(seconds(24.9));
    EXPECT_EQ(session().offerPhase(), Phase::offering(QStringLiteral("gmail")));
    clock.advance(seconds(0.1));
    EXPECT_EQ(session().offerPhase(), Phase::idle());
    Q_EMIT monitor.browserAwarenessHostApplied(QStringLiteral("mail.google.com"));
    EXPECT_EQ(session().offerPhase(), Phase::idle()) << "once per arming";
    Q_EMIT monitor.browserAwarenessHostApplied(QStringLiteral("example.com"));
    EXPECT_EQ(session().offerPhase(), Phase::idle());
}

TEST_F(IntegrationOffers, AnEmptyListRefreshesOnceAndReconsidersTheCandidate)
{
    buildSignedIn();
    ASSERT_TRUE(session().integrations().empty());
    composio.list = ScriptedReply::json(integrationsList({gmail()}));
    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    ASSERT_TRUE(waitUntil([&] { return session().offerPhase() != Phase::idle(); }));
    EXPECT_EQ(session().offerPhase(), Phase::offering(QStringLiteral("gmail")));
    EXPECT_EQ(composio.actions("list").size(), 2u) << "the second candidate waited for the first refresh";
}

struct StatusOfferCase
{
    const char* status;
    bool offered;
};

TEST_F(IntegrationOffers, ConnectedAndPendingAppsAreNeverOfferedAnExpiredOneIs)
{
    for (const StatusOfferCase& row : {StatusOfferCase{"ACTIVE", false}, StatusOfferCase{"INITIATED", false},
                                       StatusOfferCase{"EXPIRED", true}}) {
        SCOPED_TRACE(row.status);
        composio.list = ScriptedReply::json(integrationsList({gmail(row.status)}));
        model.reset();
        buildSignedIn();
        session().handleIntegrationCandidate(QStringLiteral("gmail"));
        EXPECT_EQ(session().offerPhase() != Phase::idle(), row.offered);
    }
}

TEST_F(IntegrationOffers, NoPersistsForTheUserAndASecondModelOnTheSameDefaults)
{
    composio.list = ScriptedReply::json(integrationsList({gmail()}));
    buildSignedIn();
    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    session().answerNo();
    EXPECT_EQ(session().offerPhase(), Phase::idle());
    EXPECT_TRUE(session().isPermanentlyDeclined(QStringLiteral("gmail")));
    const std::optional<QString> key = model->stateParts().userState->stateUserKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(defaults->json(QString::fromLatin1(IntegrationsSession::declinedKey)),
              (Json{{key->toStdString(), {"gmail"}}}));

    model.reset();
    buildSignedIn();
    EXPECT_TRUE(session().isPermanentlyDeclined(QStringLiteral("gmail")));
    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    EXPECT_EQ(session().offerPhase(), Phase::idle());
}

TEST_F(IntegrationOffers, NotNowSnoozesForExactlyADay)
{
    composio.list = ScriptedReply::json(integrationsList({gmail()}));
    buildSignedIn();
    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    const QDateTime answeredAt = clock.now();
    session().answerNotNow();
    EXPECT_TRUE(session().isSnoozed(QStringLiteral("gmail")));
    const std::optional<QString> key = model->stateParts().userState->stateUserKey();
    const Json stored = defaults->json(QString::fromLatin1(IntegrationsSession::snoozedKey));
    EXPECT_DOUBLE_EQ(stored.at(key->toStdString()).at("gmail").get<double>(),
                     ReferenceDate(answeredAt.addSecs(86'400)).secondsSinceReference());

    // The end as stored is the end: a model built over a snooze that ends a second from now.
    model.reset();
    defaults->setJson(QString::fromLatin1(IntegrationsSession::snoozedKey),
                      Json{{key->toStdString(),
                            {{"gmail", ReferenceDate(clock.now().addSecs(1)).secondsSinceReference()}}}});
    buildSignedIn();
    EXPECT_TRUE(session().isSnoozed(QStringLiteral("gmail")));
    clock.advance(seconds(0.9));
    EXPECT_TRUE(session().isSnoozed(QStringLiteral("gmail")));
    clock.advance(seconds(0.1));
    EXPECT_FALSE(session().isSnoozed(QStringLiteral("gmail"))) << "at exactly the end";
}

TEST_F(IntegrationOffers, NoneWhileTheCompanionSpeaksOrSitsInTheNotchAndSpeechEndsOne)
{
    composio.list = ScriptedReply::json(integrationsList({gmail(), calendar()}));
    buildSignedIn();
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    stage.setDesktopPresenceMessage(QStringLiteral("Hello!"));
    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    EXPECT_EQ(session().offerPhase(), Phase::idle()) << "speaking";
    stage.setDesktopPresenceMessage(std::nullopt);

    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    EXPECT_EQ(session().offerPhase(), Phase::idle()) << "in the notch";
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });

    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    ASSERT_EQ(session().offerPhase(), Phase::offering(QStringLiteral("gmail"))) << "dropped, not queued";
    stage.setDesktopPresenceMessage(QStringLiteral("Oh, look!"));
    EXPECT_EQ(session().offerPhase(), Phase::idle());
}

TEST_F(IntegrationOffers, AGuestGetsNoOfferAndItsAnswersStoreNothing)
{
    build();
    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    session().persistDecline(QStringLiteral("gmail"));
    session().persistSnooze(QStringLiteral("gmail"));
    EXPECT_EQ(session().offerPhase(), Phase::idle());
    EXPECT_FALSE(defaults->contains(QString::fromLatin1(IntegrationsSession::declinedKey)));
    EXPECT_FALSE(defaults->contains(QString::fromLatin1(IntegrationsSession::snoozedKey)));
}

// Connecting and disconnecting.
using IntegrationConnect = IntegrationsTest;

TEST_F(IntegrationConnect, TheAuthorisationPageOpensAndAnActiveStatusConnectsWithASixSecondConfirmation)
{
    composio.list = ScriptedReply::json(integrationsList({gmail()}));
    composio.statuses = {ScriptedReply::json(Json{{"status", "INITIATED"}}),
                         ScriptedReply::json(Json{{"status", "INITIATED"}}),
                         ScriptedReply::json(Json{{"status", "active"}})};
    buildSignedIn();
    session().handleIntegrationCandidate(QStringLiteral("gmail"));
    session().answerYes();
    EXPECT_EQ(session().offerPhase(), Phase::awaitingOAuth(QStringLiteral("gmail")));
    ASSERT_TRUE(waitUntil([&] { return !openedAddresses().empty(); }));
    settle();
    EXPECT_EQ(openedAddresses(),
              std::vector<QUrl>{QUrl(QStringLiteral("https://auth.example/authorize?state=1"))});
    EXPECT_EQ(composio.actions("connect").at(0), (Json{{"action", "connect"}, {"toolkit", "gmail"}}));

    composio.list = ScriptedReply::json(integrationsList({gmail("ACTIVE")}));
    const QDateTime opened = clock.now();
    ASSERT_TRUE(advanceUntil([&] { return session().justConnectedSlug().has_value(); }, seconds(20)));
    EXPECT_EQ(composio.actions("status").size(), 3u);
    EXPECT_GE(secondsBetween(opened, clock.now()), 9.0) << "a status every 3 s";
    ASSERT_TRUE(waitUntil([&] { return session().justConnectedSlug().has_value(); }));
    EXPECT_EQ(session().offerPhase(), Phase::idle());
    EXPECT_EQ(session().integration(QStringLiteral("gmail"))->status, ComposioIntegrationStatus::connected);
    EXPECT_EQ(composio.actions("status").at(0),
              (Json{{"action", "status"}, {"connectedAccountId", "ca_new"}}));
    EXPECT_EQ(journal.named("integrations_connect_succeeded").size(), 1u);
    clock.advance(seconds(5.4));
    EXPECT_TRUE(session().justConnectedSlug());
    EXPECT_TRUE(advanceUntil([&] { return !session().justConnectedSlug(); }, seconds(1)))
        << "the confirmation stays 6 s";
}

TEST_F(IntegrationConnect, AnAuthorisationNeverFinishedTimesOutAfter180SecondsAndLeavesTheLastError)
{
    buildSignedIn();
    composio.list = ScriptedReply::dropConnection();
    refreshNow();
    ASSERT_EQ(session().lastError(), ComposioServiceError::network());
    session().beginConnect(QStringLiteral("gmail"), false);
    ASSERT_TRUE(waitUntil([&] { return !openedAddresses().empty(); }));
    const QDateTime opened = clock.now();
    ASSERT_TRUE(advanceUntil([&] { return session().offerPhase() == Phase::idle(); }, seconds(200)));
    const double waited = secondsBetween(opened, clock.now());
    EXPECT_GE(waited, 180.0);
    EXPECT_LT(waited, 184.0);
    EXPECT_GE(composio.actions("status").size(), 55u) << "about one a 3 s";
    EXPECT_LE(composio.actions("status").size(), 61u);
    EXPECT_EQ(journal.named("integrations_connect_timeout").size(), 1u);
    EXPECT_EQ(session().lastError(), ComposioServiceError::network()) << "untouched";
    EXPECT_FALSE(session().justConnectedSlug());
}

TEST_F(IntegrationConnect, ASecondConnectSilencesTheFirst)
{
    buildSignedIn();
    session().beginConnect(QStringLiteral("gmail"), true);
    ASSERT_TRUE(waitUntil([&] { return openedAddresses().size() == 1; }));
    settle();
    composio.connect = ScriptedReply::json(
        Json{{"redirectUrl", "https://auth.example/calendar"}, {"connectedAccountId", "ca_calendar"}});
    composio.statuses = {ScriptedReply::json(Json{{"status", "ACTIVE"}})};
    session().beginConnect(QStringLiteral("googlecalendar"), true);
    ASSERT_TRUE(waitUntil([&] { return openedAddresses().size() == 2; }));
    ASSERT_TRUE(advanceUntil([&] { return session().justConnectedSlug().has_value(); }, seconds(10)));
    EXPECT_EQ(session().justConnectedSlug(), QStringLiteral("googlecalendar"));
    const auto polls = composio.actions("status");
    ASSERT_EQ(polls.size(), 1u) << "the first flow asks no more";
    EXPECT_EQ(polls[0].at("connectedAccountId"), "ca_calendar");
    const auto succeeded = journal.named("integrations_connect_succeeded");
    ASSERT_EQ(succeeded.size(), 1u);
    EXPECT_EQ(succeeded[0].metadata.at(QStringLiteral("toolkit")), QStringLiteral("googlecalendar"));
}

TEST_F(IntegrationConnect, AReplyAfterStopObservingOpensNothing)
{
    buildSignedIn();
    composio.connect = ScriptedReply::json(
        Json{{"redirectUrl", "https://auth.example/late"}, {"connectedAccountId", "ca_late"}});
    session().beginConnect(QStringLiteral("gmail"), true);
    session().stopObserving();
    ASSERT_TRUE(waitUntil([&] { return !composio.actions("connect").empty(); }));
    refreshNow();
    EXPECT_TRUE(openedAddresses().empty());
    EXPECT_EQ(session().offerPhase(), Phase::idle());
    EXPECT_TRUE(journal.named("integrations_connect_failed").empty());
}

TEST_F(IntegrationConnect, ARedirectThatIsNotHttpsIsRefusedAsANetworkFailure)
{
    buildSignedIn();
    for (const char* redirect :
         {"http://auth.example/authorize", "file:///etc/passwd", "javascript:alert(1)"}) {
        SCOPED_TRACE(redirect);
        composio.connect =
            ScriptedReply::json(Json{{"redirectUrl", redirect}, {"connectedAccountId", "ca_1"}});
        const std::size_t failures = journal.named("integrations_connect_failed").size();
        session().beginConnect(QStringLiteral("gmail"), true);
        ASSERT_TRUE(
            waitUntil([&] { return journal.named("integrations_connect_failed").size() == failures + 1; }));
        EXPECT_EQ(session().offerPhase(), Phase::idle());
        EXPECT_EQ(session().lastError(), ComposioServiceError::network());
    }
    EXPECT_TRUE(openedAddresses().empty());
}

TEST_F(IntegrationConnect, ARefusedConnectNamesTheServersCode)
{
    buildSignedIn();
    composio.connect = ScriptedReply::json(Json{{"error", "toolkit_disabled"}}, 400);
    session().beginConnect(QStringLiteral("gmail"), true);
    ASSERT_TRUE(waitUntil([&] { return !journal.named("integrations_connect_failed").empty(); }));
    EXPECT_EQ(session().lastError(), ComposioServiceError::server(QStringLiteral("toolkit_disabled")));
    EXPECT_EQ(journal.named("integrations_connect_failed")[0].metadata.at(QStringLiteral("error_kind")),
              QStringLiteral("toolkit_disabled"));
}

TEST_F(IntegrationConnect, ADisconnectThatIsNotOkIsANetworkFailureAndStillRefreshes)
{
    composio.list = ScriptedReply::json(integrationsList({gmail("ACTIVE")}));
    buildSignedIn();
    composio.disconnect = ScriptedReply::json(Json{{"ok", false}});
    session().disconnect(QStringLiteral("gmail"));
    ASSERT_TRUE(waitUntil([&] { return composio.actions("list").size() == 2; }));
    EXPECT_EQ(composio.actions("disconnect").at(0),
              (Json{{"action", "disconnect"}, {"connectedAccountId", "ca_gmail"}}));
    EXPECT_EQ(session().lastError(), ComposioServiceError::network());
    const auto failed = journal.named("integrations_disconnect_failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].metadata.at(QStringLiteral("error_kind")), QStringLiteral("network"));

    session().disconnect(QStringLiteral("notion"));
    refreshNow();
    EXPECT_EQ(composio.actions("disconnect").size(), 1u) << "an unlisted app sends nothing";
}

// The model's hooks.
using IntegrationHooks = IntegrationsTest;

TEST_F(IntegrationHooks, TheAllowedToolsAndThePromptLineFollowTheList)
{
    const QString rest = QStringLiteral(
        ". Act on them with use_integration (call it with only `toolkit` to list an app's actions first). If "
        "the user wants an app that isn't connected, offer to set it up and call connect_integration \u2014 "
        "don't send them to Settings.");
    buildSignedIn();
    EXPECT_EQ(session().allowedComposioToolNames(), QSet<QString>{QStringLiteral("connect_integration")});
    EXPECT_EQ(session().composioIntegrationsPromptLine(),
              QStringLiteral("Connected app integrations: none") + rest);

    composio.list = ScriptedReply::json(integrationsList({gmail("ACTIVE"), calendar("ACTIVE")}));
    refreshNow();
    EXPECT_EQ(session().allowedComposioToolNames(),
              (QSet<QString>{QStringLiteral("use_integration"), QStringLiteral("connect_integration")}));
    EXPECT_EQ(session().composioIntegrationsPromptLine(),
              QStringLiteral("Connected app integrations: Gmail, Google Calendar") + rest);

    composio.list = ScriptedReply::json(integrationsList({gmail("INITIATED")}));
    refreshNow();
    EXPECT_EQ(session().allowedComposioToolNames(), QSet<QString>{QStringLiteral("connect_integration")});

    setComposio(PlumoraFeatureAvailability::visibleDisabled);
    EXPECT_TRUE(session().allowedComposioToolNames().isEmpty());
    EXPECT_FALSE(session().composioIntegrationsPromptLine());
}

TEST_F(IntegrationHooks, AnEmptyListStartsARefreshWithEveryAsk)
{
    buildSignedIn();
    const std::size_t lists = composio.actions("list").size();
    session().allowedComposioToolNames();
    ASSERT_TRUE(waitUntil([&] { return composio.actions("list").size() == lists + 1; }));
}

TEST_F(IntegrationHooks, ThePromptCarriesTheLine)
{
    composio.list = ScriptedReply::json(integrationsList({gmail("ACTIVE")}));
    buildSignedIn();
    EXPECT_TRUE(model->speechParts().systemPrompt->companionConversationSystemPrompt().contains(
        QStringLiteral("Connected app integrations: Gmail. Act on them")));
}

} // namespace
} // namespace plumora::testing
