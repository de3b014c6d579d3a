#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatNookModel.h"
#include "PlumoraApp/Chat/DesktopChatTranscriptModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageParts.h"
#include "PlumoraApp/Progression/Sync/ProgressionSync.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Community/SocialParts.h"
#include "PlumoraApp/Social/Friends/FriendLiveUpdates.h"
#include "PlumoraApp/Social/Friends/PlumoraMenuSocialSeedData.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Friends/ScriptedFriend.h"
#include "TestSupport/OverlayLayerPresence.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TestBackend.h"

#include <QNetworkAccessManager>

#include <algorithm>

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
    // Friend-help grants in the user's grant ledger.
    std::size_t friendHelpGrants() const
    {
        std::size_t count = 0;
        for (const auto& [user, ledger] : model->rewardLedgerParts().rewardGrants->ledgerByUserKey())
            for (const auto& grant : ledger.grants)
                count += grant.idempotencyKey.startsWith(QStringLiteral("friend_help_grant|"));
        return count;
    }
    // The message fetches the backend got, each with its `since` ("" for a full fetch).
    QStringList messageFetches() const
    {
        QStringList sinces;
        for (const RecordedRequest& request :
             backend.requestsTo(QStringLiteral("/rest/v1/rpc/list_friend_messages"))) {
            const Json body = Json::parse(request.body.toStdString(), nullptr, false);
            sinces.append(body.is_object() && body.contains("since")
                              ? QString::fromStdString(body.at("since").get<std::string>())
                              : QString());
        }
        return sinces;
    }
    FriendDirectChat& chat() const { return *model->socialSubsystemParts().friends->directChat; }
    bool backendHoldsFromAda(const QString& body)
    {
        for (const PlumoraFriendMessage& message : maren->messages(friendship))
            if (message.body == body && message.senderID == ada->userId())
                return true;
        return false;
    }
    FriendsParts& friends() const { return *model->socialSubsystemParts().friends; }
    FriendRoster& roster() const { return *model->socialSubsystemParts().friends->roster; }
    FriendHelpRequests& help() const { return *model->socialSubsystemParts().friends->help; }
    bool helpCardRowPresent() const
    {
        return registeredLayerPresent(*model->desktopSubsystemParts().stage->overlayLayers,
                                      OverlayLayerPlace::root, u"friendHelpRequest");
    }

    TestBackend backend{&clock};
    BackendConfiguration backendConfiguration;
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
    EXPECT_TRUE(helpCardRowPresent()) << "the card's slot mounts";

    help().acceptPresentedHelpRequest();
    EXPECT_FALSE(help().helpRequestPresented());
    EXPECT_FALSE(helpCardRowPresent());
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

