#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperGiftLabCardModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperPageParts.h"
#include "PlumoraApp/Rewards/Reveal/RewardRevealHoldToOpen.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraApp/Social/Gifts/FriendGiftCourierTuning.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryOverlayModel.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDevPreview.h"
#include "PlumoraApp/Social/Gifts/FriendGiftPreviewWardrobe.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/OverlayLayerPresence.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Phase = PlumoraFriendGiftDeliveryPhase;
using Preset = PlumoraDevFriendGiftPreviewPreset;

// The program's composition with two companions installed and no backend at all: the developer's
// gift previews play on the desktop from the gift lab's card.
class FriendGiftPreviews : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        readTestPacks();
        model = std::make_unique<AppModel>(environment());
        model->companionParts().companionSelection->applyLoadedPacks({pebblePack(), zuvaPack()});
        OverlayRootState& root = *model->desktopSubsystemParts().stage->overlayRoot;
        OverlayLayerSlots::RootFacts facts = root.facts();
        facts.overlayShouldBeVisible = true;
        // No laid-out stage: the companion stays put rather than walk on the virtual clock.
        root.setFacts(facts);
    }
    void TearDown() override
    {
        EXPECT_TRUE(
            waitUntil([this] { return !model->companionParts().companionScene->companionSceneLoadPending(); },
                      std::chrono::seconds(20)));
    }

    FriendGiftDevPreview& preview() const { return *model->socialSubsystemParts().gifts->preview; }
    FriendGiftPreviewWardrobe& wardrobe() const
    {
        return *model->socialSubsystemParts().gifts->previewWardrobe;
    }
    FriendGiftDeliveryOverlayModel& overlay() const { return *model->socialSubsystemParts().gifts->overlay; }
    DeveloperGiftLabCardModel& lab() const
    {
        return *model->menuPagesSubsystemParts().developer->giftLabCard;
    }
    QString status() const { return model->settingsParts().status->statusMessage(); }
    std::optional<Phase> phase() const
    {
        const auto& shown = preview().devFriendGiftDeliveryPreview();
        return shown ? std::optional(shown->phase) : std::nullopt;
    }
    bool slotMounted() const
    {
        return registeredLayerPresent(*model->desktopSubsystemParts().stage->overlayLayers,
                                      OverlayLayerPlace::root, u"friendGiftDelivery");
    }
    void enableHoldToOpen(bool on)
    {
        AppSettingsModel& settings = *model->settingsParts().settings;
        PlumoraFeatureFlags flags = settings.featureFlags();
        flags.rewardRevealV2 = on ? PlumoraFeatureAvailability::enabled : PlumoraFeatureAvailability::off;
        settings.setFeatureFlags(flags);
    }
    // The courier walks in and drops the box.
    void letTheCourierArrive()
    {
        ASSERT_EQ(phase(), Phase::delivering);
        const auto& shown = *preview().devFriendGiftDeliveryPreview();
        clock.advance(seconds(shown.enterDuration + shown.dropDuration + 0.01));
    }

    std::unique_ptr<AppModel> model;
};

