// The overlay's layers as the production composition registers them: every feature's row in its
// place of the stage's table, and the layers a feature's state mounts.

#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/ActivationBannerLayerRow.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Selector/CompanionSelectorLayerRow.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Shell/OverlayRootOnTheModel.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QVariantMap>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace plumora::testing {
namespace {

struct LayerRowInOrder
{
    std::string slot;
    double z;
    std::string hits;
    std::string owner;
    bool operator==(const LayerRowInOrder&) const = default;
};

void PrintTo(const LayerRowInOrder& row, std::ostream* out)
{
    *out << row.slot << " z" << row.z << " " << row.hits << " (" << row.owner << ")";
}

std::vector<LayerRowInOrder> rowsOf(const QVariantList& table)
{
    std::vector<LayerRowInOrder> rows;
    for (const QVariant& entry : table) {
        const QVariantMap row = entry.toMap();
        rows.push_back({row.value(QStringLiteral("slot")).toString().toStdString(),
                        row.value(QStringLiteral("z")).toDouble(),
                        row.value(QStringLiteral("hits")).toString().toStdString(),
                        row.value(QStringLiteral("owner")).toString().toStdString()});
    }
    return rows;
}

class OverlayLayersOnTheModel : public AppModelTestEnvironment
{
protected:
    void SetUp() override { model = std::make_unique<AppModel>(environment()); }
    void TearDown() override { model.reset(); }
    DesktopCompanionStageState& stageState() const
    {
        return *model->desktopSubsystemParts().stage->desktopStageState;
    }

