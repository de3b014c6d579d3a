#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Friends/ScriptedFriend.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TestBackend.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString kRequestMarker = QStringLiteral("🧩 Needs your help to unlock ");
const QString kAcceptedMarker = QStringLiteral("💛 On it — helping unlock ");

// The model as the program builds it, signed in as Ada on the local backend, befriended by
// Maren, who is scripted on the same backend as a friend on another machine would be.
class FriendsConnections : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        readTestPacks();
        BackendConfiguration backendConfiguration;
        backendConfiguration.endpoint =
            BackendEndpoint{backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        clients = std::make_unique<PlumoraSupabaseClientFactory>(backendConfiguration, network, clock);
        ada = std::make_unique<ScriptedFriend>(
            backendConfiguration, clock,
            ScriptedFriend::Account{QString::fromLatin1(kAdaEmail), QString::fromLatin1(kAdaPassword), {}});
        maren = std::make_unique<ScriptedFriend>(backendConfiguration, clock,
                                                 ScriptedFriend::Account{QStringLiteral("maren@example.com"),
                                                                         QStringLiteral("maren's secret"),
                                                                         QStringLiteral("Maren")});
        ada->signUpOrIn();
        maren->signUpOrIn();
        friendship = maren->befriend(*ada);

        AppModelEnvironment env = environment();
        env.backendClients = clients.get();
        env.chatHistorySecrets = &chatHistorySecrets;
        model = std::make_unique<AppModel>(env);
        model->companionParts().companionSelection->applyLoadedPacks({pebblePack(), zuvaPack()});
    }

    void TearDown() override
    {
        EXPECT_TRUE(
            waitUntil([this] { return !model->companionParts().companionScene->companionSceneLoadPending(); },
                      std::chrono::seconds(20)));
    }

    void signIn() { signInThroughThePanel(*model, kAdaEmail, kAdaPassword); }
    // The roster loads, then every thread once.
    void waitForMaren()
    {
        ASSERT_TRUE(
            waitUntil([this] { return roster().hasLoadedRoster() && !roster().menuFriends().isEmpty(); }));
    }
    QString marenRowID() const { return roster().menuFriends().first().id; }
    QList<PlumoraMenuDirectChatMessage> marenTranscript() const
    {
        return friends().transcripts->friendMessageHistory(marenRowID());
    }
    // The selected companion's catalog, holding the Star Cape.
    std::optional<QString> accessoryOfSelectedPack() const
    {
        CompanionSceneModel& scene = *model->companionParts().companionScene;
        if (!scene.selectedPack())
            return std::nullopt;
        CompanionAccessoryCatalog catalog;
        CompanionAccessoryManifest cape;
        cape.id = QStringLiteral("star_cape");
        cape.displayName = QStringLiteral("Star Cape");
        catalog.accessories.push_back(cape);
        scene.setAccessoryCatalogsByPackID({{scene.selectedPack()->id(), catalog}});
        return cape.displayName;
    }
    // Friend-help grants the user has, on this machine or already on the backend.
    std::size_t friendHelpGrants() const
    {
        std::size_t count = 0;
        for (const Json& row : backend.rows(QStringLiteral("reward_grants")))
            count += QString::fromStdString(row.at("idempotency_key").get<std::string>())
                         .startsWith(QStringLiteral("friend_help_grant|"));
        for (const auto& [user, ledger] : model->rewardsParts().rewardGrants->ledgerByUserKey())
            for (const auto& grant : ledger.grants)
                count += grant.idempotencyKey.startsWith(QStringLiteral("friend_help_grant|"));
        return count;
    }
    bool backendHoldsFromAda(const QString& body)
    {
        for (const PlumoraFriendMessage& message : maren->messages(friendship))
            if (message.body == body && message.senderID == ada->userId())
                return true;
        return false;
    }
    FriendsParts& friends() const { return model->friendsParts(); }
    FriendRoster& roster() const { return *model->friendsParts().roster; }
    FriendHelpRequests& help() const { return *model->friendsParts().help; }

    TestBackend backend{&clock};
    QNetworkAccessManager network;
    std::unique_ptr<PlumoraSupabaseClientFactory> clients;
    SimSecretStore chatHistorySecrets;
    std::unique_ptr<ScriptedFriend> ada;
    std::unique_ptr<ScriptedFriend> maren;
    QUuid friendship;
    std::unique_ptr<AppModel> model;
};

TEST_F(FriendsConnections, AGuestSeesTheSampleRosterAndSigningInEmptiesItForTheHostedOne)
{
    ASSERT_FALSE(roster().menuFriends().isEmpty()) << "the guest preview";
    EXPECT_EQ(roster().menuFriends().first().displayName, QStringLiteral("Guest"));
    EXPECT_FALSE(roster().hasLoadedRoster());

    signIn();
    ASSERT_NO_FATAL_FAILURE(waitForMaren());
    ASSERT_EQ(roster().menuFriends().size(), 1);
    EXPECT_EQ(roster().menuFriends().first().displayName, QStringLiteral("Maren"));
    EXPECT_EQ(model->progressionParts().progression->acceptedFriendCount(), 1);
    EXPECT_TRUE(model->progressionParts().progression->friendRosterLoaded());
}

