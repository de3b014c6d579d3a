#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Progression/Sync/ProgressionSync.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shell/OverlayRootOnTheModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/Social/Emoji/EmojiParts.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiClipLengths.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiReceive.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiReceiveOverlayModel.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotion.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotionOverlayModel.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotionTimes.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSending.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendDirectChat.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsController.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "PlumoraServices/Backend/SupabaseFriendsService.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/Friends/ScriptedFriend.h"
#include "TestSupport/OverlayLayerPresence.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TestBackend.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <optional>

namespace plumora::testing {
namespace {

const QString kSendFailedEnding = QStringLiteral(" failed. Check your connection and try again.");

PlumoraFriendEmoji fireEmoji()
{
    return *PlumoraFriendEmojiCatalog::emoji(QStringLiteral("fire"));
}

// The overlay window as the shell drives it: what the stage said of the send motion each time the
// window's click-through was decided again.
class EmojiOverlayModeRecorder final : public OverlayHost
{
public:
    explicit EmojiOverlayModeRecorder(const DesktopCompanionStageState& stage) : m_stage(stage) {}
    void rebuildOverlay() override {}
    void migrateOverlay(const QString&) override {}
    void syncOverlayVisibility() override {}
    void syncOverlayInteractionMode() override
    {
        motionActiveAtSync.push_back(m_stage.facts().companionCarriedOff.held());
    }
    void focusOverlayForDesktopInteraction() override {}
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override {}
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override {}

    std::vector<bool> motionActiveAtSync;

private:
    const DesktopCompanionStageState& m_stage;
};

// The model as the program builds it, signed in as Ada on the local backend, befriended by
// Maren; `adaElsewhere` is Ada's second machine, scripted on the same backend as Ada's other
// running instance would be.
class FriendEmoji : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        readTestPacks();
        backendConfiguration.endpoint =
            BackendEndpoint{backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        clients = std::make_unique<PlumoraSupabaseClientFactory>(backendConfiguration, network, clock);
        adaElsewhere = std::make_unique<ScriptedFriend>(
            backendConfiguration, clock,
            ScriptedFriend::Account{QString::fromLatin1(kAdaEmail), QString::fromLatin1(kAdaPassword), {}});
        maren = std::make_unique<ScriptedFriend>(backendConfiguration, clock,
                                                 ScriptedFriend::Account{QStringLiteral("maren@example.com"),
                                                                         QStringLiteral("maren's secret"),
                                                                         QStringLiteral("Maren")});
        adaElsewhere->signUpOrIn();
        maren->signUpOrIn();
        friendship = maren->befriend(*adaElsewhere);
        buildModel();
    }
    void buildModel()
    {
        AppModelEnvironment env = environment();
        env.backendClients = clients.get();
        env.chatHistorySecrets = &chatHistorySecrets;
        model = std::make_unique<AppModel>(env);
        model->companionParts().companionSelection->applyLoadedPacks({pebblePack(), zuvaPack()});
        // The shell shows the overlay once the companion may be drawn.
        setFact(&OverlayLayerSlots::RootFacts::overlayShouldBeVisible, true);
    }
    void TearDown() override
    {
        EXPECT_TRUE(
            waitUntil([this] { return !model->companionParts().companionScene->companionSceneLoadPending(); },
                      std::chrono::seconds(20)));
    }

    void setFact(bool OverlayLayerSlots::RootFacts::*fact, bool value)
    {
        OverlayRootState& root = *model->desktopSubsystemParts().stage->overlayRoot;
        OverlayLayerSlots::RootFacts facts = root.facts();
        facts.*fact = value;
        root.setFacts(facts);
    }
    // Signed in, Maren listed and the live runtime on their friendship.
    void signIn()
    {
        signInThroughThePanel(*model, kAdaEmail, kAdaPassword);
        ASSERT_TRUE(
            waitUntil([this] { return roster().hasLoadedRoster() && !roster().menuFriends().isEmpty(); }));
        ASSERT_TRUE(waitUntil([this] { return model->socialParts().friendsService->isRuntimeRunning(); }));
    }
    void marenComesOnline()
    {
        maren->startRuntime();
        ASSERT_TRUE(waitUntil([this] {
            return roster().menuFriends().first().availability == PlumoraMenuFriendAvailability::online;
        }));
    }
    // Lets the virtual clock run in small steps until `done`.
    bool runClockUntil(const std::function<bool()>& done)
    {
        return waitUntil([&] {
            clock.advance(std::chrono::milliseconds(20));
            return done();
        });
    }
    // Maren's emoji, merged into Ada's transcript here.
    QUuid marenSendsFire()
    {
        const PlumoraFriendEmojiDeliveryResult sent = maren->sendEmoji(friendship, fireEmoji(), 1);
        EXPECT_TRUE(sent.emojiRecorded && sent.messageID);
        const QUuid id = sent.messageID.value_or(QUuid());
        EXPECT_TRUE(waitUntil([&] {
            for (const auto& message : friends().transcripts->friendMessageHistory(marenRowID()))
                if (message.id == id)
                    return true;
            return false;
        })) << "the emoji never reached the transcript";
        return id;
    }
    std::optional<PlumoraFriendLiveEmojiClaim> claimHeardElsewhere(const QUuid& message)
    {
        auto update = adaElsewhere->waitForLiveUpdate([&](const PlumoraFriendLiveUpdate& each) {
            const auto* claim = std::get_if<PlumoraFriendLiveEmojiClaim>(&each.value);
            return claim && claim->messageID == message && claim->claimantSessionID == claimant();
        });
        if (!update)
            return std::nullopt;
        return std::get<PlumoraFriendLiveEmojiClaim>(update->value);
    }
    const QUuid& claimant() const { return friends().friends->friendEmojiReceiveClaimantSessionID(); }
    QString marenRowID() const { return roster().menuFriends().first().id; }
    QString status() const { return model->settingsParts().status->statusMessage(); }
    std::size_t emojiSends() const
    {
        return backend.requestsTo(QStringLiteral("/rest/v1/rpc/send_friend_emoji_delivery")).size();
    }
    // A request for a friendship no channel follows: its claim goes nowhere.
    PlumoraFriendEmojiReceiveDeliveryRequest unheardRequest() const
    {
        PlumoraFriendLiveEmojiDelivery delivery{.friendshipID = QUuid::createUuid(),
                                                .friendUserID = QUuid::createUuid(),
                                                .messageID = QUuid::createUuid(),
                                                .createdAt = clock.now(),
                                                .senderCompanionID = QStringLiteral("zuva"),
                                                .senderCompanionName = QStringLiteral("Zuva"),
                                                .emoji = fireEmoji()};
        return {.id = delivery.messageID,
                .friendID = QStringLiteral("nobody"),
                .delivery = delivery,
                .senderDisplayName = QStringLiteral("Nobody")};
    }