// The collection card's ask-a-friend popover: Maren is listed; asking her sends one request and
// says so; asking again in the same presentation sends nothing; a request the friends part does
// not make (a blank accessory name) marks nothing and says nothing; a new presentation starts over.
TEST_F(FriendsConnections, TheAskAFriendPopoverAsksEachFriendOncePerPresentationAndOnlySaysWhatItDid)
{
    signIn();
    ASSERT_NO_FATAL_FAILURE(waitForMaren());
    const std::optional<QString> accessory = accessoryOfSelectedPack();
    ASSERT_TRUE(accessory);
    MenuPageRegistry& pages = *model->menuParts().menu->pageRegistry();
    auto* popover = qobject_cast<AskFriendForHelpPopoverModel*>(
        pages.pageModel(QUrl(QString::fromLatin1(FriendsPageParts::askFriendPopoverUrl))));
    ASSERT_NE(popover, nullptr) << "the friends page registers the popover";
    MenuSurfaceState& surface = *model->menuParts().menu->surfaceState();
    surface.setAskFriendPickerAccessoryID(QStringLiteral("star_cape"));
    AppStatusModel& status = *model->settingsParts().status;
    const auto marenRow = [&] { return popover->rows().value(0).toMap(); };
    ASSERT_EQ(popover->rows().size(), 1);
    EXPECT_EQ(marenRow().value(QStringLiteral("displayName")).toString(), PlumoraPeerText::shown(u"Maren"));
    EXPECT_FALSE(marenRow().value(QStringLiteral("asked")).toBool());

    status.setStatusMessage(QStringLiteral("before"));
    popover->ask(marenRowID(), QStringLiteral("   "));
    EXPECT_FALSE(marenRow().value(QStringLiteral("asked")).toBool()) << "no request was made";
    EXPECT_EQ(status.statusMessage(), "before");

    popover->ask(marenRowID(), *accessory);
    EXPECT_TRUE(marenRow().value(QStringLiteral("asked")).toBool());
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Asked Maren for a hand 💛"));
    ASSERT_TRUE(waitUntil([&] { return backendHoldsFromAda(kRequestMarker + *accessory); }));
    const qsizetype sent = marenTranscript().size();
    popover->ask(marenRowID(), *accessory);
    EXPECT_EQ(marenTranscript().size(), sent) << "asked once per presentation";

    surface.setAskFriendPickerAccessoryID(std::nullopt);
    surface.setAskFriendPickerAccessoryID(QStringLiteral("star_cape"));
    EXPECT_FALSE(marenRow().value(QStringLiteral("asked")).toBool()) << "a new presentation starts over";

    popover->goToFriends();
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::friends);
    EXPECT_EQ(surface.askFriendPickerAccessoryID(), std::nullopt);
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

TEST_F(FriendsConnections, AnOpenChatFetchesInFullThenFromItsCursorTwoSecondsAfterEachFetch)
{
    maren->sendMessage(friendship, QStringLiteral("are you there?"));
    signIn();
    ASSERT_NO_FATAL_FAILURE(waitForMaren());
    ASSERT_TRUE(waitUntil([this] { return messageFetches().size() == 1; }))
        << "the sweep of the closed thread";

    chat().openFriendChat(marenRowID());
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Chatting with Maren"));
    ASSERT_TRUE(waitUntil([this] { return messageFetches().size() == 2; }));
    EXPECT_TRUE(messageFetches().at(1).isEmpty()) << "opening fetches in full";
    ASSERT_TRUE(waitUntil([this] { return !friends().hydration->openChatFetchRunning(); }));
    clock.advance(seconds(1.9));
    EXPECT_EQ(messageFetches().size(), 2) << "not before the interval";
    ASSERT_TRUE(waitUntil([this] {
        clock.advance(seconds(0.05));
        return messageFetches().size() == 3;
    }));
    EXPECT_FALSE(messageFetches().at(2).isEmpty()) << "then from the cursor";

    ASSERT_TRUE(waitUntil([this] { return !friends().hydration->openChatFetchRunning(); }));
    chat().closeFriendChat();
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QString()) << "no longer chatting";
    clock.advance(seconds(10));
    EXPECT_EQ(messageFetches().size(), 3) << "closing stops the polling";
}

TEST_F(FriendsConnections, AHostedSendIsKeyedToTheStoredMessageAndAFailedOneSaysSo)
{
    signIn();
    ASSERT_NO_FATAL_FAILURE(waitForMaren());
    chat().sendFriendMessage(QStringLiteral("  hello Maren \n"), marenRowID());
    ASSERT_EQ(marenTranscript().size(), 1);
    const QUuid local = marenTranscript().first().id;
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Sent a message to Maren"));
    ASSERT_TRUE(waitUntil([&] { return marenTranscript().first().id != local; }));
    ASSERT_TRUE(backendHoldsFromAda(QStringLiteral("hello Maren")));
    EXPECT_EQ(marenTranscript().first().id, maren->messages(friendship).back().messageID);

    // The backend is briefly unavailable: the next send fails and says so.
    backend.answerNextWith("POST", QStringLiteral("/rest/v1/rpc/send_friend_message"),
                           ScriptedReply::json(Json{{"message", "unavailable"}}, 503));
    chat().sendFriendMessage(QStringLiteral("still there?"), marenRowID());
    ASSERT_TRUE(waitUntil([this] {
        return model->settingsParts().status->statusMessage() ==
               QStringLiteral("Send message failed. Check your connection and try again.");
    }));
    EXPECT_EQ(marenTranscript().size(), 2) << "the line stays";
}

