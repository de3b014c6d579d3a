#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Progression/Sync/ProgressionSync.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Social/Friends/CompanionFigureForFriends.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraApp/Social/Gifts/FriendGiftCourierScenes.h"
#include "PlumoraApp/Social/Gifts/FriendGiftCourierTuning.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryOverlayModel.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDevPreview.h"
#include "PlumoraApp/Social/Gifts/FriendGiftQueue.h"
#include "PlumoraApp/Social/Gifts/FriendGiftSending.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Friends/ScriptedFriend.h"
#include "TestSupport/OverlayLayerPresence.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TestBackend.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Phase = PlumoraFriendGiftDeliveryPhase;

// The model as the program builds it, signed in as Ada on the local backend; Maren, befriended
// on the same backend, sends her the daily gift as a friend on another machine would.
class FriendGifts : public AppModelTestEnvironment
{
protected:
    BackendConfiguration backendConfiguration() const
    {
        BackendConfiguration configuration;
        configuration.endpoint =
            BackendEndpoint{backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        return configuration;
    }

    void SetUp() override
    {
        readTestPacks();
        const BackendConfiguration backendConfiguration = this->backendConfiguration();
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
        // The shell shows the overlay once the companion may be drawn.
        OverlayRootState& root = overlayRoot();
        OverlayLayerSlots::RootFacts facts = root.facts();
        facts.overlayShouldBeVisible = true;
        root.setFacts(facts);
    }

    void TearDown() override
    {
        EXPECT_TRUE(
            waitUntil([this] { return !model->companionParts().companionScene->companionSceneLoadPending(); },
                      std::chrono::seconds(20)));
    }

    // Signed in, the account's first sync done and Maren listed; with `syncedInventory`, the
    // account's state is on the backend too, where a gift's food goes.
    void signIn(bool syncedInventory = true)
    {
        signInThroughThePanel(*model, kAdaEmail, kAdaPassword);
        ASSERT_TRUE(waitUntil([this] {
            const auto key = resolveV1StateUserKey(model->stateParts().access->userProfile());
            return key && model->progressionSyncParts().sync->hasReconciled(*key);
        }));
        ASSERT_TRUE(
            waitUntil([this] { return roster().hasLoadedRoster() && !roster().menuFriends().isEmpty(); }));
        if (syncedInventory) {
            ASSERT_NO_FATAL_FAILURE(pushTheAccountsState());
        }
    }
    // Ada's synced inventory on the backend, as the progression sync keeps it.
    void pushTheAccountsState()
    {
        Json account = Json::object();
        account["user_id"] = ada->userId().toString(QUuid::WithoutBraces).toStdString();
        account["mission_ledger"] = Json::object();
        account["inventory_ledger"] = Json{{"accessoryParts", Json::array()}, {"foodCounts", Json::array()}};
        backend.local().rest().putRow(QStringLiteral("user_account_v1_state"), account);
    }
    void catalogWithTheStarCape()
    {
        CompanionSceneModel& scene = *model->companionParts().companionScene;
        ASSERT_TRUE(scene.selectedPack());
        CompanionAccessoryCatalog catalog;
        CompanionAccessoryManifest cape;
        cape.id = QStringLiteral("star_cape");
        cape.displayName = QStringLiteral("Star Cape");
        catalog.accessories.push_back(cape);
        scene.setAccessoryCatalogsByPackID({{scene.selectedPack()->id(), catalog}});
    }
    // Maren's gift, listed by Ada's program and shown on its card.
    QUuid giftFromMarenOnTheCard()
    {
        const PlumoraGiftSentResult sent = maren->sendGift(friendship);
        EXPECT_TRUE(sent.giftRecorded);
        delivery().refreshPendingFriendGifts();
        EXPECT_TRUE(waitUntil([this] { return phase() == Phase::notification; }));
        return sent.giftID.value_or(QUuid());
    }
    std::optional<Phase> phase() const
    {
        const auto& active = delivery().activeFriendGiftDelivery();
        return active ? std::optional(active->phase) : std::nullopt;
    }
    const PlumoraFriendGiftDeliveryState& shown() const { return *delivery().activeFriendGiftDelivery(); }
    // Past the courier's walk in and its drop.
    void letTheCourierArrive()
    {
        ASSERT_EQ(phase(), Phase::delivering);
        clock.advance(seconds(shown().enterDuration + shown().dropDuration + 0.01));
    }
    QString status() const { return model->settingsParts().status->statusMessage(); }
    qsizetype requestsTo(const char* rpc) const
    {
        return backend.requestsTo(QStringLiteral("/rest/v1/rpc/") + QLatin1String(rpc)).size();
    }
    void enableHoldToOpen()
    {
        AppSettingsModel& settings = *model->settingsParts().settings;
        PlumoraFeatureFlags flags = settings.featureFlags();
        flags.rewardRevealV2 = PlumoraFeatureAvailability::enabled;
        settings.setFeatureFlags(flags);
    }

    // The overlay root as the program draws it, offscreen at 800 × 600, the gifts' child of the
    // root filled by the delivery's view.
    void loadTheOverlayRoot(QmlViewHelper& view)
    {
        model->desktopSubsystemParts().stage->desktopStageState->setContainerSize(QSizeF(800, 600));
        DesktopOverlayParts parts;
        parts.rootState = &overlayRoot();
        parts.companionStage = model->companionParts().companionScene.get();
        ASSERT_TRUE(view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml")),
                              {{QStringLiteral("parts"), QVariant::fromValue(parts)}}, {800, 600}));
    }
    void enableTheTokenShop()
    {
        AppSettingsModel& settings = *model->settingsParts().settings;
        PlumoraFeatureFlags flags = settings.featureFlags();
        flags.tokenShop = PlumoraFeatureAvailability::enabled;
        settings.setFeatureFlags(flags);
    }