    // The overlay root as the shell draws it, with the emoji's slot and layer.
    [[nodiscard]] ::testing::AssertionResult loadOverlay(QmlViewHelper& view)
    {
        return testing::loadOverlayRootOnTheModel(view, *model, {1200, 800},
                                                  testing::OverlayRootRows::fromTheModel);
    }
    // The clock moves on and the stage draws a frame at its time.
    bool drawUntil(QmlViewHelper& view, const std::function<bool()>& done)
    {
        return view.waitFor([&] {
            clock.advance(std::chrono::milliseconds(20));
            model->desktopSubsystemParts().stage->desktopStageState->renderTick();
            return done();
        });
    }
    bool shows(const QmlViewHelper& view, const char* name) const
    {
        const QQuickItem* item = view.findItem(QString::fromLatin1(name));
        return item && item->isVisible() && item->opacity() > 0;
    }

    // The arrival's child of the overlay root is there by its feature's say.
    bool arrivalRowPresent() const
    {
        return registeredLayerPresent(*model->desktopSubsystemParts().stage->overlayLayers,
                                      OverlayLayerPlace::root, u"friendEmojiReceiveDelivery");
    }

    FriendsParts& friends() const { return *model->socialSubsystemParts().friends; }
    FriendRoster& roster() const { return *model->socialSubsystemParts().friends->roster; }
    FriendEmojiReceive& receive() const { return *model->socialSubsystemParts().emoji->receive; }
    FriendEmojiSending& sending() const { return *model->socialSubsystemParts().emoji->sending; }
    FriendEmojiSendMotion& motion() const { return *model->socialSubsystemParts().emoji->sendMotion; }

    TestBackend backend{&clock};
    BackendConfiguration backendConfiguration;
    QNetworkAccessManager network;
    std::unique_ptr<PlumoraSupabaseClientFactory> clients;
    SimSecretStore chatHistorySecrets;
    std::unique_ptr<ScriptedFriend> adaElsewhere;
    std::unique_ptr<ScriptedFriend> maren;
    QUuid friendship;
    std::unique_ptr<AppModel> model;
};

TEST_F(FriendEmoji, MarensEmojiIsClaimedOnTheirChannelAndPresentedByTheOnlyClaimant)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(marenComesOnline());
    adaElsewhere->startRuntime();
    const QUuid message = marenSendsFire();
    const auto claim = claimHeardElsewhere(message);
    ASSERT_TRUE(claim) << "Ada's other machine never heard this instance's claim";
    EXPECT_EQ(claim->friendshipID, friendship);
    EXPECT_EQ(claim->priority, 1) << "Maren's chat is not on screen";

    ASSERT_TRUE(runClockUntil([this] { return receive().activeFriendEmojiReceiveDelivery().has_value(); }))
        << "the unchallenged claim never presented";
    const PlumoraFriendEmojiReceiveDeliveryState& shown = *receive().activeFriendEmojiReceiveDelivery();
    EXPECT_EQ(shown.request.senderDisplayName, QStringLiteral("Maren"));
    EXPECT_EQ(shown.request.friendID, marenRowID());
    EXPECT_TRUE(arrivalRowPresent());

    ASSERT_TRUE(runClockUntil([this] { return !receive().activeFriendEmojiReceiveDelivery().has_value(); }));
    EXPECT_TRUE(receive().handledFriendEmojiReceiveDeliveryMessageIDs().contains(message));
    EXPECT_FALSE(arrivalRowPresent());
}