TEST_F(FriendsConnections, AGuestsSampleFriendAnswersFromTheSamplesAfterAMoment)
{
    const QString mochi = QStringLiteral("mochi.fan#7777");
    const qsizetype before = friends().transcripts->friendMessageHistory(mochi).size();
    chat().sendFriendMessage(QStringLiteral("hi"), mochi);
    EXPECT_EQ(friends().transcripts->friendMessageHistory(mochi).size(), before + 1);
    clock.advance(seconds(1.1));
    EXPECT_EQ(friends().transcripts->friendMessageHistory(mochi).size(), before + 1);
    clock.advance(seconds(0.1));
    const auto transcript = friends().transcripts->friendMessageHistory(mochi);
    ASSERT_EQ(transcript.size(), before + 2);
    EXPECT_EQ(transcript.last().sender, PlumoraMenuDirectChatMessage::Sender::friendUser);
    EXPECT_TRUE(PlumoraMenuSocialSeedData::directReplySamples().contains(transcript.last().payload.body()));
}

TEST_F(FriendsConnections, AGuestPendingCheckComesBeforeTheEmptyCheck)
{
    PlumoraMenuFriend pending{.id = QStringLiteral("ren#0003"),
                              .displayName = QStringLiteral("Ren"),
                              .availability = PlumoraMenuFriendAvailability::pending};
    QList<PlumoraMenuFriend> rows = roster().menuFriends();
    rows.prepend(pending);
    roster().setMenuFriends(rows);
    chat().sendFriendMessage(QStringLiteral("   "), pending.id);
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("You can message Ren once they accept"));
    EXPECT_TRUE(friends().transcripts->friendMessageHistory(pending.id).isEmpty());
}

TEST_F(FriendsConnections, ALockedAccountsFriendsStartOverThoughItsIdentityStays)
{
    maren->sendMessage(friendship, QStringLiteral("are you there?"));
    signIn();
    ASSERT_NO_FATAL_FAILURE(waitForMaren());
    ASSERT_TRUE(waitUntil([this] { return !marenTranscript().isEmpty(); }));
    const QString marenID = marenRowID();

    // What the account does when the gate blocks it or holds it for the access repair.
    Q_EMIT model->accountParts().account->friendsStateResetRequested();
    EXPECT_TRUE(roster().menuFriends().isEmpty());
    EXPECT_FALSE(roster().hasLoadedRoster());
    EXPECT_TRUE(friends().transcripts->friendMessageHistory(marenID).isEmpty());
    EXPECT_EQ(model->progressionParts().progression->acceptedFriendCount(), 0);
    EXPECT_FALSE(model->progressionParts().progression->friendRosterLoaded());
}