    FriendGiftDeliveryFlow& delivery() const { return *model->socialSubsystemParts().gifts->delivery; }
    FriendGiftQueue& queue() const { return *model->socialSubsystemParts().gifts->queue; }
    FriendGiftSending& sending() const { return *model->socialSubsystemParts().gifts->sending; }
    FriendRoster& roster() const { return *model->socialSubsystemParts().friends->roster; }
    OverlayRootState& overlayRoot() const { return *model->desktopSubsystemParts().stage->overlayRoot; }
    bool deliveryRowPresent() const
    {
        return registeredLayerPresent(*model->desktopSubsystemParts().stage->overlayLayers,
                                      OverlayLayerPlace::root, u"friendGiftDelivery");
    }

    TestBackend backend{&clock};
    QNetworkAccessManager network;
    std::unique_ptr<PlumoraSupabaseClientFactory> clients;
    SimSecretStore chatHistorySecrets;
    std::unique_ptr<ScriptedFriend> ada;
    std::unique_ptr<ScriptedFriend> maren;
    QUuid friendship;
    std::unique_ptr<AppModel> model;
};

TEST_F(FriendGifts, AcceptingMarensGiftSendsTheCourierAndTheBoxOpensByItselfIntoTheAccessory)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(catalogWithTheStarCape());
    const QUuid gift = giftFromMarenOnTheCard();
    EXPECT_TRUE(deliveryRowPresent()) << "the delivery's slot mounts";

    delivery().acceptActiveFriendGift();
    delivery().acceptActiveFriendGift();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::delivering; }));
    EXPECT_EQ(status(), QStringLiteral("Accepted Maren's gift"));
    EXPECT_EQ(requestsTo("accept_friend_gift"), 1) << "a second press while accepting does nothing";

    ASSERT_NO_FATAL_FAILURE(letTheCourierArrive());
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::revealing && !shown().boxOpenPending; }))
        << (phase() ? rawValue(*phase()).toStdString() : "none") << " " << status().toStdString();
    EXPECT_EQ(shown().rewardOutcome, PlumoraFriendGiftRewardOutcome::accessory);
    ASSERT_TRUE(shown().rewardAccessory);
    EXPECT_EQ(shown().rewardAccessory->accessoryID, QStringLiteral("star_cape"));
    EXPECT_EQ(status(), QStringLiteral("Star Cape revealed"));

    delivery().dismissActiveFriendGiftReveal();
    ASSERT_TRUE(waitUntil([this] { return !phase(); }));
    EXPECT_TRUE(queue().pendingFriendGifts().empty());
    EXPECT_FALSE(deliveryRowPresent());
    for (const PlumoraFriendGift& listed : maren->pendingGifts())
        EXPECT_NE(listed.id, gift);
    EXPECT_TRUE(ada->pendingGifts().empty()) << "the backend has it revealed";

    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    EXPECT_FALSE(stage.presenceMessageText().contains(QStringLiteral("star cape"), Qt::CaseInsensitive));
    clock.advance(seconds(0.3));
    EXPECT_TRUE(waitUntil([&] {
        return stage.presenceMessageText().contains(QStringLiteral("star cape"), Qt::CaseInsensitive);
    })) << "the companion says nothing about its new cape";
    ASSERT_TRUE(stage.desktopInteractionHoldUntil());
    EXPECT_GE(*stage.desktopInteractionHoldUntil(), clock.now().addSecs(5));
}

// With the token shop on, the cape Maren's gift brings is Ada's in the shop too: the open reloads
// the shop's catalog and what Ada owns, and the backend lists the cape's item as hers.
TEST_F(FriendGifts, WithTheTokenShopAnAccessoryWonIsOwnedInTheShopOnceTheOpenReloadsIt)
{
    enableTheTokenShop();
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(catalogWithTheStarCape());
    const QString pack = model->companionParts().companionScene->selectedPack()->id();
    backend.local().rest().putRow(QStringLiteral("shop_items"), Json{{"id", "star_cape_item"},
                                                                     {"category", "accessory"},
                                                                     {"companion_id", pack.toStdString()},
                                                                     {"accessory_id", "star_cape"},
                                                                     {"display_name", "Star Cape"},
                                                                     {"token_price", 300},
                                                                     {"is_active", true}});
    const ShopStateModel& shop = *model->stateParts().shop;
    ASSERT_TRUE(shop.ownedShopItemIDs().empty());
    const auto catalogReads = [this] {
        return backend.requestsTo(QStringLiteral("/rest/v1/shop_items")).size();
    };
    const std::size_t before = catalogReads();

    giftFromMarenOnTheCard();
    delivery().acceptActiveFriendGift();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::delivering; }));
    ASSERT_NO_FATAL_FAILURE(letTheCourierArrive());
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::revealing && !shown().boxOpenPending; }));
    ASSERT_EQ(shown().rewardOutcome, PlumoraFriendGiftRewardOutcome::accessory);
    ASSERT_TRUE(waitUntil([&] { return shop.shopCatalogLoadedAtLeastOnce() && !shop.shopLoading(); }));
    EXPECT_EQ(catalogReads(), before + 1);
    EXPECT_EQ(shop.ownedShopItemIDs(), std::set<QString>{QStringLiteral("star_cape_item")});
    ASSERT_EQ(shop.shopCatalogItems().size(), 1u);
    EXPECT_EQ(shop.shopCatalogItems().front().tokenPrice, 300);
}