// The arrival drawn on the overlay root's slot through its phases: the courier with the carried
// emoji, then the burst and the card, the sender's name shown as written.
TEST_F(FriendEmoji, TheArrivalIsDrawnPhaseByPhaseWithTheSendersNameAsWritten)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    QmlViewHelper view;
    ASSERT_TRUE(loadOverlay(view));
    PlumoraFriendEmojiReceiveDeliveryRequest request = unheardRequest();
    request.delivery.senderCompanionID = QStringLiteral("mochi");
    request.senderDisplayName = QStringLiteral("<b>x</b>");
    receive().previewFriendEmojiReceive(request);
    ASSERT_TRUE(receive().activeFriendEmojiReceiveDelivery()) << "the preview was not presented";

    ASSERT_TRUE(drawUntil(view, [&] { return shows(view, "friendEmojiReceiveStage_screenEdgeCourier"); }))
        << "the overlay's slot never drew the courier";
    EXPECT_TRUE(shows(view, "friendEmojiCarriedBadge"));
    EXPECT_FALSE(shows(view, "friendEmojiCard"));
    EXPECT_TRUE(shows(view, "friendEmojiReceiveShadow"));
    EXPECT_FALSE(view.findItem(QStringLiteral("friendEmojiReceiveDeliveryOverlay"))->isEnabled())
        << "the overlay takes no clicks";

    ASSERT_TRUE(drawUntil(view, [&] { return shows(view, "friendEmojiCard"); }))
        << "no card while presenting";
    EXPECT_FALSE(shows(view, "friendEmojiCarriedBadge"));
    EXPECT_TRUE(shows(view, "friendEmojiBurst"));
    EXPECT_EQ(view.property(QStringLiteral("friendEmojiCardText"), "text").toString(),
              QStringLiteral("🔥 from ") + PlumoraPeerText::shown(u"<b>x</b>"));
    EXPECT_EQ(view.property(QStringLiteral("friendEmojiCardText"), "textFormat").toInt(), int(Qt::PlainText));

    ASSERT_TRUE(drawUntil(view, [&] { return !receive().activeFriendEmojiReceiveDelivery(); }));
    EXPECT_TRUE(view.waitFor([&] { return !shows(view, "friendEmojiReceiveDeliveryOverlay"); }))
        << "the slot stayed after the delivery ended";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// The send motion drawn in the stage's emoji layer: the badge while the emoji is picked up and
// carried, nothing while the companion is away.
TEST_F(FriendEmoji, TheSendMotionIsDrawnOnTheStageWithTheBadgeOnlyWhileCarried)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    QmlViewHelper view;
    ASSERT_TRUE(loadOverlay(view));
    // The turn's end sets the exit facing at once: the views do not swing the figure round.
    std::vector<bool> facingChangesAnimated;
    CompanionViewTransaction& transaction = *model->companionParts().animationParts->viewTransaction();
    QObject::connect(model->desktopSubsystemParts().stage->desktopStage.get(),
                     &DesktopStageModel::desktopCompanionFacingChanged, &transaction,
                     [&] { facingChangesAnimated.push_back(!transaction.animationsSuppressed()); });
    // Facing away from the nearer edge, so Zuva turns first.
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    const DesktopCompanionFacing exit =
        FriendEmojiSendMotionTimes::exitFacing(stage.currentDesktopProgress(clock.now()));
    stage.setDesktopCompanionFacing(exit == DesktopCompanionFacing::left ? DesktopCompanionFacing::right
                                                                         : DesktopCompanionFacing::left);
    facingChangesAnimated.clear();
    // The overlay's click-through is decided again as the companion leaves and once it is back.
    EmojiOverlayModeRecorder overlay(*model->desktopSubsystemParts().stage->desktopStageState);
    std::optional<OverlayHostRelay::Joined> overlayJoined(std::in_place, overlayRelay, overlay);
    std::vector<std::pair<bool, std::size_t>> motionChanges;
    QObject watching;
    QObject::connect(&motion(), &FriendEmojiSendMotion::activeFriendEmojiSendMotionChanged, &watching, [&] {
        motionChanges.emplace_back(motion().activeFriendEmojiSendMotion().has_value(),
                                   overlay.motionActiveAtSync.size());
    });
    motion().enqueueFriendEmojiSendMotion({.id = QUuid::createUuid(),
                                           .emoji = fireEmoji(),
                                           .senderCompanionID = QStringLiteral("zuva"),
                                           .senderCompanionName = QStringLiteral("Zuva")});
    ASSERT_TRUE(motion().activeFriendEmojiSendMotion()) << "the motion did not start";

    const auto phaseShows = [&](PlumoraFriendEmojiSendPhase phase) {
        const QString name = QStringLiteral("friendEmojiSendMotion_") + rawValue(phase);
        return drawUntil(view, [&] {
            const QQuickItem* item = view.findItem(name);
            return item != nullptr && motion().activeFriendEmojiSendMotion() &&
                   motion().activeFriendEmojiSendMotion()->phase == phase;
        });
    };
    EXPECT_GT(motion().activeFriendEmojiSendMotion()->turnDuration, 0) << "no turn first";
    ASSERT_TRUE(phaseShows(PlumoraFriendEmojiSendPhase::pickup));
    ASSERT_FALSE(facingChangesAnimated.empty()) << "the turn set no facing";
    EXPECT_FALSE(facingChangesAnimated.front()) << "the turn's facing was animated";
    EXPECT_TRUE(shows(view, "friendEmojiSendFigure"));
    EXPECT_TRUE(shows(view, "friendEmojiSendBadge"));
    ASSERT_TRUE(phaseShows(PlumoraFriendEmojiSendPhase::departing));
    EXPECT_TRUE(shows(view, "friendEmojiSendBadge"));
    ASSERT_TRUE(phaseShows(PlumoraFriendEmojiSendPhase::away));
    EXPECT_FALSE(shows(view, "friendEmojiSendMotion_away")) << "nothing is drawn while away";
    ASSERT_TRUE(phaseShows(PlumoraFriendEmojiSendPhase::returning));
    EXPECT_TRUE(shows(view, "friendEmojiSendFigure"));
    EXPECT_FALSE(shows(view, "friendEmojiSendBadge"));
    ASSERT_TRUE(drawUntil(view, [&] { return !motion().activeFriendEmojiSendMotion(); }));
    overlayJoined.reset();
    // Each start and end of the motion re-decided the mode with the stage already told.
    std::vector<bool> startsAndEnds;
    std::size_t syncsBefore = 0;
    for (const auto& [active, syncs] : motionChanges) {
        if (!startsAndEnds.empty() && startsAndEnds.back() == active)
            continue;
        startsAndEnds.push_back(active);
        ASSERT_GT(syncs, syncsBefore) << "no re-sync as the motion " << (active ? "started" : "ended");
        EXPECT_EQ(overlay.motionActiveAtSync.at(syncs - 1), active);
        syncsBefore = syncs;
    }
    EXPECT_EQ(startsAndEnds, (std::vector<bool>{true, false}));
    EXPECT_TRUE(view.waitFor([&] {
        return view.findItem(QStringLiteral("friendEmojiSendMotionOverlay")) == nullptr;
    })) << "the layer stayed after the motion";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(FriendEmoji, ABetterClaimFromAdasOtherMachineLeavesTheEmojiToIt)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(marenComesOnline());
    adaElsewhere->startRuntime();
    const QUuid message = marenSendsFire();
    ASSERT_TRUE(claimHeardElsewhere(message));
    // The other machine shows Maren's chat: its claim is the stronger one.
    const PlumoraFriendLiveEmojiClaim theirs{.friendshipID = friendship,
                                             .messageID = message,
                                             .claimantSessionID = QUuid::createUuid(),
                                             .priority = 0};
    adaElsewhere->publishClaim(friendship, message, theirs.claimantSessionID, 0);
    ASSERT_TRUE(waitUntil([&] {
        const auto& open = receive().pendingFriendEmojiReceiveDeliveryClaimsByMessageID();
        return open.contains(message) && open.value(message).winningClaim == theirs;
    })) << "the other machine's claim never reached this one";

    ASSERT_TRUE(runClockUntil(
        [&] { return receive().handledFriendEmojiReceiveDeliveryMessageIDs().contains(message); }));
    EXPECT_FALSE(receive().activeFriendEmojiReceiveDelivery()) << "the loser presents nothing";
    EXPECT_TRUE(receive().pendingFriendEmojiReceiveDeliveries().isEmpty());
}