TEST_F(FriendsConnections, TheSweepAfterASnapshotFetchesEveryThreadButTheOpenChat)
{
    ScriptedFriend tove(backendConfiguration, clock,
                        ScriptedFriend::Account{QStringLiteral("tove@example.com"),
                                                QStringLiteral("tove's secret"), QStringLiteral("Tove")});
    tove.signUpOrIn();
    const QUuid toveFriendship = tove.befriend(*ada);
    // The fetches of one friendship since `from`.
    const auto fetchesOf = [this](const QUuid& of, qsizetype from) {
        int count = 0;
        const auto requests = backend.requestsTo(QStringLiteral("/rest/v1/rpc/list_friend_messages"));
        for (std::size_t i = std::size_t(from); i < requests.size(); ++i) {
            const Json body = Json::parse(requests[i].body.toStdString(), nullptr, false);
            count += body.is_object() &&
                     QUuid(QString::fromStdString(body.value("friendship", std::string()))) == of;
        }
        return count;
    };
    signIn();
    ASSERT_TRUE(waitUntil([this] { return roster().menuFriends().size() == 2; }));
    ASSERT_TRUE(waitUntil([this] { return messageFetches().size() == 2; })) << "each closed thread once";

    const auto maren = std::find_if(roster().menuFriends().cbegin(), roster().menuFriends().cend(),
                                    [&](const auto& row) { return row.hostedFriendshipID == friendship; });
    ASSERT_NE(maren, roster().menuFriends().cend());
    chat().openFriendChat(maren->id);
    ASSERT_TRUE(waitUntil([this] { return messageFetches().size() == 3; }));
    ASSERT_TRUE(waitUntil([this] { return !friends().hydration->openChatFetchRunning(); }));

    const qsizetype before = messageFetches().size();
    roster().refreshFriendships();
    ASSERT_TRUE(waitUntil([&] { return fetchesOf(toveFriendship, before) == 1; }))
        << "Tove's thread is swept";
    ASSERT_TRUE(waitUntil([this] { return !friends().hydration->openChatFetchRunning(); }));
    EXPECT_EQ(fetchesOf(friendship, before), 1) << "Maren's open chat is fetched by its polling alone";
}

// Maren on line on her machine, as Ada's program sees it over the friendship's live channel:
// her presence on the roster and the desktop chat's badge, her emoji in Ada's open chat before any
// fetch could have brought it, once the backend confirms it stored it.
TEST_F(FriendsConnections, MarensPresenceAndEmojiArriveLiveInTheOpenDesktopChat)
{
    signIn();
    ASSERT_NO_FATAL_FAILURE(waitForMaren());
    SupabaseFriendsService& service = *model->socialParts().friendsService;
    ASSERT_TRUE(waitUntil([&] { return service.isRuntimeRunning(); })) << "the roster started no runtime";
    EXPECT_EQ(roster().menuFriends().first().availability, PlumoraMenuFriendAvailability::offline);

    maren->startRuntime();
    ASSERT_TRUE(waitUntil([this] {
        return roster().menuFriends().first().availability == PlumoraMenuFriendAvailability::online;
    })) << "Maren's presence never reached the roster";

    // Ada opens the desktop chat and picks Maren in its title chip.
    DesktopInteractionParts& desktop = model->desktopInteractionParts();
    model->companionParts().desktopChat->setDesktopChatExpanded(true);
    desktop.desktopChatNook->chooseTarget(DesktopChatTarget::friendChat(marenRowID()).id());
    ASSERT_EQ(friends().selection->selectedFriendChatID(), marenRowID()) << "her chat opened";
    EXPECT_TRUE(desktop.desktopChatComposer->targetBadge().showsPresenceDot);
    ASSERT_TRUE(waitUntil([this] { return messageFetches().size() >= 2; })) << "the open chat's full fetch";
    ASSERT_TRUE(waitUntil([this] { return !friends().hydration->openChatFetchRunning(); }));
    const qsizetype fetches = messageFetches().size();

    const PlumoraFriendEmoji wave = PlumoraFriendEmojiCatalog::all().front();
    // An emoji broadcast that the backend never recorded comes first; it never shows.
    const QUuid forged = maren->broadcastUnrecordedEmoji(friendship, PlumoraFriendEmojiCatalog::all().back());
    const PlumoraFriendEmojiDeliveryResult sent = maren->sendEmoji(friendship, wave);
    ASSERT_TRUE(sent.emojiRecorded && sent.messageID);
    ASSERT_TRUE(waitUntil([&] {
        const auto transcript = marenTranscript();
        return !transcript.isEmpty() && transcript.last().id == *sent.messageID;
    })) << "the emoji never reached the open chat";
    EXPECT_FALSE(std::ranges::any_of(marenTranscript(), [&](const auto& line) { return line.id == forged; }))
        << "an emoji the backend did not record was shown";
    // Live: the only reads are the look-ups of the two broadcasts by their time, no full fetch.
    ASSERT_EQ(messageFetches().size(), fetches + 2) << "it came live, not from a fetch";
    EXPECT_FALSE(messageFetches().last().isEmpty()) << "looked up from its time on";
    EXPECT_FALSE(friends().transcripts->friendUnreadMessageCountByUserID().contains(marenRowID()))
        << "read as it landed";
    const QList<DesktopChatBubble>& bubbles = desktop.desktopChatNook->transcript()->messages();
    ASSERT_FALSE(bubbles.isEmpty());
    EXPECT_EQ(bubbles.last().id, *sent.messageID) << "the desktop chat shows it";
    EXPECT_EQ(bubbles.last().text, PlumoraPeerText::shown(wave.symbol));

    maren->stopRuntime();
    ASSERT_TRUE(waitUntil([this] {
        return roster().menuFriends().first().availability == PlumoraMenuFriendAvailability::offline;
    })) << "Maren leaving never reached the roster";
    EXPECT_FALSE(desktop.desktopChatComposer->targetBadge().showsPresenceDot);
}