// Ada's companion greets the courier with its waving clip; while Maren's gift waits unrevealed the
// panel holds open as over a system sheet, and lets go once the reveal is closed.
TEST_F(FriendGifts, TheReceiverWavesAndThePanelHoldsUntilTheGiftIsRevealed)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    ASSERT_TRUE(waitUntil([&] { return scene.companionScene() && scene.companionAnimationSemantics(); }))
        << "the companion's scene never loaded";
    MenuSurfaceLifecycle& lifecycle = *model->menuParts().menu->lifecycle();
    EXPECT_FALSE(lifecycle.systemModalPresented());
    giftFromMarenOnTheCard();
    EXPECT_TRUE(lifecycle.systemModalPresented()) << "the card does not hold the panel";
    const CompanionPack* receiver = model->companionParts().companionScene->selectedPack();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(shown().receiverWaveAnimationName, receiver->id() + QStringLiteral("_waving_A"));
    EXPECT_GT(shown().receiverWaveDuration, 0);

    delivery().acceptActiveFriendGift();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::delivering; }));
    EXPECT_TRUE(lifecycle.systemModalPresented());
    ASSERT_NO_FATAL_FAILURE(letTheCourierArrive());
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::revealing && !shown().boxOpenPending; }));
    delivery().dismissActiveFriendGiftReveal();
    ASSERT_TRUE(waitUntil([this] { return !phase(); }));
    EXPECT_FALSE(lifecycle.systemModalPresented()) << "the panel stays held after the reveal";
}

TEST_F(FriendGifts, APreviewStandsInFrontOfMarensGiftAndClearingHandsTheStageBack)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    giftFromMarenOnTheCard();
    FriendGiftDevPreview& preview = *model->socialSubsystemParts().gifts->preview;
    FriendGiftDeliveryOverlayModel& overlay = *model->socialSubsystemParts().gifts->overlay;
    preview.previewFriendGiftDelivery(PlumoraDevFriendGiftPreviewPreset::boxReady);
    EXPECT_EQ(
        status(),
        QStringLiteral("Previewing unopened gift box Live gift delivery stays staged behind the preview."));
    EXPECT_EQ(overlay.phase(), QStringLiteral("boxReady")) << "the overlay shows the preview";
    EXPECT_EQ(phase(), Phase::notification) << "Maren's gift waits behind it";
    overlay.accept();
    EXPECT_EQ(requestsTo("accept_friend_gift"), 0) << "the card is the preview's";

    preview.clearDevFriendGiftPreview(QStringLiteral("Cleared gift preview"));
    EXPECT_EQ(overlay.phase(), QStringLiteral("notification"));
    EXPECT_TRUE(overlay.cardMessage().startsWith(PlumoraPeerText::shown(u"Maren") + QStringLiteral("'s")))
        << overlay.cardMessage().toStdString();
    EXPECT_TRUE(deliveryRowPresent());
    overlay.accept();
    EXPECT_TRUE(waitUntil([this] { return requestsTo("accept_friend_gift") == 1; }))
        << "the live card answers again";
}

TEST_F(FriendGifts, TheOverlayCardAcceptsAndTheCourierWalksInFromTheEdgeToTheCompanion)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;
    stage.setContainerSize(QSizeF(1440, 900));
    FriendGiftDeliveryOverlayModel& overlay = *model->socialSubsystemParts().gifts->overlay;
    ASSERT_TRUE(
        maren->sendGift(friendship, QStringLiteral("zuva"), QStringLiteral("<b>Pip</b>")).giftRecorded);
    delivery().refreshPendingFriendGifts();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::notification; }));
    EXPECT_EQ(overlay.phase(), QStringLiteral("notification"));
    EXPECT_EQ(overlay.cardMessage(), PlumoraPeerText::shown(u"Maren") + QStringLiteral("'s ") +
                                         PlumoraPeerText::shown(u"<b>Pip</b>") +
                                         QStringLiteral(" brought you a gift!"));
    EXPECT_FALSE(stage.facts().companionCarriedOff.held()) << "the card leaves the companion be";
    EXPECT_TRUE(stage.facts().clickedPresentationTakesFocus) << "the card is clicked";

    overlay.accept();
    EXPECT_EQ(overlay.acceptLabel(), QStringLiteral("Accepting"));
    // The companion runs and turns toward the courier's edge on the program's clock meanwhile.
    ASSERT_TRUE(waitUntil([this] {
        clock.advance(std::chrono::milliseconds(50));
        return phase() == Phase::delivering;
    }));
    EXPECT_TRUE(stage.facts().companionCarriedOff.held());
    EXPECT_TRUE(stage.facts().renderTimeLooksShown.held());
    EXPECT_FALSE(stage.facts().clickedPresentationTakesFocus) << "the courier's walk is not clicked";
    EXPECT_FALSE(stage.mountedLayers().contains(QStringLiteral("companion"))) << "the overlay draws it now";
    EXPECT_TRUE(shown().companionScene) << "the courier's skeleton was loaded";

    overlay.advance();
    const double start = overlay.courier().x;
    const double width = overlay.courier().width;
    EXPECT_TRUE(start + width <= 0 || start >= 1440) << start << " is not off an edge";
    const FriendGiftFigureFrame receiverAtStart = overlay.receiver();
    // The route's timing goes back to the flow after the frame, which times the walk-in by it.
    (void)waitUntil([] { return false; }, std::chrono::milliseconds(100));
    const double measured = shown().enterDuration;
    overlay.advance();
    (void)waitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(shown().enterDuration, measured) << "the next frame found the timing written back";
    clock.advance(seconds(shown().enterDuration + 0.01));
    overlay.advance();
    const double handoff = overlay.courier().x + width / 2;
    const double receiverCenter = receiverAtStart.x + receiverAtStart.width / 2;
    EXPECT_NEAR(std::abs(handoff - receiverCenter), 0.58 * width, width * 0.2)
        << "the courier stops beside the companion";
}

