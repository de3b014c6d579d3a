// The overlay's layers as the production composition registers them: every feature's row in its
// place of the stage's table, and the layers a feature's state mounts.

#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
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
        {{"notchDashboard", 8, "own", ""}, "none"},
        {{"companionSelector", 16, "own", "companion selector"}, "none"},
        {{"friendEmojiReceiveDelivery", 17, "own", "emoji deliveries"}, "none"},
        {{"devCourierTuning", 17, "own", "gifts"}, "none"},
        {{"friendGiftDelivery", 18, "own", "gifts"}, "none"},
        {{"friendHelpRequest", 19, "own", "friends"}, "none"},
        {{"rewardReveal", 19, "own", "rewards"}, "none"},
        {{"doruArrivalFire", 19, "off", "gag events"}, "opacity"},
        {{"activationBanner", 20, "off", ""}, "opacity"},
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

} // namespace
} // namespace plumora::testing
