// Friend requests in the composition the program builds, over the local backend, with the other
// people scripted on the same backend: the add panel's action, what a send shows, the banner for
// new inbound requests and the time kept of them, and answering or taking back requests when
// the backend refuses.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Friends/FriendDevHooks.h"
#include "PlumoraApp/Social/Friends/FriendRequestResponses.h"
#include "PlumoraApp/Social/Friends/FriendRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/PlumoraAutomationFriendsService.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/AnalyticsServiceDouble.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Friends/ScriptedFriend.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TestBackend.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Availability = PlumoraMenuFriendAvailability;
using Direction = PlumoraMenuFriendDirection;

const QString kOffline = QStringLiteral(" failed. Check your connection and try again.");

// The model as the program builds it, with Ada, its user, and the people who befriend her on the
// same local backend; analytics goes to its loopback double.
class FriendRequestConnections : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        readTestPacks();
        backendConfiguration.endpoint =
            BackendEndpoint{backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        clients = std::make_unique<PlumoraSupabaseClientFactory>(backendConfiguration, network, clock);
        ada = person(QString::fromLatin1(kAdaEmail), QString::fromLatin1(kAdaPassword), {});
        analytics = std::make_unique<PostHogAnalyticsService>(
            AnalyticsSettings{QStringLiteral("phc_project"), analyticsBackend.host() + "/"}, network, clock,
            TelemetryScrubber(TelemetryScrubber::Identity{"/home/ada", "ada"}));
        QSignalSpy flags(analytics.get(), &PostHogAnalyticsService::featureFlagsReceived);
        analytics->setup();
        ASSERT_TRUE(flags.wait(5000));
        AppModelEnvironment env = environment();
        env.backendClients = clients.get();
        env.chatHistorySecrets = &chatHistorySecrets;
        env.analytics = analytics.get();
        model = std::make_unique<AppModel>(env);
        model->companionParts().companionSelection->applyLoadedPacks({pebblePack(), zuvaPack()});
        QObject::connect(model->settingsParts().status.get(), &AppStatusModel::statusMessageChanged,
                         model.get(), [this] { statuses.append(status()); });
    }
    void TearDown() override
    {
        EXPECT_TRUE(
            waitUntil([this] { return !model->companionParts().companionScene->companionSceneLoadPending(); },
                      std::chrono::seconds(20)));
    }

    std::unique_ptr<ScriptedFriend> person(const QString& email, const QString& password, const QString& name)
    {
        auto scripted = std::make_unique<ScriptedFriend>(backendConfiguration, clock,
                                                         ScriptedFriend::Account{email, password, name});
        scripted->signUpOrIn();
        return scripted;
    }
    std::unique_ptr<ScriptedFriend> named(const QString& name)
    {
        return person(name.toLower() + QStringLiteral("@example.com"), name + QStringLiteral("'s secret"),
                      name);
    }

    void signIn() { signInThroughThePanel(*model, kAdaEmail, kAdaPassword); }
    // Fetches the requests again and waits for the backend's answer to land.
    void refreshRequests()
    {
        const std::size_t before = listings();
        requests().refreshFriendRequests();
        ASSERT_TRUE(waitUntil(
            [&] { return listings() >= before + 2 && !requests().friendRequestsRefreshInFlight(); }));
    }
    std::size_t listings() const
    {
        return backend.requestsTo(QStringLiteral("/rest/v1/rpc/list_friend_requests_enriched")).size();
    }
    std::optional<PlumoraMenuFriend> rowNamed(const QString& name) const
    {
        for (const PlumoraMenuFriend& row : roster().menuFriends())
            if (row.displayName == name)
                return row;
        return std::nullopt;
    }
    bool waitForRow(const QString& name, Availability availability)
    {
        return waitUntil([&] {
            const auto row = rowNamed(name);
            return row && row->availability == availability;
        });
    }
    QString status() const { return model->settingsParts().status->statusMessage(); }
    // Whether the status line said `text` at some point; later lines may have replaced it.
    bool waitForStatusShown(const QString& text)
    {
        return waitUntil([&] { return statuses.contains(text); });
    }
    std::size_t lookups() const
    {
        return backend.requestsTo(QStringLiteral("/rest/v1/rpc/lookup_user_by_plumora_id")).size();
    }
    bool waitForStatus(const QString& text)
    {
        return waitUntil([&] { return status() == text; });
    }
    std::vector<Json> friendAddedEvents()
    {
        analytics->flush();
        std::vector<Json> found;
        for (const Json& event : analyticsBackend.events())
            if (event.at("event") == "friend_added")
                found.push_back(event);
        return found;
    }
    // The acknowledged time stored for Ada, seconds since 1970; none when nothing is stored.
    std::optional<double> storedAcknowledgement() const
    {
        const std::optional<Json> stored = defaults->json(UserStateKeys::acknowledgedFriendRequestTimestamps);
        const auto id = model->stateParts().access->userProfile().id;
        if (!stored || !id || !stored->contains(id->toStdString()))
            return std::nullopt;
        return stored->at(id->toStdString()).get<double>();
    }

    FriendRequests& requests() const { return *model->socialSubsystemParts().friends->requests; }
    FriendRequestResponses& responses() const { return *model->socialSubsystemParts().friends->responses; }
    FriendRoster& roster() const { return *model->socialSubsystemParts().friends->roster; }

    TestBackend backend{&clock};
    BackendConfiguration backendConfiguration;
    QNetworkAccessManager network;
    AnalyticsServiceDouble analyticsBackend;
    std::unique_ptr<PostHogAnalyticsService> analytics;
    std::unique_ptr<PlumoraSupabaseClientFactory> clients;
    SimSecretStore chatHistorySecrets;
    std::unique_ptr<ScriptedFriend> ada;
    std::unique_ptr<AppModel> model;
    QStringList statuses;
};