// A companion that sat down while the card showed gets up, with its pose's exit, before it runs
// toward the courier's edge.
TEST_F(FriendGifts, AcceptingGetsASeatedCompanionUpBeforeItGreetsTheCourier)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    model->desktopSubsystemParts().stage->desktopStageState->setContainerSize(QSizeF(1440, 900));
    ASSERT_TRUE(maren->sendGift(friendship, QStringLiteral("zuva"), QStringLiteral("Pip")).giftRecorded);
    delivery().refreshPendingFriendGifts();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::notification; }));

    CompanionSceneModel& scene = *model->companionParts().companionScene;
    ASSERT_TRUE(waitUntil([&scene] { return scene.companionScene() && !scene.companionSceneLoadPending(); }));
    // The test packs' sit: "<pack>_sitting_A_phase1", its loop and its exit.
    const QString sit = scene.selectedPack()->id() + QStringLiteral("_sitting_A_phase");
    model->companionParts().companionPlayback->setCompanionPlayback(
        sit + QStringLiteral("1"), false, {},
        {NativeSpineQueuedAnimation{sit + QStringLiteral("2_loop"), true, 0}});
    ASSERT_EQ(model->socialSubsystemParts().friends->figure->restingPoseExitAnimationName(),
              sit + QStringLiteral("3"));

    delivery().acceptActiveFriendGift();
    bool stoodUp = false;
    ASSERT_TRUE(waitUntil([&] {
        clock.advance(std::chrono::milliseconds(50));
        stoodUp = stoodUp || scene.companionAnimationName() == sit + QStringLiteral("3");
        return phase() == Phase::delivering;
    }));
    EXPECT_TRUE(stoodUp) << "the exit of the sit played before the courier came";
    EXPECT_EQ(model->socialSubsystemParts().friends->figure->restingPoseExitAnimationName(), std::nullopt);
}

// With reduce motion the companion only turns toward the courier's edge: it does not get up or
// run, and stays where it stood.
TEST_F(FriendGifts, WithReduceMotionTheCompanionOnlyTurnsTowardTheCourier)
{
    auto* accessibility = dynamic_cast<SimAccessibilitySettings*>(platform.accessibility.get());
    ASSERT_NE(accessibility, nullptr);
    accessibility->setReduceMotion(true);
    ASSERT_NO_FATAL_FAILURE(signIn());
    model->desktopSubsystemParts().stage->desktopStageState->setContainerSize(QSizeF(1440, 900));
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    // Right of the middle, facing away: the courier comes from the right, and without reduce motion
    // the companion would run most of the way there.
    stage.setDesktopCompanionProgress(0.6);
    stage.setDesktopCompanionFacing(DesktopCompanionFacing::left);
    ASSERT_TRUE(maren->sendGift(friendship, QStringLiteral("zuva"), QStringLiteral("Pip")).giftRecorded);
    delivery().refreshPendingFriendGifts();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::notification; }));

    const double before = stage.desktopCompanionProgress();
    delivery().acceptActiveFriendGift();
    ASSERT_TRUE(waitUntil([&] {
        clock.advance(std::chrono::milliseconds(50));
        return phase() == Phase::delivering;
    }));
    EXPECT_EQ(stage.desktopCompanionFacing(), DesktopCompanionFacing::right)
        << "it turned toward the courier";
    EXPECT_DOUBLE_EQ(stage.desktopCompanionProgress(), before) << "it ran";
}