TEST_F(FriendGiftPreviews, EachPresetStagesItsPhaseAndStatusFromTheLabCard)
{
    struct Row
    {
        const char* preset;
        std::optional<Phase> phase;
        const char* status;
        std::size_t queued;
    };
    const Row rows[] = {
        {"notification", Phase::notification, "Previewing receiver gift notification", 1},
        {"boxReady", Phase::boxReady, "Previewing unopened gift box", 1},
        {"reveal", Phase::revealing, "Previewing reward reveal", 1},
        {"queue", Phase::notification, "Previewing queued gift handoff", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.preset);
        lab().preview(QString::fromLatin1(row.preset));
        EXPECT_EQ(phase(), row.phase);
        EXPECT_EQ(status(), QString::fromUtf8(row.status));
        EXPECT_EQ(preview().devFriendGiftPreviewQueue().size(), row.queued);
        EXPECT_TRUE(slotMounted()) << "the overlay's gift slot mounts for a preview";
        EXPECT_EQ(lab().surfaceChip(), QStringLiteral("Preview"));
        EXPECT_EQ(overlay().phase(), rawValue(*row.phase));
    }
    const PlumoraFriendGift& gift = preview().devFriendGiftDeliveryPreview()->gift;
    EXPECT_EQ(gift.senderCompanionID, QStringLiteral("pebble")) << "the preferred courier that is installed";
    EXPECT_EQ(gift.rewardFood, PlumoraInventoryFood::apple);
    EXPECT_EQ(lab().senderChip(), QStringLiteral("Pebble")) << "the courier's name, not the sender's";
    EXPECT_EQ(lab().rewardChip(), QStringLiteral("Apple"));
    EXPECT_FALSE(model->socialSubsystemParts().gifts->delivery->activeFriendGiftDelivery())
        << "the live pipeline is untouched";

    lab().clearPreview();
    EXPECT_FALSE(phase());
    EXPECT_FALSE(slotMounted());
    EXPECT_EQ(status(), QStringLiteral("Cleared gift preview"));
    EXPECT_EQ(lab().phaseChip(), QStringLiteral("Idle"));
    EXPECT_EQ(lab().surfaceChip(), QStringLiteral("Idle"));
    lab().clearPreview();
    EXPECT_EQ(status(), QStringLiteral("Cleared gift preview")) << "clearing nothing only says so";
    lab().preview(QStringLiteral("nonsense"));
    EXPECT_FALSE(phase());
}

TEST_F(FriendGiftPreviews, TheDeliveryRunAppearsOnceItsCourierHasLoadedAndEndsAtTheBox)
{
    enableHoldToOpen(true);
    lab().preview(QStringLiteral("delivering"));
    EXPECT_EQ(status(), QStringLiteral("Previewing receiver delivery animation"));
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::delivering; }));
    EXPECT_TRUE(preview().devFriendGiftDeliveryPreview()->companionScene) << "the courier's own skeleton";
    ASSERT_NO_FATAL_FAILURE(letTheCourierArrive());
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::boxReady; }));
    EXPECT_TRUE(preview().devFriendGiftDeliveryPreview()->senderExitStartedAt) << "the courier walks off";
    overlay().hold()->opened();
    EXPECT_EQ(phase(), Phase::revealing);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Previewing "))) << status().toStdString();
    EXPECT_TRUE(status().endsWith(QStringLiteral(" reward reveal")));
}

TEST_F(FriendGiftPreviews, TheQueuePairHandsTheSecondGiftOnAfterTheFirstReveal)
{
    enableHoldToOpen(false);
    lab().preview(QStringLiteral("queue"));
    const QUuid first = preview().devFriendGiftDeliveryPreview()->gift.id;
    overlay().accept();
    overlay().accept();
    EXPECT_TRUE(overlay().acceptPending());
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::delivering; }));
    EXPECT_TRUE(status().endsWith(QStringLiteral("'s gift delivery"))) << status().toStdString();
    ASSERT_NO_FATAL_FAILURE(letTheCourierArrive());
    // Without the hold-to-open box the box opens by itself.
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::revealing; }));
    preview().openDevFriendGiftPreviewBox();
    EXPECT_EQ(phase(), Phase::revealing) << "a second open finds the reveal and does nothing";

    overlay().finish();
    ASSERT_EQ(phase(), Phase::notification);
    EXPECT_NE(preview().devFriendGiftDeliveryPreview()->gift.id, first);
    EXPECT_EQ(preview().devFriendGiftDeliveryPreview()->gift.rewardFood, PlumoraInventoryFood::cookie);
    EXPECT_EQ(status(), QStringLiteral("Previewing queued gift handoff"));

    overlay().accept();
    ASSERT_TRUE(waitUntil([this] { return phase() == Phase::delivering; }));
    preview().openDevFriendGiftPreviewBox();
    ASSERT_EQ(phase(), Phase::revealing);
    overlay().finish();
    EXPECT_FALSE(phase());
    EXPECT_EQ(status(), QStringLiteral("Closed gift preview"));
    EXPECT_FALSE(slotMounted());
}