TEST_F(FriendEmoji, SigningOutDuringTheClaimWaitLeavesNothingToPresent)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(marenComesOnline());
    adaElsewhere->startRuntime();
    const QUuid message = marenSendsFire();
    ASSERT_TRUE(claimHeardElsewhere(message));
    ASSERT_TRUE(receive().pendingFriendEmojiReceiveDeliveryClaimsByMessageID().contains(message));

    model->accountParts().account->signOutProfile();
    ASSERT_TRUE(runClockUntil([this] { return !model->stateParts().access->isAuthenticated(); }));
    clock.advance(std::chrono::seconds(5));
    EXPECT_TRUE(receive().pendingFriendEmojiReceiveDeliveryClaimsByMessageID().isEmpty());
    EXPECT_TRUE(receive().pendingFriendEmojiReceiveDeliveries().isEmpty());
    EXPECT_FALSE(receive().activeFriendEmojiReceiveDelivery()) << "the previous user's emoji never shows";
    EXPECT_TRUE(receive().handledFriendEmojiReceiveDeliveryMessageIDs().isEmpty());
}

TEST_F(FriendEmoji, AnInstanceInTheNotchMarksTheEmojiHandledAndPublishesNoClaim)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(marenComesOnline());
    setFact(&OverlayLayerSlots::RootFacts::placementIsDesktop, false);
    const QUuid message = marenSendsFire();
    EXPECT_TRUE(receive().handledFriendEmojiReceiveDeliveryMessageIDs().contains(message));
    EXPECT_TRUE(receive().pendingFriendEmojiReceiveDeliveryClaimsByMessageID().isEmpty())
        << "no claim opened";
    setFact(&OverlayLayerSlots::RootFacts::placementIsDesktop, true);
    clock.advance(std::chrono::seconds(5));
    EXPECT_FALSE(receive().activeFriendEmojiReceiveDelivery()) << "not shown once back on the desktop";
}