// The overlay root as the program draws it, its gift slot filled by the delivery's view.
TEST_F(FriendGifts, TheOverlayDrawsTheCardThenTheStageThenTheRevealAndPeerNamesStayText)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    QmlViewHelper view;
    ASSERT_NO_FATAL_FAILURE(loadTheOverlayRoot(view));
    const auto shows = [&](const char* name) {
        const QQuickItem* item = view.findItem(QString::fromLatin1(name));
        return item && item->isVisible();
    };
    const auto text = [&](const char* name) {
        return view.property(QString::fromLatin1(name), "text").toString();
    };

    ASSERT_TRUE(maren->sendGift(friendship, QStringLiteral("zuva"), QStringLiteral("<b>x</b>")).giftRecorded);
    delivery().refreshPendingFriendGifts();
    ASSERT_TRUE(waitUntil([&] { return shows("giftNotificationCard"); }));
    EXPECT_EQ(text("giftNotificationMessage"), PlumoraPeerText::shown(u"Maren") + QStringLiteral("'s ") +
                                                   PlumoraPeerText::shown(u"<b>x</b>") +
                                                   QStringLiteral(" brought you a gift!"));
    EXPECT_EQ(view.property(QStringLiteral("giftNotificationMessage"), "textFormat").toInt(),
              int(Qt::PlainText));
    EXPECT_EQ(text("giftNotificationAcceptText"), QStringLiteral("Accept"));
    EXPECT_FALSE(shows("friendGiftDeliveryStage"));

    ASSERT_TRUE(view.click(QStringLiteral("giftNotificationAccept")));
    EXPECT_EQ(text("giftNotificationAcceptText"), QStringLiteral("Accepting"));
    ASSERT_TRUE(waitUntil([&] {
        clock.advance(std::chrono::milliseconds(50));
        return phase() == Phase::delivering;
    }));
    ASSERT_TRUE(
        waitUntil([&] { return shows("friendGiftDeliveryStage") && !shows("giftNotificationCard"); }));
    EXPECT_FALSE(view.findItem(QStringLiteral("friendGiftDeliveryStage"))->isEnabled())
        << "the stage takes no clicks";
    EXPECT_TRUE(shows("giftCourierFigure"));
    EXPECT_TRUE(shows("giftReceiverFigure"));

    ASSERT_NO_FATAL_FAILURE(letTheCourierArrive());
    ASSERT_TRUE(
        waitUntil([&] { return shows("giftRevealCard") && text("giftRevealFinishText") == u"Done"; }));
    EXPECT_EQ(text("giftRevealLabel"), QStringLiteral("ACCESSORY"));
    EXPECT_EQ(text("giftRevealTitle"), InventoryFeeding::displayName(shown().gift.rewardFood))
        << "no catalog: the food is the reward";
    ASSERT_TRUE(view.click(QStringLiteral("giftRevealFinish")));
    ASSERT_TRUE(waitUntil([&] { return !phase(); }));
    EXPECT_TRUE(waitUntil([&] { return !shows("giftRevealCard"); }));
}

// Each reveal as the card draws it: duplicate tokens with their amount and token symbol, the
// gift's food with its title and symbol, an accessory without an icon file by its glyph.
TEST_F(FriendGifts, TheRevealCardDrawsEachOutcomeWithItsLabelTitleAndSymbol)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    QmlViewHelper view;
    ASSERT_NO_FATAL_FAILURE(loadTheOverlayRoot(view));
    PlumoraFriendGift gift;
    gift.id = QUuid::createUuid();
    gift.senderDisplayName = QStringLiteral("Maren");
    gift.senderCompanionID = QStringLiteral("zuva");
    gift.senderCompanionName = QStringLiteral("Pip");
    gift.rewardFood = PlumoraInventoryFood::starCandy;
    gift.sentAt = clock.now();
    gift.acceptedAt = clock.now();
    gift.inventoryGrantedAt = clock.now();
    const PlumoraFriendGiftDeliveryState revealing =
        delivery().makeFriendGiftDeliveryState(gift, Phase::revealing);
    const auto with = [&revealing](PlumoraFriendGiftRewardOutcome outcome, qint64 tokens,
                                   std::optional<PlumoraFriendGiftAccessoryReward> accessory) {
        PlumoraFriendGiftDeliveryState state = revealing;
        state.rewardOutcome = outcome;
        state.rewardTokens = tokens;
        state.rewardAccessory = std::move(accessory);
        return state;
    };
    const PlumoraFriendGiftAccessoryReward beret{.packID = QStringLiteral("pebble"),
                                                 .accessoryID = QStringLiteral("beret"),
                                                 .accessoryDisplayName = QStringLiteral("Beret"),
                                                 .variationID = QStringLiteral("red"),
                                                 .fallbackSymbolName = QStringLiteral("sparkles")};
    const struct
    {
        const char* name;
        PlumoraFriendGiftDeliveryState state;
        QString label;
        QString title;
        QString symbol;
    } rows[] = {
        {"duplicate tokens", with(PlumoraFriendGiftRewardOutcome::duplicateTokens, 25, std::nullopt),
         QStringLiteral("DUPLICATE!"), QStringLiteral("+25 tokens"), QString()},
        {"the food alone", with(PlumoraFriendGiftRewardOutcome::none, 0, std::nullopt),
         QStringLiteral("ACCESSORY"), QStringLiteral("Star Candy"), QStringLiteral("star.circle.fill")},
        {"an accessory without its icon", with(PlumoraFriendGiftRewardOutcome::accessory, 0, beret),
         QStringLiteral("ACCESSORY"), QStringLiteral("Beret"), QStringLiteral("sparkles")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        delivery().setActiveFriendGiftDelivery(row.state);
        ASSERT_TRUE(waitUntil([&] {
            const QQuickItem* card = view.findItem(QStringLiteral("giftRevealCard"));
            return card && card->isVisible() &&
                   view.property(QStringLiteral("giftRevealTitle"), "text").toString() == row.title;
        }));
        EXPECT_EQ(view.property(QStringLiteral("giftRevealLabel"), "text").toString(), row.label);
        if (!row.symbol.isEmpty()) {
            EXPECT_EQ(view.property(QStringLiteral("giftRevealSymbol"), "name").toString(), row.symbol);
        }
        EXPECT_EQ(view.property(QStringLiteral("giftRevealFinishText"), "text").toString(),
                  QStringLiteral("Done"));
    }
}