TEST_F(FriendGiftPreviews, TheHoldAndTheResetSpeakAndTheResetKeepsTheHold)
{
    FriendGiftCourierTuning& tuning = *model->socialSubsystemParts().gifts->courierTuning;
    lab().toggleHold();
    EXPECT_TRUE(tuning.holdActive());
    EXPECT_TRUE(registeredLayerPresent(*model->desktopSubsystemParts().stage->overlayLayers,
                                       OverlayLayerPlace::root, u"devCourierTuning"));
    EXPECT_TRUE(status().startsWith(QStringLiteral("Holding ")));
    EXPECT_TRUE(status().endsWith(QStringLiteral("'s overlay at the walk line")));
    lab().setLineDrop(3);
    lab().setScale(1.3);
    lab().setOffset(-120);
    EXPECT_EQ(lab().positionText(), QStringLiteral("-120 pt"));
    lab().resetTuning();
    EXPECT_EQ(status(), QStringLiteral("Reset courier tuning to defaults"));
    EXPECT_EQ(tuning.lineDropAdjustment(), 0);
    EXPECT_EQ(tuning.scaleMultiplier(), 1.0);
    EXPECT_EQ(tuning.horizontalOffset(), 0);
    EXPECT_TRUE(lab().holdActive()) << "the reset leaves the overlay held";
    lab().toggleHold();
    EXPECT_EQ(status(), QStringLiteral("Released the tuning overlay"));
}

TEST_F(FriendGiftPreviews, TheSentMarkerGoesToTheOpenChatOrTheFirstFriendAndNeedsOne)
{
    FriendRoster& roster = *model->socialSubsystemParts().friends->roster;
    FriendTranscripts& transcripts = *model->socialSubsystemParts().friends->transcripts;
    PlumoraMenuFriend pending;
    pending.id = QStringLiteral("pending-row");
    pending.displayName = QStringLiteral("Asked");
    pending.availability = PlumoraMenuFriendAvailability::pending;
    PlumoraMenuFriend wren;
    wren.id = QStringLiteral("wren-row");
    wren.displayName = QStringLiteral("Wren");
    wren.availability = PlumoraMenuFriendAvailability::online;
    roster.setMenuFriends({pending, wren});
    const qsizetype before = transcripts.friendMessageHistory(wren.id).size();
    lab().sendMarker();
    EXPECT_EQ(status(), QStringLiteral("Staged sender-side gift copy for Wren"));
    const auto history = transcripts.friendMessageHistory(wren.id);
    ASSERT_EQ(history.size(), before + 1);
    EXPECT_TRUE(std::holds_alternative<PlumoraMenuDirectChatPayload::GiftSent>(history.last().payload.value))
        << "a sent-gift marker, never on the pending request";
    EXPECT_EQ(model->socialSubsystemParts().friends->selection->selectedFriendChatID(),
              std::optional(wren.id));

    roster.setMenuFriends({pending});
    lab().sendMarker();
    EXPECT_EQ(status(), QStringLiteral("Add or preview a friend before staging sender-side gift copy."));
}

// A courier's catalog with a hat, a hood that empties the hat's slot, and a scarf of one colour.
CompanionAccessoryCatalog wardrobeCatalog()
{
    CompanionAccessoryCatalog catalog;
    catalog.slots_ = {{QStringLiteral("head"), QStringLiteral("Head")},
                      {QStringLiteral("neck"), QStringLiteral("Neck")},
                      {QStringLiteral("back"), QStringLiteral("Back")}};
    const auto variation = [](const char* id, const char* skin) {
        CompanionAccessoryColorVariationManifest v;
        v.id = QString::fromLatin1(id);
        v.displayName = QString::fromLatin1(id).toUpper();
        v.skinReference = QString::fromLatin1(skin);
        return v;
    };
    CompanionAccessoryManifest hat{
        .id = QStringLiteral("hat"), .displayName = QStringLiteral("Hat"), .slot = QStringLiteral("head")};
    hat.colorVariations = {variation("red", "hat/red"), variation("blue", "hat/blue")};
    hat.disabledSlots = {QStringLiteral("ear_l")};
    CompanionAccessoryManifest hood{
        .id = QStringLiteral("hood"), .displayName = QStringLiteral("Hood"), .slot = QStringLiteral("back")};
    hood.disabledWearableType = {QStringLiteral("head")};
    hood.colorVariations = {variation("grey", "hood/grey")};
    CompanionAccessoryManifest scarf{.id = QStringLiteral("scarf"),
                                     .displayName = QStringLiteral("Scarf"),
                                     .slot = QStringLiteral("neck")};
    scarf.colorVariations = {variation("green", "scarf/green")};
    catalog.accessories = {hat, hood, scarf};
    return catalog;
}