TEST_F(FriendsConnections, AFriendsRequestShowsOnTheCardAndAcceptingAnswersThem)
{
    maren->sendMessage(friendship, kRequestMarker + QStringLiteral("Star Cape"));
    signIn();
    ASSERT_NO_FATAL_FAILURE(waitForMaren());
    ASSERT_TRUE(waitUntil([this] { return help().helpRequestPresented(); }));
    EXPECT_EQ(help().requestHeadline(), QStringLiteral("Maren needs your help to unlock Star Cape"));
    EXPECT_TRUE(model->desktopStageParts().overlayRoot->facts().helpRequestPresented)
        << "the card's slot mounts";

    help().acceptPresentedHelpRequest();
    EXPECT_FALSE(help().helpRequestPresented());
    EXPECT_FALSE(model->desktopStageParts().overlayRoot->facts().helpRequestPresented);
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("You've got Maren's back 💛"));
    ASSERT_TRUE(
        waitUntil([this] { return backendHoldsFromAda(kAcceptedMarker + QStringLiteral("Star Cape")); }));
}

TEST_F(FriendsConnections, ARequestOlderThanTwoDaysNeverShows)
{
    maren->sendMessage(friendship, kRequestMarker + QStringLiteral("Star Cape"));
    const QDateTime sentAt = maren->messages(friendship).back().createdAt;
    clock.setWallTime(sentAt.addSecs(48 * 3600 + 1));
    signIn();
    ASSERT_NO_FATAL_FAILURE(waitForMaren());
    ASSERT_TRUE(waitUntil([this] { return !marenTranscript().isEmpty(); }));
    EXPECT_FALSE(help().helpRequestPresented());
    EXPECT_EQ(help().surfacedHelpRequestMessageIDs().size(), 1u) << "kept as surfaced, never shown";
}

TEST_F(FriendsConnections, AFriendsAcceptanceOfTheUsersOwnRequestGrantsThePartOnce)
{
    signIn();
    ASSERT_NO_FATAL_FAILURE(waitForMaren());
    const std::optional<QString> accessory = accessoryOfSelectedPack();
    ASSERT_TRUE(accessory) << "the test pack has accessories";
    help().sendHelpRequest(*accessory, marenRowID());
    ASSERT_TRUE(waitUntil([&] { return backendHoldsFromAda(kRequestMarker + *accessory); }));

    maren->sendMessage(friendship, kAcceptedMarker + *accessory);
    roster().refreshFriendships();
    ASSERT_TRUE(waitUntil([this] { return help().processedHelpAcceptanceMessageIDs().size() == 1; }));
    EXPECT_EQ(friendHelpGrants(), 1u);
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Maren helped you finish it! 🎉"));

    roster().refreshFriendships();
    ASSERT_TRUE(waitUntil([this] { return !roster().menuFriends().isEmpty(); }));
    clock.advance(seconds(1));
    EXPECT_EQ(friendHelpGrants(), 1u) << "an acceptance is handled once";
}

TEST_F(FriendsConnections, AnAcceptanceNobodyAskedForGrantsNothing)
{
    signIn();
    ASSERT_NO_FATAL_FAILURE(waitForMaren());
    const std::optional<QString> accessory = accessoryOfSelectedPack();
    ASSERT_TRUE(accessory);
    maren->sendMessage(friendship, kAcceptedMarker + *accessory);
    roster().refreshFriendships();
    ASSERT_TRUE(waitUntil([this] { return help().processedHelpAcceptanceMessageIDs().size() == 1; }));
    EXPECT_EQ(friendHelpGrants(), 0u);
}

TEST_F(FriendsConnections, TheStoresOfOneUserComeBackForThatUserOnly)
{
    maren->sendMessage(friendship, kRequestMarker + QStringLiteral("Star Cape"));
    signIn();
    ASSERT_NO_FATAL_FAILURE(waitForMaren());
    ASSERT_TRUE(waitUntil([this] { return help().helpRequestPresented(); }));
    const auto key = resolveV1StateUserKey(model->stateParts().access->userProfile());
    ASSERT_TRUE(key);

    // A second reader of the same defaults, as the next launch would be.
    EXPECT_EQ(FriendHelpRequests::loadSurfacedHelpRequestMessageIDs(*defaults, key),
              help().surfacedHelpRequestMessageIDs());
    EXPECT_TRUE(
        FriendHelpRequests::loadSurfacedHelpRequestMessageIDs(*defaults, QStringLiteral("someone else"))
            .isEmpty());
    EXPECT_TRUE(FriendHelpRequests::loadSurfacedHelpRequestMessageIDs(*defaults, std::nullopt).isEmpty());
}

} // namespace
} // namespace plumora::testing