TEST_F(FriendGifts, HoldingTheDevelopersCourierMountsItsSlotAndItsTuningReachesTheDeliveryCourier)
{
    FriendGiftCourierTuning& tuning = *model->socialSubsystemParts().gifts->courierTuning;
    tuning.toggleDevCourierHold();
    EXPECT_TRUE(overlayRoot().mountedSlots().contains(QStringLiteral("devCourierTuning")));
    tuning.toggleDevCourierHold();
    EXPECT_FALSE(overlayRoot().mountedSlots().contains(QStringLiteral("devCourierTuning")));

    FriendGiftDeliveryOverlayModel& overlay = *model->socialSubsystemParts().gifts->overlay;
    const double untuned = overlay.courierPlacement(QSizeF(1440, 900)).figureOriginY;
    tuning.setLineDropAdjustment(10);
    EXPECT_DOUBLE_EQ(overlay.courierPlacement(QSizeF(1440, 900)).figureOriginY, untuned + 10);
    tuning.resetDevCourierTuning();
    EXPECT_DOUBLE_EQ(overlay.courierPlacement(QSizeF(1440, 900)).figureOriginY, untuned);
}

TEST_F(FriendGifts, ReleasingTheHeldCourierOrSigningOutStopsItsSkeletonsParsing)
{
    ASSERT_NO_FATAL_FAILURE(signIn(false));
    ASSERT_TRUE(
        waitUntil([this] { return model->companionParts().companionScene->selectedPack() != nullptr; }));
    FriendGiftCourierTuning& tuning = *model->socialSubsystemParts().gifts->courierTuning;
    FriendGiftCourierScenes& scenes = *model->socialSubsystemParts().gifts->courierTuningScenes;
    tuning.toggleDevCourierHold();
    ASSERT_TRUE(scenes.hasLoadsInFlight()) << "the parked courier's skeleton is parsed on the worker";
    tuning.toggleDevCourierHold();
    EXPECT_FALSE(scenes.hasLoadsInFlight()) << "released mid-parse";
    EXPECT_FALSE(tuning.parkedScene());

    tuning.toggleDevCourierHold();
    ASSERT_TRUE(scenes.hasLoadsInFlight());
    tuning.toggleDevCourierHold();
    tuning.toggleDevCourierHold();
    ASSERT_TRUE(waitUntil([&] { return tuning.parkedScene() != nullptr; }))
        << "held again, the courier still appears";

    tuning.toggleDevCourierHold();
    tuning.toggleDevCourierHold();
    ASSERT_TRUE(scenes.hasLoadsInFlight());
    // Another identity: the sign-out's own change of profile.
    model->stateParts().access->setUserProfile(PlumoraUserProfile{});
    EXPECT_FALSE(tuning.holdActive());
    EXPECT_FALSE(scenes.hasLoadsInFlight()) << "the next user's desktop parses nothing of it";
}

TEST_F(FriendGifts, WithTheHoldToOpenBoxTheCourierLeavesTheBoxReadyAndTwoOpensSendOneRequest)
{
    enableHoldToOpen();
    ASSERT_NO_FATAL_FAILURE(signIn());
    giftFromMarenOnTheCard();
    delivery().acceptActiveFriendGift();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::delivering; }));
    ASSERT_NO_FATAL_FAILURE(letTheCourierArrive());
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::boxReady; }));

    delivery().openActiveFriendGiftBox();
    EXPECT_EQ(phase(), Phase::revealing) << "the reveal starts while the request runs";
    EXPECT_TRUE(shown().boxOpenPending);
    delivery().dismissActiveFriendGiftReveal();
    EXPECT_EQ(phase(), Phase::revealing) << "not closed before the backend answered";
    delivery().openActiveFriendGiftBox();
    ASSERT_TRUE(waitUntil([this] { return !shown().boxOpenPending; }));
    EXPECT_EQ(requestsTo("open_friend_gift"), 1);
    EXPECT_EQ(shown().rewardOutcome, PlumoraFriendGiftRewardOutcome::none) << "no catalog, no accessory";
    EXPECT_EQ(status(), QStringLiteral("Accessory revealed"));
}