TEST_F(FriendEmoji, TheClaimMergeKeepsTheStrongestClaimHeardDuringTheWait)
{
    const QUuid smallest(QStringLiteral("00000000-0000-4000-8000-000000000000"));
    const QUuid largest(QStringLiteral("ffffffff-ffff-4fff-bfff-ffffffffffff"));
    struct Row
    {
        const char* what;
        // Claims heard during the wait, as (claimant, priority); none is this instance's own.
        std::vector<std::pair<QUuid, qint64>> heard;
        bool ownEcho;
        bool presents;
    };
    const Row rows[] = {
        {"unchallenged", {}, false, true},
        {"its own echo is ignored", {}, true, true},
        {"a weaker priority never wins", {{smallest, 2}}, false, true},
        {"equal priority, a smaller text wins", {{smallest, 1}}, false, false},
        {"equal priority, a larger text loses", {{largest, 1}}, false, true},
        {"a stronger priority wins whatever its text", {{largest, 0}}, false, false},
    };
    for (const Row& row : rows) {
        const PlumoraFriendEmojiReceiveDeliveryRequest request = unheardRequest();
        const QUuid m = request.delivery.messageID;
        receive().enqueueFriendEmojiReceiveDelivery(request);
        ASSERT_TRUE(receive().pendingFriendEmojiReceiveDeliveryClaimsByMessageID().contains(m)) << row.what;
        const PlumoraFriendLiveEmojiClaim local =
            receive().pendingFriendEmojiReceiveDeliveryClaimsByMessageID()[m].localClaim;
        EXPECT_EQ(local.priority, 1) << row.what;
        if (row.ownEcho)
            receive().handleFriendEmojiReceiveDeliveryClaim(local);
        for (const auto& [claimant, priority] : row.heard)
            receive().handleFriendEmojiReceiveDeliveryClaim({.friendshipID = QUuid::createUuid(),
                                                             .messageID = m,
                                                             .claimantSessionID = claimant,
                                                             .priority = priority});
        ASSERT_TRUE(runClockUntil(
            [&] { return !receive().pendingFriendEmojiReceiveDeliveryClaimsByMessageID().contains(m); }));
        const bool presented = receive().activeFriendEmojiReceiveDelivery() &&
                               receive().activeFriendEmojiReceiveDelivery()->id == m;
        EXPECT_EQ(presented, row.presents) << row.what;
        if (!row.presents) {
            EXPECT_TRUE(receive().handledFriendEmojiReceiveDeliveryMessageIDs().contains(m)) << row.what;
        }
        // A claim after the wait changes nothing.
        receive().handleFriendEmojiReceiveDeliveryClaim(
            {.friendshipID = QUuid(), .messageID = m, .claimantSessionID = smallest, .priority = 0});
        EXPECT_EQ(receive().activeFriendEmojiReceiveDelivery() &&
                      receive().activeFriendEmojiReceiveDelivery()->id == m,
                  presented)
            << row.what;
        ASSERT_TRUE(runClockUntil([this] { return !receive().activeFriendEmojiReceiveDelivery(); }));
    }
    // A claim for a message no claim is open for is ignored.
    receive().handleFriendEmojiReceiveDeliveryClaim({.friendshipID = QUuid(),
                                                     .messageID = QUuid::createUuid(),
                                                     .claimantSessionID = smallest,
                                                     .priority = 0});
    EXPECT_TRUE(receive().pendingFriendEmojiReceiveDeliveryClaimsByMessageID().isEmpty());
}

TEST_F(FriendEmoji, ADragWithdrawsTheEmojiOnScreenForGoodAndDropsTheQueue)
{
    const PlumoraFriendEmojiReceiveDeliveryRequest first = unheardRequest();
    const PlumoraFriendEmojiReceiveDeliveryRequest second = unheardRequest();
    receive().enqueueFriendEmojiReceiveDelivery(first);
    receive().enqueueFriendEmojiReceiveDelivery(second);
    ASSERT_TRUE(runClockUntil(
        [this] { return receive().pendingFriendEmojiReceiveDeliveryClaimsByMessageID().isEmpty(); }));
    ASSERT_TRUE(receive().activeFriendEmojiReceiveDelivery());
    EXPECT_EQ(receive().activeFriendEmojiReceiveDelivery()->id, first.id);
    EXPECT_EQ(receive().pendingFriendEmojiReceiveDeliveries().size(), 1) << "the second waits, claimed";

    model->desktopSubsystemParts().stage->desktopStage->setDesktopIsDragging(true);
    EXPECT_FALSE(receive().activeFriendEmojiReceiveDelivery());
    EXPECT_TRUE(receive().pendingFriendEmojiReceiveDeliveries().isEmpty());
    EXPECT_TRUE(receive().handledFriendEmojiReceiveDeliveryMessageIDs().contains(first.id));
    EXPECT_TRUE(receive().handledFriendEmojiReceiveDeliveryMessageIDs().contains(second.id));
    model->desktopSubsystemParts().stage->desktopStage->setDesktopIsDragging(false);
    receive().enqueueFriendEmojiReceiveDelivery(first);
    EXPECT_TRUE(receive().pendingFriendEmojiReceiveDeliveryClaimsByMessageID().isEmpty())
        << "handled is final";
}