TEST_F(FriendsConnections, SigningOutEndsTheLiveRuntime)
{
    signIn();
    ASSERT_NO_FATAL_FAILURE(waitForMaren());
    SupabaseFriendsService& service = *model->socialParts().friendsService;
    ASSERT_TRUE(waitUntil([&] { return service.isRuntimeRunning(); }));

    // The sign-out waits for the companion's exit, which takes time on the clock.
    model->accountParts().account->signOutProfile();
    ASSERT_TRUE(waitUntil([this] {
        clock.advance(std::chrono::milliseconds(10));
        return !model->stateParts().access->isAuthenticated();
    }));
    EXPECT_FALSE(service.isRuntimeRunning());
    EXPECT_TRUE(friends().live->hostedFriendLiveRuntimeFriendshipIDs().isEmpty());
}

// With the quests on, a roster snapshot settles the friend goals, but only on the records the
// sign-in's sync has brought from the backend: settled earlier, this machine's records would look
// newer than the backend's and replace them.
class FriendGoalsConnections : public FriendsConnections
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.quests = PlumoraFeatureAvailability::enabled;
        // The sync's companion read answers late, so the roster lands before the sync has ended.
        backend.answerNextWith(
            "GET", QStringLiteral("/rest/v1/user_companion_v1_state"),
            ScriptedReply::json(Json::array()).afterDelay(std::chrono::milliseconds(1500)));
        FriendsConnections::SetUp();
    }

    std::optional<ReferenceDate> lastSettled() const
    {
        return model->stateParts().userState->missionLedgerState().lastResolvedAt;
    }
    const ProgressionSync& sync() const { return *model->progressionSyncParts().sync; }
};

TEST_F(FriendGoalsConnections, ASnapshotBeforeTheSignInSyncSettlesNothingAndTheSyncsEndSettles)
{
    signIn();
    ASSERT_NO_FATAL_FAILURE(waitForMaren());
    const std::optional<QString> key = resolveV1StateUserKey(model->stateParts().access->userProfile());
    ASSERT_TRUE(key);
    ASSERT_FALSE(sync().hasReconciled(*key)) << "the companion read is still under way";
    EXPECT_FALSE(lastSettled()) << "the snapshot waits for the sync";

    ASSERT_TRUE(waitUntil([&] { return sync().hasReconciled(*key); }, std::chrono::seconds(10)));
    ASSERT_TRUE(lastSettled()) << "the sync's end settles the loaded roster's goals";
    EXPECT_EQ(model->progressionParts().progression->acceptedFriendCount(), 1);

    // Once reconciled, each snapshot settles at once.
    clock.advance(seconds(60));
    const ReferenceDate later(clock.now());
    roster().refreshFriendships();
    ASSERT_TRUE(waitUntil([&] { return lastSettled() && *lastSettled() >= later; }));
}

} // namespace
} // namespace plumora::testing