TEST_F(FriendRequestConnections, TheAddPanelsActionSendsRefusesOrStagesByWhatTheTextNames)
{
    // A guest is sent to make an account.
    requests().setFriendUserIDDraft(QStringLiteral("maren#0001"));
    requests().queueFriendDraftAction();
    EXPECT_EQ(model->accountParts().account->profileAuth()->statusMessage(),
              QStringLiteral("Create an account to manage your Fablewisp friends."));
    EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/rpc/lookup_user_by_plumora_id")).empty());

    auto maren = named(QStringLiteral("Maren"));
    auto lio = named(QStringLiteral("Lio"));
    auto pim = named(QStringLiteral("Pim"));
    maren->sendRequestTo(*ada);
    ada->sendRequestTo(*lio);
    pim->befriend(*ada);
    signIn();
    ASSERT_TRUE(waitForRow(QStringLiteral("Maren"), Availability::pending));
    ASSERT_TRUE(waitForRow(QStringLiteral("Lio"), Availability::pending));
    ASSERT_TRUE(waitUntil([&] { return rowNamed(QStringLiteral("Pim")).has_value(); }));
    const std::size_t lookupsBefore = lookups();

    struct Case
    {
        QString typed;
        QString status; // the status line after; empty: unchanged
        bool stagesPimsRemoval;
    };
    const Case cases[] = {
        {QStringLiteral("  \n "), {}, false},
        {lio->friendID().toUpper(), QStringLiteral("That friend request is already pending"), false},
        {QStringLiteral("Maren"),
         QStringLiteral("They already sent you a request — accept it from the Friends list"), false},
        {QStringLiteral("@") + pim->friendID(), {}, true},
        {QStringLiteral("comet#042"), QStringLiteral("That doesn't look like a Fablewisp ID"), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed.toStdString());
        model->settingsParts().status->setStatusMessage(QStringLiteral("before"));
        requests().cancelPendingFriendRemoval();
        requests().setFriendUserIDDraft(each.typed);
        requests().queueFriendDraftAction();
        EXPECT_EQ(status(), each.status.isEmpty() ? QStringLiteral("before") : each.status);
        EXPECT_EQ(requests().pendingFriendRemovalID().has_value(), each.stagesPimsRemoval);
        if (each.stagesPimsRemoval) {
            EXPECT_EQ(requests().pendingFriendRemovalID(), rowNamed(QStringLiteral("Pim"))->id);
        }
    }
    EXPECT_EQ(lookups(), lookupsBefore) << "nothing above reaches the backend";
    EXPECT_EQ(requests().friendRequestLastError(), PlumoraFriendRequestError::malformedID);

    // A valid ID nobody has: looked up exactly as typed, less the outer white space.
    requests().setFriendUserIDDraft(QStringLiteral("  Comet#0042\n"));
    requests().queueFriendDraftAction();
    EXPECT_TRUE(requests().friendRequestInFlight());
    ASSERT_TRUE(waitForStatus(QStringLiteral("No one with that Fablewisp ID")));
    const auto sent = backend.requestsTo(QStringLiteral("/rest/v1/rpc/lookup_user_by_plumora_id"));
    ASSERT_EQ(sent.size(), lookupsBefore + 1);
    EXPECT_EQ(Json::parse(sent.back().body.toStdString()).at("target_id"), "Comet#0042");
    EXPECT_FALSE(requests().friendRequestInFlight());
    EXPECT_EQ(requests().friendUserIDDraft(), QStringLiteral("  Comet#0042\n")) << "the text stays";
    EXPECT_TRUE(friendAddedEvents().empty());
}