TEST_F(FriendEmoji, SendingSaysWhyNotAndOnlyARecordedEmojiMovesTheCompanion)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    friends().directChat->openFriendChat(marenRowID());
    sending().sendFriendEmoji(fireEmoji());
    EXPECT_EQ(status(), QStringLiteral("User must be online to send emoji"));
    EXPECT_EQ(sending().friendEmojiPickerHelp(roster().menuFriends().first(), clock.now()),
              QStringLiteral("User must be online to send emoji"));
    EXPECT_EQ(emojiSends(), 0u);

    ASSERT_NO_FATAL_FAILURE(marenComesOnline());
    sending().toggleFriendEmojiPicker(clock.now());
    EXPECT_TRUE(sending().friendEmojiPickerPresented());
    const qsizetype linesBefore = friends().transcripts->friendMessageHistory(marenRowID()).size();
    // The companion stays put while the notch holds it: the recorded send waits in the queue.
    setFact(&OverlayLayerSlots::RootFacts::placementIsDesktop, false);
    sending().sendFriendEmoji(fireEmoji());
    const QString companion = model->companionParts().companionScene->selectedPack()->displayName();
    EXPECT_EQ(status(), companion + QStringLiteral(" delivered 🔥 to Maren"));
    EXPECT_FALSE(sending().friendEmojiPickerPresented());
    EXPECT_EQ(friends().transcripts->friendMessageHistory(marenRowID()).size(), linesBefore + 1) << "at once";
    EXPECT_NEAR(sending().friendEmojiCooldownRemaining(marenRowID(), clock.now()), 120, 0.01);
    ASSERT_TRUE(waitUntil([this] { return !motion().pendingFriendEmojiSendMotions().empty(); }))
        << "the recorded send queued no motion";
    const std::vector<PlumoraFriendMessage> stored = maren->messages(friendship);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(friends().transcripts->friendMessageHistory(marenRowID()).last().id, stored.back().messageID)
        << "the line is re-keyed to the stored message";

    sending().sendFriendEmoji(fireEmoji());
    EXPECT_EQ(status(), QStringLiteral("Emoji delivery is cooling down for Maren"));
    EXPECT_EQ(emojiSends(), 1u) << "a cooling-down send never reaches the backend";

    // The local cooldown gone but the backend's still running: the line goes, no motion.
    roster().setFriendEmojiCooldown(marenRowID(), clock.now().addSecs(-1));
    const qsizetype lines = friends().transcripts->friendMessageHistory(marenRowID()).size();
    sending().sendFriendEmoji(fireEmoji());
    ASSERT_TRUE(waitUntil([&] {
        return emojiSends() == 2u && status() == QStringLiteral("Emoji delivery is cooling down for Maren");
    }));
    EXPECT_EQ(friends().transcripts->friendMessageHistory(marenRowID()).size(), lines);
    EXPECT_EQ(motion().pendingFriendEmojiSendMotions().size(), 1u);

    // A failed call keeps the line and the local cooldown.
    roster().setFriendEmojiCooldown(marenRowID(), clock.now().addSecs(-1));
    backend.answerNextWith("POST", QStringLiteral("/rest/v1/rpc/send_friend_emoji_delivery"),
                           ScriptedReply::json(Json{{"message", "unavailable"}}, 503), Repeat::always);
    sending().sendFriendEmoji(fireEmoji());
    ASSERT_TRUE(waitUntil([this] { return status() == QStringLiteral("Send emoji") + kSendFailedEnding; }));
    EXPECT_EQ(friends().transcripts->friendMessageHistory(marenRowID()).size(), lines + 1);
    EXPECT_TRUE(sending().isFriendEmojiCoolingDown(marenRowID(), clock.now()));
}

TEST_F(FriendEmoji, AQueuedSendMotionSurvivesARestartAndPlaysItsPhasesOnceTheDesktopIsFree)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NO_FATAL_FAILURE(marenComesOnline());
    friends().directChat->openFriendChat(marenRowID());
    setFact(&OverlayLayerSlots::RootFacts::placementIsDesktop, false);
    sending().sendFriendEmoji(fireEmoji());
    ASSERT_TRUE(waitUntil([this] { return !motion().pendingFriendEmojiSendMotions().empty(); }));
    EXPECT_EQ(motion().pendingFriendEmojiSendMotionDeferralReason(), QStringLiteral("notch"));
    const PlumoraFriendEmojiSendRequest queued = motion().pendingFriendEmojiSendMotions().front();

    ASSERT_NO_FATAL_FAILURE(TearDown());
    model.reset();
    buildModel();
    if (!waitUntil([this] { return model->stateParts().access->isAuthenticated(); }, std::chrono::seconds(3)))
        signInThroughThePanel(*model, kAdaEmail, kAdaPassword);
    ASSERT_TRUE(waitUntil([this] {
        return !motion().pendingFriendEmojiSendMotions().empty() || motion().activeFriendEmojiSendMotion();
    }));
    ASSERT_TRUE(motion().activeFriendEmojiSendMotion()) << "a free desktop starts it";
    const PlumoraFriendEmojiSendMotionState state = *motion().activeFriendEmojiSendMotion();
    EXPECT_EQ(state.request, queued);
    EXPECT_TRUE(motion().pendingFriendEmojiSendMotions().empty());
    EXPECT_EQ(state.returnDuration, state.departureDuration);
    EXPECT_EQ(state.awayDuration, 3.0);
    EXPECT_NEAR(state.phaseStartedAt.msecsTo(state.interactionHoldUntil) / 1000.0,
                state.turnDuration + state.pickupDuration + 2 * state.departureDuration + 3.0 + 0.25, 0.002);
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), state.interactionHoldUntil);

    std::vector<PlumoraFriendEmojiSendPhase> phases{state.phase};
    const QDateTime longerHold = state.interactionHoldUntil.addSecs(60);
    ASSERT_TRUE(runClockUntil([&] {
        if (const auto& now = motion().activeFriendEmojiSendMotion(); now && now->phase != phases.back()) {
            phases.push_back(now->phase);
            // Something else holds the desktop for longer while the companion walks back.
            if (now->phase == PlumoraFriendEmojiSendPhase::returning)
                stage.setDesktopInteractionHoldUntil(longerHold);
        }
        return !motion().activeFriendEmojiSendMotion();
    }));
    using P = PlumoraFriendEmojiSendPhase;
    std::vector<P> expected = {P::pickup, P::departing, P::away, P::returning};
    if (state.turnDuration > 0)
        expected.insert(expected.begin(), P::turning);
    EXPECT_EQ(phases, expected);
    ASSERT_TRUE(stage.desktopInteractionHoldUntil());
    EXPECT_GE(*stage.desktopInteractionHoldUntil(), longerHold) << "a longer hold someone else set stays";
    EXPECT_EQ(stage.desktopCompanionFacing(), state.exitFacing == DesktopCompanionFacing::left
                                                  ? DesktopCompanionFacing::right
                                                  : DesktopCompanionFacing::left);
}