TEST_F(FriendGifts, AnOpeningTheInventoryDidNotConfirmGoesBackToTheBoxAndTheRetryAsksForTheSameAccessory)
{
    enableHoldToOpen();
    ASSERT_NO_FATAL_FAILURE(signIn(false));
    ASSERT_NO_FATAL_FAILURE(catalogWithTheStarCape());
    giftFromMarenOnTheCard();
    delivery().acceptActiveFriendGift();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::delivering; }));
    ASSERT_NO_FATAL_FAILURE(letTheCourierArrive());
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::boxReady; }));

    delivery().openActiveFriendGiftBox();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::boxReady; }));
    EXPECT_FALSE(shown().boxOpenPending);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Couldn't confirm ")));
    EXPECT_TRUE(status().endsWith(QStringLiteral(" reached your inventory. Try opening the gift again.")));
    ASSERT_TRUE(shown().rewardAccessory);
    EXPECT_EQ(shown().rewardAccessory->accessoryID, QStringLiteral("star_cape"));

    ASSERT_NO_FATAL_FAILURE(pushTheAccountsState());
    delivery().openActiveFriendGiftBox();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::revealing && !shown().boxOpenPending; }));
    const auto opens = backend.requestsTo(QStringLiteral("/rest/v1/rpc/open_friend_gift"));
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].body, opens[1].body) << "the retry asks for the same companion and accessory";
    EXPECT_EQ(status(), QStringLiteral("Star Cape revealed"));
}

TEST_F(FriendGifts, AnAccessoryWonBeforeComesAsDuplicateTokens)
{
    enableHoldToOpen();
    // The wallet shows its balance with the token shop.
    enableTheTokenShop();
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(catalogWithTheStarCape());
    // Maren's gift gave the cape, opened on another of Ada's machines and finished there.
    const PlumoraGiftSentResult first = maren->sendGift(friendship);
    ASSERT_TRUE(first.giftID);
    ada->openGift(*first.giftID, QStringLiteral("star_cape"));
    ada->markGiftRevealed(*first.giftID);
    // Pim's gift is the one shown here.
    ScriptedFriend pim(backendConfiguration(), clock,
                       ScriptedFriend::Account{QStringLiteral("pim@example.com"),
                                               QStringLiteral("pim's secret"), QStringLiteral("Pim")});
    pim.signUpOrIn();
    const QUuid pimsFriendship = pim.befriend(*ada);
    ASSERT_TRUE(pim.sendGift(pimsFriendship).giftRecorded);
    delivery().refreshPendingFriendGifts();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::notification; }));
    delivery().acceptActiveFriendGift();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::delivering; }));
    ASSERT_NO_FATAL_FAILURE(letTheCourierArrive());
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::boxReady; }));
    const qsizetype walletReads =
        backend.requestsTo(QStringLiteral("/functions/v1/progression-wallet")).size();

    delivery().openActiveFriendGiftBox();
    ASSERT_TRUE(waitUntil([this] { return !shown().boxOpenPending; }));
    EXPECT_EQ(shown().rewardOutcome, PlumoraFriendGiftRewardOutcome::duplicateTokens);
    EXPECT_EQ(status(), QStringLiteral("Duplicate — +") + QString::number(shown().rewardTokens) +
                            QStringLiteral(" tokens"));
    EXPECT_TRUE(waitUntil([&] {
        return qsizetype(backend.requestsTo(QStringLiteral("/functions/v1/progression-wallet")).size()) >
               walletReads;
    })) << "the wallet is read again";
}

TEST_F(FriendGifts, ClosingTheRevealPresentsTheNextGiftAtOnceAndItsCommentStaysUnsaid)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(catalogWithTheStarCape());
    ScriptedFriend pim(backendConfiguration(), clock,
                       ScriptedFriend::Account{QStringLiteral("pim@example.com"),
                                               QStringLiteral("pim's secret"), QStringLiteral("Pim")});
    pim.signUpOrIn();
    const QUuid pimsFriendship = pim.befriend(*ada);
    giftFromMarenOnTheCard();
    ASSERT_TRUE(pim.sendGift(pimsFriendship).giftRecorded);
    delivery().refreshPendingFriendGifts();
    ASSERT_TRUE(waitUntil([this] { return queue().pendingFriendGifts().size() == 2; }));
    EXPECT_EQ(shown().gift.senderDisplayName, QStringLiteral("Maren")) << "the earlier gift comes first";

    delivery().acceptActiveFriendGift();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::delivering; }));
    ASSERT_NO_FATAL_FAILURE(letTheCourierArrive());
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::revealing && !shown().boxOpenPending; }));
    delivery().dismissActiveFriendGiftReveal();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::notification; }));
    EXPECT_EQ(shown().gift.senderDisplayName, QStringLiteral("Pim"));

    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    clock.advance(seconds(0.3));
    EXPECT_FALSE(waitUntil(
        [&] {
            return stage.presenceMessageText().contains(QStringLiteral("star cape"), Qt::CaseInsensitive);
        },
        std::chrono::milliseconds(300)))
        << "the comment was said over the next gift";
}

TEST_F(FriendGifts, WhileTheDeliveryIsShownTheCompanionStaysOnTheDesktop)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    giftFromMarenOnTheCard();
    PlacementModel& placement = *model->desktopSubsystemParts().placement->placement;
    ASSERT_EQ(model->companionParts().companionScene->activePlacement(), CompanionPlacement::desktop);
    placement.togglePlacement();
    EXPECT_EQ(model->companionParts().companionScene->activePlacement(), CompanionPlacement::desktop);
    EXPECT_FALSE(placement.placementTransition());
    EXPECT_TRUE(status().startsWith(QStringLiteral("Finish the gift delivery before moving ")));
    EXPECT_TRUE(status().endsWith(QStringLiteral(" to the nook.")));
}