TEST_F(FriendRequestConnections, ASendShowsItsAnswerAsTheFirstRowAndCountsOnce)
{
    auto maren = named(QStringLiteral("Maren"));
    auto lio = named(QStringLiteral("Lio"));
    auto pim = named(QStringLiteral("Pim"));
    maren->sendRequestTo(*ada);
    signIn();
    ASSERT_TRUE(waitForRow(QStringLiteral("Maren"), Availability::pending));

    // Lio has asked nothing: a pending request, shown as sent.
    requests().toggleFriendsAddPanel();
    requests().setFriendUserIDDraft(lio->friendID());
    requests().queueFriendDraftAction();
    ASSERT_TRUE(waitForStatus(QStringLiteral("Friend request sent to Lio")));
    PlumoraMenuFriend first = roster().menuFriends().first();
    EXPECT_EQ(first.displayName, QStringLiteral("Lio"));
    EXPECT_TRUE(first.isOutboundPending());
    EXPECT_EQ(first.hostedUserUUID, lio->userId());
    EXPECT_TRUE(requests().friendUserIDDraft().isEmpty());
    EXPECT_FALSE(requests().friendsAddPanelPresented());

    // Maren asked first: sending back makes the friendship at once.
    requests().setFriendUserIDDraft(maren->friendID());
    requests().queueFriendDraftAction();
    EXPECT_EQ(status(), QStringLiteral("They already sent you a request — accept it from the Friends list"))
        << "her inbound row names her";
    QList<PlumoraMenuFriend> withoutMaren = roster().menuFriends();
    withoutMaren.removeIf([](const auto& row) { return row.displayName == u"Maren"; });
    roster().setMenuFriends(withoutMaren);
    requests().queueFriendDraftAction();
    ASSERT_TRUE(waitForStatus(QStringLiteral("You and Maren are now friends")));
    first = roster().menuFriends().first();
    EXPECT_EQ(first.availability, Availability::online);
    EXPECT_FALSE(first.direction);
    EXPECT_TRUE(first.hostedFriendshipID);

    // A declined answer reads as sent.
    backend.answerNextWith(
        "POST", QStringLiteral("/rest/v1/rpc/send_friend_request"),
        ScriptedReply::json(
            Json::array({{{"request_id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                          {"state", "declined"}}})));
    requests().setFriendUserIDDraft(pim->friendID());
    requests().queueFriendDraftAction();
    ASSERT_TRUE(waitForStatus(QStringLiteral("Friend request sent to Pim")));
    EXPECT_TRUE(roster().menuFriends().first().isOutboundPending());

    ASSERT_TRUE(waitUntil([this] { return friendAddedEvents().size() == 3; }, std::chrono::seconds(10)));
    EXPECT_EQ(friendAddedEvents().at(0).at("properties").at("recipient_id"),
              lio->userId().toString(QUuid::WithoutBraces).toStdString());
}

TEST_F(FriendRequestConnections, OneNewRequestIsAnnouncedByNameAndTheSameOneNeverAgain)
{
    auto maren = named(QStringLiteral("Maren"));
    maren->sendRequestTo(*ada);
    signIn();
    ASSERT_TRUE(waitForStatusShown(QStringLiteral("Friend request from Maren")));
    EXPECT_EQ(requests().friendRequestInboundBanner(),
              QStringLiteral("You have a friend request from ") + PlumoraPeerText::shown(u"Maren"));
    const std::optional<double> acknowledged = storedAcknowledgement();
    ASSERT_TRUE(acknowledged);

    model->settingsParts().status->setStatusMessage(QStringLiteral("quiet"));
    ASSERT_NO_FATAL_FAILURE(refreshRequests());
    EXPECT_EQ(status(), QStringLiteral("quiet"));
    EXPECT_EQ(requests().friendRequestInboundBanner(),
              QStringLiteral("You have a friend request from ") + PlumoraPeerText::shown(u"Maren"));
    EXPECT_EQ(storedAcknowledgement(), acknowledged);

    // Dismissed, then the same request again: still nothing new.
    requests().dismissFriendRequestInboundBanner();
    ASSERT_NO_FATAL_FAILURE(refreshRequests());
    EXPECT_FALSE(requests().friendRequestInboundBanner());
}

TEST_F(FriendRequestConnections, ThreeNewRequestsAreCountedAndAFourthIsAnnouncedAlone)
{
    auto maren = named(QStringLiteral("Maren"));
    auto lio = named(QStringLiteral("Lio"));
    auto pim = named(QStringLiteral("Pim"));
    for (ScriptedFriend* each : {maren.get(), lio.get(), pim.get()})
        each->sendRequestTo(*ada);
    signIn();
    ASSERT_TRUE(waitForStatusShown(QStringLiteral("3 friend requests waiting in Friends")));
    EXPECT_EQ(requests().friendRequestInboundBanner(), QStringLiteral("You have 3 new friend requests"));
    const double first = storedAcknowledgement().value_or(0);

    // Later than the others by the backend's clock.
    clock.advance(seconds(3));
    auto wren = named(QStringLiteral("Wren"));
    wren->sendRequestTo(*ada);
    ASSERT_NO_FATAL_FAILURE(refreshRequests());
    ASSERT_TRUE(waitForStatus(QStringLiteral("Friend request from Wren")));
    EXPECT_EQ(requests().friendRequestInboundBanner(),
              QStringLiteral("You have a friend request from ") + PlumoraPeerText::shown(u"Wren"));
    EXPECT_GT(storedAcknowledgement().value_or(0), first);

    // One withdrawn: the acknowledged time stays where it was.
    const double latest = *storedAcknowledgement();
    responses().cancelPendingFriendRequest(rowNamed(QStringLiteral("Wren"))->id);
    ASSERT_TRUE(waitUntil([&] { return !rowNamed(QStringLiteral("Wren")); }));
    ASSERT_NO_FATAL_FAILURE(refreshRequests());
    EXPECT_EQ(storedAcknowledgement(), latest);
}

TEST_F(FriendRequestConnections, AnAcceptTheBackendRefusesPutsTheRequestBackInPlace)
{
    auto maren = named(QStringLiteral("Maren"));
    maren->sendRequestTo(*ada);
    signIn();
    ASSERT_TRUE(waitForRow(QStringLiteral("Maren"), Availability::pending));
    const PlumoraMenuFriend saved = *rowNamed(QStringLiteral("Maren"));

    backend.answerNextWith("POST", QStringLiteral("/rest/v1/rpc/accept_friend_request"),
                           ScriptedReply::json(Json{{"message", "unavailable"}}, 503));
    responses().acceptFriendRequest(saved.id);
    EXPECT_EQ(rowNamed(QStringLiteral("Maren"))->availability, Availability::online) << "optimistic";
    EXPECT_EQ(status(), QStringLiteral("You and Maren are now friends"));
    EXPECT_FALSE(requests().friendRequestInboundBanner()) << "the only request was answered";
    ASSERT_TRUE(waitForStatus(QStringLiteral("Accept request") + kOffline));
    EXPECT_EQ(rowNamed(QStringLiteral("Maren")), saved);
    EXPECT_FALSE(requests().friendRequestInboundBanner()) << "restored in place, no new banner";

    // Accepted for real: the friendship comes back in the row and the roster.
    responses().acceptFriendRequest(saved.id);
    ASSERT_TRUE(waitUntil([&] {
        const auto row = rowNamed(QStringLiteral("Maren"));
        return row && row->hostedFriendshipID && !row->hostedRequestID;
    }));
    EXPECT_EQ(ada->friendships().size(), 1u);
}

TEST_F(FriendRequestConnections, RefusedWithdrawalsComeBackAndARefusedRemovalStaysDone)
{
    auto maren = named(QStringLiteral("Maren"));
    auto lio = named(QStringLiteral("Lio"));
    auto pim = named(QStringLiteral("Pim"));
    maren->sendRequestTo(*ada);
    ada->sendRequestTo(*lio);
    pim->befriend(*ada);
    signIn();
    ASSERT_TRUE(waitForRow(QStringLiteral("Maren"), Availability::pending));
    ASSERT_TRUE(waitForRow(QStringLiteral("Lio"), Availability::pending));
    ASSERT_TRUE(waitUntil([&] { return rowNamed(QStringLiteral("Pim")).has_value(); }));
    const QList<PlumoraMenuFriend> before = roster().menuFriends();
    requests().dismissFriendRequestInboundBanner();

    const auto refuseNext = [&](const char* function) {
        backend.answerNextWith("POST", QStringLiteral("/rest/v1/rpc/") + QLatin1String(function),
                               ScriptedReply::json(Json{{"message", "unavailable"}}, 503));
    };
    refuseNext("decline_friend_request");
    responses().cancelPendingFriendRequest(rowNamed(QStringLiteral("Maren"))->id);
    EXPECT_EQ(status(), QStringLiteral("Declined the request to Maren"));
    ASSERT_TRUE(waitForStatus(QStringLiteral("Decline request") + kOffline));
    EXPECT_EQ(roster().menuFriends(), before) << "back at its place";
    EXPECT_EQ(requests().friendRequestInboundBanner(),
              QStringLiteral("You have a friend request from ") + PlumoraPeerText::shown(u"Maren"));

    refuseNext("cancel_friend_request");
    responses().cancelPendingFriendRequest(rowNamed(QStringLiteral("Lio"))->id);
    EXPECT_EQ(status(), QStringLiteral("Canceled the request to Lio"));
    ASSERT_TRUE(waitForStatus(QStringLiteral("Cancel request") + kOffline));
    EXPECT_EQ(roster().menuFriends(), before);

    refuseNext("remove_friendship");
    requests().setFriendUserIDDraft(QStringLiteral("Pim"));
    requests().queueFriendDraftAction();
    responses().confirmPendingFriendRemoval();
    EXPECT_EQ(status(), QStringLiteral("Removed Pim from friends"));
    ASSERT_TRUE(waitForStatus(QStringLiteral("Remove friend") + kOffline));
    EXPECT_FALSE(rowNamed(QStringLiteral("Pim"))) << "a refused removal is not undone";
    EXPECT_FALSE(requests().pendingFriendRemovalID());

    // Declined for real: the backend holds no request from Maren any more.
    responses().cancelPendingFriendRequest(rowNamed(QStringLiteral("Maren"))->id);
    ASSERT_TRUE(waitUntil([&] {
        return backend.requestsTo(QStringLiteral("/rest/v1/rpc/decline_friend_request")).size() == 2;
    }));
    ASSERT_NO_FATAL_FAILURE(refreshRequests());
    EXPECT_FALSE(rowNamed(QStringLiteral("Maren")));
}

TEST_F(FriendRequestConnections, AnAcceptAnsweredAfterSignOutLeavesTheNextStateAlone)
{
    auto maren = named(QStringLiteral("Maren"));
    maren->sendRequestTo(*ada);
    signIn();
    ASSERT_TRUE(waitForRow(QStringLiteral("Maren"), Availability::pending));
    ScriptedReply late = ScriptedReply::json(Json{{"message", "unavailable"}}, 503);
    late.delay = std::chrono::milliseconds(800);
    backend.answerNextWith("POST", QStringLiteral("/rest/v1/rpc/accept_friend_request"), late);
    responses().acceptFriendRequest(rowNamed(QStringLiteral("Maren"))->id);
    // Another identity takes over before the answer comes.
    model->stateParts().access->setUserProfile(PlumoraUserProfile{});
    ASSERT_FALSE(model->stateParts().access->isAuthenticated());
    const QList<PlumoraMenuFriend> guestRows = roster().menuFriends();
    const QString guestStatus = status();
    // Past the late answer: nothing of it may land.
    waitUntil([] { return false; }, std::chrono::milliseconds(1500));
    EXPECT_EQ(roster().menuFriends(), guestRows);
    for (const PlumoraMenuFriend& row : roster().menuFriends())
        EXPECT_FALSE(row.hostedRequestID) << "the guest's samples only";
    EXPECT_EQ(status(), guestStatus);
    EXPECT_FALSE(requests().friendRequestInboundBanner());
}

TEST_F(FriendRequestConnections, EachTestFriendIsANewAcceptedFriendOnlyInMemory)
{
    signIn();
    ASSERT_TRUE(waitUntil([this] { return roster().hasLoadedRoster(); }));
    FriendDevHooks& dev = *model->socialSubsystemParts().friends->dev;
    dev.devInjectAcceptedFriend();
    dev.devInjectAcceptedFriend();
    const QList<PlumoraMenuFriend> rows = roster().menuFriends();
    ASSERT_EQ(rows.size(), 2);
    const QRegularExpression id(
        QStringLiteral("^dev\\.injected#[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    for (const PlumoraMenuFriend& row : rows) {
        EXPECT_TRUE(id.match(row.id).hasMatch()) << row.id.toStdString();
        EXPECT_EQ(row.userID, row.id);
        EXPECT_EQ(row.displayName, QStringLiteral("Test Friend"));
        EXPECT_EQ(row.availability, Availability::online);
        EXPECT_FALSE(row.direction || row.hostedFriendshipID || row.hostedRequestID || row.hostedUserUUID);
    }
    EXPECT_NE(rows[0].id, rows[1].id);
    EXPECT_EQ(roster().acceptedFriendCount(), 2);
    EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/rpc/send_friend_request")).empty());
}

// A friends automation scenario's run, signed in: the friends feature talks to the fixtures,
// never to the backend.
class AutomationFriendsConnections : public FriendRequestConnections
{
};

TEST_F(AutomationFriendsConnections, TheLiveChatScenarioShowsTheFixtureFriendAndAsksTheBackendNothing)
{
    AppModelEnvironment env = environment();
    env.backendClients = clients.get();
    env.chatHistorySecrets = &chatHistorySecrets;
    env.processEnvironment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO"),
                                  QStringLiteral("friends-live-chat-smoke"));
    model = std::make_unique<AppModel>(env);
    model->companionParts().companionSelection->applyLoadedPacks({pebblePack(), zuvaPack()});
    ASSERT_TRUE(model->socialSubsystemParts().friends->automationService);
    signIn();
    ASSERT_TRUE(waitUntil([&] { return rowNamed(QStringLiteral("Tamsin")).has_value(); }));
    EXPECT_EQ(rowNamed(QStringLiteral("Tamsin"))->id, QStringLiteral("tamsin#1001"));
    for (const char* function : {"list_friendships", "list_friend_requests_enriched", "list_friend_messages"})
        EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/rpc/") + QLatin1String(function)).empty())
            << function;
}

} // namespace
} // namespace plumora::testing