// A companion that is not the one shown here, the friend's that brings an emoji or a sender held
// back in the queue, is timed by its own clips: its skeleton is parsed once, on a worker, while
// the claims are heard or the motion waits.
TEST_F(FriendEmoji, ACompanionNotShownHereIsTimedByItsOwnSkeletonMeasuredOffTheMainThread)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    const CompanionPack doge = CompanionPackFolderReader::readPack(
        testPackCatalogFolder() + QStringLiteral("/Doge"), CompanionPackSource::bundled);
    model->companionParts().companionSelection->applyLoadedPacks({pebblePack(), zuvaPack(), doge});
    const CompanionPack* shown = model->companionParts().companionScene->selectedPack();
    ASSERT_TRUE(shown);
    ASSERT_NE(shown->id(), QStringLiteral("doge"));
    FriendEmojiClipLengths& lengths = *model->socialSubsystemParts().emoji->clipLengths;

    // The other test companion brings one: measured while the claim is open.
    const QString arriving =
        shown->id() == QStringLiteral("zuva") ? pebblePack().id() : QStringLiteral("zuva");
    PlumoraFriendEmojiReceiveDeliveryRequest request = unheardRequest();
    request.delivery.senderCompanionID = arriving;
    receive().enqueueFriendEmojiReceiveDelivery(request);
    ASSERT_TRUE(waitUntil([&] { return lengths.isMeasured(arriving); }))
        << "the arriving sender was not measured";
    EXPECT_FALSE(receive().activeFriendEmojiReceiveDelivery()) << "the claim wait runs on the clock";

    // Doge's send waits out of the notch: measured meanwhile, then timed by its grab clip.
    setFact(&OverlayLayerSlots::RootFacts::placementIsDesktop, false);
    motion().enqueueFriendEmojiSendMotion({.id = QUuid::createUuid(),
                                           .emoji = fireEmoji(),
                                           .senderCompanionID = QStringLiteral("doge"),
                                           .senderCompanionName = QStringLiteral("Doge")});
    ASSERT_FALSE(motion().activeFriendEmojiSendMotion());
    ASSERT_TRUE(waitUntil([&] { return lengths.isMeasured(QStringLiteral("doge")); }));
    const auto skeleton = NativeSpineScene::load(doge, &SpineCompanionSceneLoading::semanticCatalog);
    ASSERT_TRUE(skeleton);
    for (const QString& clip : skeleton->runtimeAnimationNames())
        EXPECT_EQ(lengths.clipLength(QStringLiteral("doge"), clip), skeleton->duration(clip))
            << clip.toStdString();
    EXPECT_FALSE(lengths.clipLength(QStringLiteral("doge"), QStringLiteral("no_such_clip")));
    EXPECT_FALSE(lengths.isMeasured(shown->id())) << "the companion shown is measured by its live scene";

    const auto pickup = PlumoraFriendEmojiPackRouting::senderPickupPlayback(&doge, QStringLiteral("fire"));
    ASSERT_TRUE(pickup && !pickup->tracks.empty());
    double longest = 0;
    for (const NativeSpineTrackPlayback& track : pickup->tracks)
        longest = std::max(longest, skeleton->duration(track.animationName));
    ASSERT_GT(longest, 0);
    setFact(&OverlayLayerSlots::RootFacts::placementIsDesktop, true);
    ASSERT_TRUE(motion().activeFriendEmojiSendMotion()) << "a free desktop starts it";
    EXPECT_DOUBLE_EQ(motion().activeFriendEmojiSendMotion()->pickupDuration,
                     FriendEmojiSendMotionTimes::pickupDuration(longest));
    EXPECT_NE(FriendEmojiSendMotionTimes::pickupDuration(longest),
              FriendEmojiSendMotionTimes::pickupDuration(std::nullopt))
        << "the grab's length is not the fallback's";
}