    std::unique_ptr<AppModel> model;
};

TEST_F(OverlayLayersOnTheModel, TheStageListsEveryLayerInItsPlaceWhoeverRegisteredIt)
{
    const std::vector<LayerRowInOrder> expected{
        {"clearBackdrop", 0, "off", ""},
        {"onboardingCloudCast", 7, "off", "onboarding"},
        {"onboardingAutumnLeaf", 8, "off", "onboarding"},
        {"narratorSubtitle", 12, "off", "onboarding"},
        {"narratorSkip", 13, "on", "onboarding"},
        {"companion", 0, "on", ""},
        {"emojiCourier", 8, "on", "emoji deliveries"},
        {"windowVacuum", 9, "on", "gag events"},
        {"doomscrollSwarm", 6, "on", "gag events"},
        {"doruEvents", 0, "own", "gag events"},
        {"brainrotPartyLights", 10, "on", "gag events"},
        {"petFloat", 7, "off", ""},
        {"xpGainFloat", 7, "off", ""},
        {"levelUpFloat", 8, "off", ""},
        {"sleepZFloat", 7, "off", ""},
        {"motivationalNoteBubble", 10, "on", "reminders"},
        {"integrationOfferBubble", 9, "on", "integrations"},
        {"waterReminderBubble", 9, "on", "reminders"},
        {"stretchReminderBubble", 9, "on", "reminders"},
        {"browserActivityDot", 8, "on", "browser agent"},
        {"chatNook", 0, "own", "desktop chat"},
        {"cameraCapture", 9, "on", "camera"},
        {"cameraReview", 10, "on", "camera"},
        {"radialControls", 0, "own", "desktop interaction"},
        {"chatControl", 4, "on", "desktop chat"},
        {"voiceTrumpet", 4, "on", "realtime voice"},
        {"voicePill", 9, "on", "realtime voice"},
        {"onboardingCoachmark", 7, "off", "onboarding"},
        {"cameraFlash", 12, "off", "camera"},
    };
    EXPECT_EQ(rowsOf(stageState().layerTable()), expected);
}

TEST_F(OverlayLayersOnTheModel, TheRootListsEveryChildInItsPlaceWhoeverRegisteredIt)
{
    const std::vector<std::pair<LayerRowInOrder, std::string>> expected{
        {{"desktopStage", 0, "own", ""}, "none"},
        {{"doruJobChase", 7, "off", "gag events"}, "opacity"},
        {{"notchDashboard", 8, "own", "desktop stage"}, "none"},
        {{"companionSelector", 16, "own", "companion selector"}, "none"},
        {{"friendEmojiReceiveDelivery", 17, "own", "emoji deliveries"}, "none"},
        {{"devCourierTuning", 17, "own", "gifts"}, "none"},
        {{"friendGiftDelivery", 18, "own", "gifts"}, "none"},
        {{"friendHelpRequest", 19, "own", "friends"}, "none"},
        {{"rewardReveal", 19, "own", "rewards"}, "none"},
        {{"doruArrivalFire", 19, "off", "gag events"}, "opacity"},
        {{"activationBanner", 20, "off", "placement"}, "opacity"},
        {{"snapPlatforms", 998, "off", "desktop locomotion"}, "none"},
        {{"toolConsent", 0, "own", "tools"}, "none"},
    };
    const QVariantList table = model->desktopSubsystemParts().stage->overlayRoot->slotTable();
    const std::vector<LayerRowInOrder> rows = rowsOf(table);
    std::vector<std::pair<LayerRowInOrder, std::string>> actual;
    for (std::size_t i = 0; i < rows.size(); ++i)
        actual.emplace_back(
            rows[i],
            table.at(qsizetype(i)).toMap().value(QStringLiteral("transition")).toString().toStdString());
    EXPECT_EQ(actual, expected);
}

TEST_F(OverlayLayersOnTheModel, ARegisteredLayerNamesTheFileThatDrawsItAndTheModelItIsGiven)
{
    const QVariantList table = stageState().layerTable();
    const auto vacuum = std::find_if(table.begin(), table.end(), [](const QVariant& row) {
        return row.toMap().value(QStringLiteral("slot")) == QStringLiteral("windowVacuum");
    });
    ASSERT_NE(vacuum, table.end());
    EXPECT_EQ(vacuum->toMap().value(QStringLiteral("file")).toString(),
              QStringLiteral("qrc:/qt/qml/Plumora/Gags/WindowVacuumLayer.qml"));
    EXPECT_NE(vacuum->toMap().value(QStringLiteral("model")).value<QObject*>(), nullptr);
}

TEST_F(OverlayLayersOnTheModel, TheCardsOverTheHeadRankTheNoteFirstAndOnlyTheNoteShowsBesideAHeadLine)
{
    std::vector<OverlayLayerRegistry::Row> cards = stageState().layers().rows(OverlayLayerPlace::stage);
    std::erase_if(cards, [](const OverlayLayerRegistry::Row& row) { return !row.layer.headCard; });
    std::stable_sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) {
        return a.layer.headCard->priority > b.layer.headCard->priority;
    });
    std::vector<std::pair<QString, bool>> ranked;
    for (const OverlayLayerRegistry::Row& row : cards)
        ranked.emplace_back(row.layer.name, row.layer.headCard->givesWayToHeadLine);
    EXPECT_EQ(ranked,
              (std::vector<std::pair<QString, bool>>{{QStringLiteral("motivationalNoteBubble"), false},
                                                     {QStringLiteral("integrationOfferBubble"), true},
                                                     {QStringLiteral("waterReminderBubble"), true},
                                                     {QStringLiteral("stretchReminderBubble"), true}}));
    for (std::size_t i = 1; i < cards.size(); ++i)
        EXPECT_GT(cards[i - 1].layer.headCard->priority, cards[i].layer.headCard->priority)
            << "no two cards tie: " << cards[i].layer.name.toStdString();
}

TEST_F(OverlayLayersOnTheModel, AtRestOnlyTheStagesOwnLayersAreMounted)
{
    EXPECT_EQ(stageState().mountedLayers(),
              (QStringList{QStringLiteral("clearBackdrop"), QStringLiteral("companion"),
                           QStringLiteral("doruEvents"), QStringLiteral("chatNook"),
                           QStringLiteral("radialControls"), QStringLiteral("petFloat"),
                           QStringLiteral("xpGainFloat"), QStringLiteral("levelUpFloat")}));
}