TEST_F(FriendGiftPreviews, TheWardrobeFollowsTheCatalogsConflictsAndDressesOnlyItsCourier)
{
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    EXPECT_FALSE(lab().hasWardrobe()) << "no catalog: \"No wardrobe for this courier\"";
    scene.setAccessoryCatalogsByPackID({{QStringLiteral("pebble"), wardrobeCatalog()}});
    ASSERT_EQ(wardrobe().devGiftPreviewSelectedCompanionID(), QStringLiteral("pebble"));
    EXPECT_TRUE(lab().hasWardrobe());

    wardrobe().setDevGiftPreviewAccessory(QStringLiteral("hat"), QStringLiteral("head"));
    EXPECT_EQ(wardrobe().variationIDByAccessory().at(QStringLiteral("hat")), QStringLiteral("red"));
    wardrobe().setDevGiftPreviewVariation(QStringLiteral("blue"), QStringLiteral("hat"));
    wardrobe().setDevGiftPreviewVariation(QStringLiteral("gold"), QStringLiteral("hat"));
    wardrobe().setDevGiftPreviewAccessory(QStringLiteral("scarf"), QStringLiteral("neck"));
    wardrobe().setDevGiftPreviewAccessory(QStringLiteral("scarf"), QStringLiteral("head"));
    EXPECT_EQ(wardrobe().devGiftPreviewAccessorySkinReferences(),
              QStringList({QStringLiteral("hat/blue"), QStringLiteral("scarf/green")}))
        << "slot order, the chosen colour, an accessory of another slot refused";
    EXPECT_EQ(wardrobe().devGiftPreviewSuppressedSpineSlotNames(), QSet<QString>{QStringLiteral("ear_l")});
    const QVariantList rows = lab().wardrobeSlots();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toMap()[QStringLiteral("variations")].toStringList().size(), 2)
        << "two colours: a picker";
    EXPECT_TRUE(rows[1].toMap()[QStringLiteral("variations")].toStringList().isEmpty()) << "one colour: none";

    wardrobe().setDevGiftPreviewAccessory(QStringLiteral("hood"), QStringLiteral("back"));
    EXPECT_FALSE(wardrobe().accessoryIDBySlot().contains(QStringLiteral("head")))
        << "the hood empties the head";
    EXPECT_FALSE(wardrobe().variationIDByAccessory().contains(QStringLiteral("hat")));
    wardrobe().setDevGiftPreviewAccessory(QStringLiteral("hat"), QStringLiteral("head"));
    EXPECT_FALSE(wardrobe().accessoryIDBySlot().contains(QStringLiteral("back")))
        << "a hat on takes off the hood that empties its slot";
    EXPECT_EQ(wardrobe().variationIDByAccessory().at(QStringLiteral("hat")), QStringLiteral("red"));
    wardrobe().setDevGiftPreviewAccessory(std::nullopt, QStringLiteral("head"));
    EXPECT_FALSE(wardrobe().variationIDByAccessory().contains(QStringLiteral("hat")))
        << "clearing a slot forgets its colour";

    wardrobe().setDevGiftPreviewAccessory(QStringLiteral("hat"), QStringLiteral("head"));
    lab().preview(QStringLiteral("queue"));
    EXPECT_EQ(preview().devFriendGiftDeliveryPreview()->accessorySkinReferences,
              QStringList({QStringLiteral("hat/red"), QStringLiteral("scarf/green")}));

    wardrobe().setDevGiftPreviewCompanion(QStringLiteral("missing"));
    EXPECT_FALSE(wardrobe().accessoryIDBySlot().empty()) << "a courier nobody installed changes nothing";
    lab().chooseCourier(1);
    EXPECT_EQ(wardrobe().devGiftPreviewSelectedCompanionID(), QStringLiteral("zuva"));
    EXPECT_TRUE(wardrobe().accessoryIDBySlot().empty()) << "another courier starts bare";
    lab().preview(QStringLiteral("notification"));
    EXPECT_EQ(preview().devFriendGiftDeliveryPreview()->gift.senderCompanionID, QStringLiteral("zuva"));
}

} // namespace
} // namespace plumora::testing