// Ada runs a second whole program on this machine, with its own home and defaults, on the same
// backend: Maren's emoji reaches both transcripts, both claim it, and exactly one presents it
// while the other marks it handled.
TEST_F(FriendEmoji, TwoProgramsOfOneUserBothListTheEmojiAndExactlyOnePresentsIt)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    QTemporaryDir otherHome;
    ASSERT_TRUE(otherHome.isValid());
    const AppPaths otherPaths(
        AppPaths::Folders{.applicationSupport = otherHome.path() + QStringLiteral("/support"),
                          .caches = otherHome.path() + QStringLiteral("/caches"),
                          .config = otherHome.path() + QStringLiteral("/config"),
                          .resources = paths.resources(),
                          .pictures = otherHome.path() + QStringLiteral("/pictures")});
    const std::unique_ptr<UserDefaults> otherDefaults = UserDefaults::inMemory();
    PlatformServices otherPlatform = makeSimPlatformServices(clock);
    SimSecretStore otherSecrets;
    SeededRandomSource otherRandom{11};
    AppModelEnvironment env{.clock = clock,
                            .random = otherRandom,
                            .paths = otherPaths,
                            .defaults = *otherDefaults,
                            .platform = otherPlatform,
                            .configuration = configuration,
                            .overlay = overlayRelay,
                            .processEnvironment = QProcessEnvironment(),
                            .arguments = {QStringLiteral("fablewisp")}};
    env.backendClients = clients.get();
    env.chatHistorySecrets = &otherSecrets;
    auto other = std::make_unique<AppModel>(env);
    other->companionParts().companionSelection->applyLoadedPacks({pebblePack(), zuvaPack()});
    {
        OverlayRootState& root = *other->desktopSubsystemParts().stage->overlayRoot;
        OverlayLayerSlots::RootFacts facts = root.facts();
        facts.overlayShouldBeVisible = true;
        root.setFacts(facts);
    }
    signInThroughThePanel(*other, kAdaEmail, kAdaPassword);
    FriendRoster& otherRoster = *other->socialSubsystemParts().friends->roster;
    ASSERT_TRUE(
        waitUntil([&] { return otherRoster.hasLoadedRoster() && !otherRoster.menuFriends().isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return other->socialParts().friendsService->isRuntimeRunning(); }));
    ASSERT_NO_FATAL_FAILURE(marenComesOnline());
    const QUuid otherClaimant =
        other->socialSubsystemParts().friends->friends->friendEmojiReceiveClaimantSessionID();
    ASSERT_NE(otherClaimant, claimant()) << "each running program names itself";

    const QUuid message = marenSendsFire();
    FriendEmojiReceive& otherReceive = *other->socialSubsystemParts().emoji->receive;
    const QString otherMarenRow = otherRoster.menuFriends().first().id;
    EXPECT_TRUE(waitUntil([&] {
        for (const auto& line :
             other->socialSubsystemParts().friends->transcripts->friendMessageHistory(otherMarenRow))
            if (line.id == message)
                return true;
        return false;
    })) << "the emoji is not in the other program's transcript";

    // Both claim at priority 1; each hears the other's before its wait ends (the clock stands).
    const QUuid& smaller = claimant().toString(QUuid::WithoutBraces).toUpper() <
                                   otherClaimant.toString(QUuid::WithoutBraces).toUpper()
                               ? claimant()
                               : otherClaimant;
    const auto winnerHere = [&](const FriendEmojiReceive& each) {
        const auto& open = each.pendingFriendEmojiReceiveDeliveryClaimsByMessageID();
        return open.contains(message) && open.value(message).winningClaim.claimantSessionID == smaller;
    };
    ASSERT_TRUE(waitUntil([&] { return winnerHere(receive()) && winnerHere(otherReceive); }))
        << "the two programs did not hear each other's claims";

    ASSERT_TRUE(runClockUntil([&] {
        return receive().handledFriendEmojiReceiveDeliveryMessageIDs().contains(message) ||
               otherReceive.handledFriendEmojiReceiveDeliveryMessageIDs().contains(message);
    }));
    FriendEmojiReceive& winner = smaller == claimant() ? receive() : otherReceive;
    FriendEmojiReceive& loser = smaller == claimant() ? otherReceive : receive();
    ASSERT_TRUE(runClockUntil([&] { return winner.activeFriendEmojiReceiveDelivery().has_value(); }))
        << "the smaller claimant did not present";
    EXPECT_EQ(winner.activeFriendEmojiReceiveDelivery()->request.delivery.messageID, message);
    EXPECT_TRUE(loser.handledFriendEmojiReceiveDeliveryMessageIDs().contains(message));
    EXPECT_FALSE(loser.activeFriendEmojiReceiveDelivery()) << "both presented";
    EXPECT_TRUE(loser.pendingFriendEmojiReceiveDeliveries().isEmpty());

    ASSERT_TRUE(runClockUntil([&] { return !winner.activeFriendEmojiReceiveDelivery().has_value(); }));
    EXPECT_FALSE(loser.activeFriendEmojiReceiveDelivery()) << "the loser took it up afterwards";
    EXPECT_TRUE(
        waitUntil([&] { return !other->companionParts().companionScene->companionSceneLoadPending(); },
                  std::chrono::seconds(20)));
    other.reset();
}

} // namespace
} // namespace plumora::testing