// The chat's layers are registered rows and stack among the stage's own as any: its open control
// above the figure and the radial controls and below the floats, its nook under the radial
// controls; a raised companion draws above both.
TEST_F(OverlayLayersOnTheModel, TheOpenChatsLayersStackBetweenTheStagesOwn)
{
    struct Case
    {
        const char* name;
        bool companionRaised;
        QStringList mounted;
    };
    const Case cases[] = {
        {"theOpenChat",
         false,
         {"clearBackdrop", "companion", "doruEvents", "chatNook", "radialControls", "chatControl", "petFloat",
          "xpGainFloat", "levelUpFloat"}},
        {"theOpenChatUnderARaisedCompanion",
         true,
         {"clearBackdrop", "doruEvents", "chatNook", "radialControls", "chatControl", "petFloat",
          "xpGainFloat", "companion", "levelUpFloat"}},
    };
    model->companionParts().desktopChat->setDesktopChatExpanded(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopStageFacts facts = stageState().facts();
        facts.companionRaised = c.companionRaised;
        stageState().setFacts(facts);
        EXPECT_EQ(stageState().mountedLayers(), c.mounted);
    }
}

// The banner and the island can change in one update: the banner, drawn above, leads with its
// spring.
TEST_F(OverlayLayersOnTheModel, TheBannerFadesUnderItsOwnSpringOverTheIslands)
{
    const std::vector<OverlayLayerRegistry::Row> rows = stageState().layers().rows(OverlayLayerPlace::root);
    const auto rowNamed = [&](const QString& name) {
        return std::find_if(rows.begin(), rows.end(),
                            [&](const auto& row) { return row.layer.name == name; });
    };
    const auto banner = rowNamed(QStringLiteral("activationBanner"));
    const auto island = rowNamed(QStringLiteral("companionSelector"));
    ASSERT_NE(banner, rows.end());
    ASSERT_NE(island, rows.end());
    EXPECT_EQ(banner->layer.changeSpring, ActivationBannerLayerRow::spring);
    EXPECT_EQ(island->layer.changeSpring, CompanionSelectorLayerRow::spring);
    EXPECT_GT(banner->layer.zIndex, island->layer.zIndex);
}

// Each feature's child of the root loads from its own file, with its model, only once its feature
// mounts it, and the render clock follows the ones drawn at the render time.
TEST_F(OverlayLayersOnTheModel, TheFeaturesChildrenLoadFromTheirFilesOnlyOnceMounted)
{
    QmlViewHelper view;
    ASSERT_TRUE(loadOverlayRootOnTheModel(view, *model, {800, 600}, OverlayRootRows::fromTheModel));
    OverlayRootState& root = *model->desktopSubsystemParts().stage->overlayRoot;
    for (const char* name : {"activationBanner", "notchDashboard", "snapPlatformLines"})
        EXPECT_EQ(view.findItem(QString::fromLatin1(name)), nullptr) << name << " loads at launch";

    model->desktopSubsystemParts().placement->placement->presentCompanionActivationBanner(
        QStringLiteral("Hi!"));
    ASSERT_TRUE(view.waitFor([&] { return view.findItem(QStringLiteral("activationBanner")) != nullptr; }));
    EXPECT_EQ(view.property("activationBanner", "message").toString(), QStringLiteral("Hi!"));
    EXPECT_TRUE(root.renderTimeChildMounted());

    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    stage.setDesktopIsDragging(true);
    ASSERT_TRUE(view.waitFor([&] { return view.findItem(QStringLiteral("snapPlatformLines")) != nullptr; }));
    stage.setDesktopIsDragging(false);
    EXPECT_NE(view.findItem(QStringLiteral("snapPlatformLines")), nullptr) << "kept after the first drag";

    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    // No overlay window has joined the model: the root is told it is on screen.
    root.setOverlayShouldBeVisible(true);
    ASSERT_TRUE(root.mountedSlots().contains(QStringLiteral("notchDashboard")));
    ASSERT_TRUE(view.waitFor([&] { return view.findItem(QStringLiteral("notchDashboard")) != nullptr; }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

} // namespace
} // namespace plumora::testing