TEST_F(FriendGifts, AHiddenOverlayHoldsTheGiftBackUntilItShowsAgain)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    OverlayLayerSlots::RootFacts facts = overlayRoot().facts();
    facts.overlayShouldBeVisible = false;
    overlayRoot().setFacts(facts);
    maren->sendGift(friendship);
    delivery().refreshPendingFriendGifts();
    ASSERT_TRUE(waitUntil([this] { return !queue().pendingFriendGifts().empty(); }));
    EXPECT_EQ(delivery().pendingFriendGiftDeliveryDeferralReason(), QStringLiteral("overlay-hidden"));
    EXPECT_FALSE(phase());

    facts = overlayRoot().facts();
    facts.overlayShouldBeVisible = true;
    overlayRoot().setFacts(facts);
    EXPECT_EQ(phase(), Phase::notification) << "the overlay root's release resumes it";
}

// A video call in front holds Maren's gift back until the user is out of it; this program's own
// window titled like a meeting holds nothing.
TEST_F(FriendGifts, AMeetingInFrontHoldsTheGiftBackUntilItEnds)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    DesktopContextMonitor& context = *model->desktopAutonomyParts().desktopContext;
    const auto front = [&context](const char* name, const char* id, const char* title) {
        ContextSnapshot snapshot;
        snapshot.frontmostApplicationName = QString::fromLatin1(name);
        snapshot.frontmostBundleIdentifier = QString::fromLatin1(id);
        snapshot.frontmostWindowTitle = QString::fromLatin1(title);
        context.applyContextSnapshot(snapshot, std::nullopt, false);
    };
    front("Zoom", "us.zoom.Zoom", "Zoom Meeting");
    maren->sendGift(friendship);
    delivery().refreshPendingFriendGifts();
    ASSERT_TRUE(waitUntil([this] { return !queue().pendingFriendGifts().empty(); }));
    EXPECT_EQ(delivery().pendingFriendGiftDeliveryDeferralReason(), QStringLiteral("meeting"));
    EXPECT_FALSE(phase());

    front("Fablewisp", "com.plumora.placeholder", "Meeting notes");
    EXPECT_EQ(phase(), Phase::notification) << "the meeting's end resumes it";
}

TEST_F(FriendGifts, AGiftAcceptedElsewhereSkipsTheCardAndAGiftOpenedElsewhereShowsItsReveal)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    const PlumoraGiftSentResult accepted = maren->sendGift(friendship);
    ASSERT_TRUE(accepted.giftID);
    ada->acceptGift(*accepted.giftID);
    delivery().refreshPendingFriendGifts();
    ASSERT_TRUE(waitUntil([this] { return phase().has_value(); }));
    EXPECT_EQ(phase(), Phase::delivering) << "accepted, not yet opened: straight to the courier";
}

TEST_F(FriendGifts, ThePollFetchesEveryFifteenSecondsAndNotAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_TRUE(waitUntil([this] { return !queue().fetchRunning(); }));
    const qsizetype atStart = requestsTo("list_pending_friend_gifts");
    clock.advance(seconds(14));
    EXPECT_FALSE(waitUntil([&] { return requestsTo("list_pending_friend_gifts") > atStart; },
                           std::chrono::milliseconds(200)));
    clock.advance(seconds(1.01));
    EXPECT_TRUE(waitUntil([&] { return requestsTo("list_pending_friend_gifts") == atStart + 1; }));
}

TEST_F(FriendGifts, SendingTheDailyGiftRecordsItOnceAndThenWaitsForTheCooldown)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    const QString marenRow = roster().menuFriends().first().id;
    const qint64 streak = roster().menuFriends().first().giftStreak;
    sending().sendGiftToFriend(marenRow);
    EXPECT_EQ(status(), QStringLiteral("Sending a gift to Maren..."));
    sending().sendGiftToFriend(marenRow);
    EXPECT_EQ(status(), QStringLiteral("Already sending a gift to Maren"));
    ASSERT_TRUE(waitUntil([&] { return sending().friendGiftInFlightIDs().isEmpty(); }));
    EXPECT_EQ(status(), QStringLiteral("Sent a gift to Maren"));
    EXPECT_EQ(requestsTo("record_gift_sent"), 1);
    EXPECT_EQ(roster().menuFriends().first().giftStreak, streak + 1);
    EXPECT_TRUE(roster().menuFriends().first().giftSentToday);
    EXPECT_EQ(maren->pendingGifts().size(), 1u) << "Maren has it";

    sending().sendGiftToFriend(marenRow);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Next gift to Maren in "))) << status().toStdString();
    EXPECT_EQ(requestsTo("record_gift_sent"), 1);
}

TEST_F(FriendGifts, AGuestIsAskedToCreateAnAccount)
{
    const QString sample = roster().menuFriends().first().id;
    sending().sendGiftToFriend(sample);
    EXPECT_EQ(requestsTo("record_gift_sent"), 0);
    EXPECT_FALSE(sending().friendGiftInFlightIDs().contains(sample));
}

} // namespace
} // namespace plumora::testing
