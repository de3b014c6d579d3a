#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/StandInOverlayFeature.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

namespace plumora {
namespace {

using testing::StandInOverlayFeature;

OverlayLayerRegistration stageLayerNumbered(const char* name, const char* listNumber)
{
    return {.place = OverlayLayerPlace::stage,
            .name = QString::fromUtf8(name),
            .listNumber = QString::fromUtf8(listNumber)};
}

std::vector<QString> namesOf(const std::vector<OverlayLayerRegistry::Row>& rows)
{
    std::vector<QString> names;
    for (const auto& row : rows)
        names.push_back(row.layer.name);
    return names;
}

TEST(OverlayLayerRegistry, ListsEachPlacesRowsByListNumberAndEqualNumbersInTheOrderAdded)
{
    OverlayLayerRegistry registry;
    StandInOverlayFeature feature;
    const auto add = [&](OverlayLayerRegistration layer) {
        registry.add(std::move(layer), feature, &StandInOverlayFeature::presentChanged,
                     &StandInOverlayFeature::present);
    };
    add(stageLayerNumbered("ten", "10"));
    add(stageLayerNumbered("twelveFirst", "12"));
    add(stageLayerNumbered("fourB", "4b"));
    add(stageLayerNumbered("nine", "9"));
    add(stageLayerNumbered("twelveSecond", "12"));
    add(stageLayerNumbered("fourA", "4a"));
    OverlayLayerRegistration rootRow = stageLayerNumbered("nine", "9");
    rootRow.place = OverlayLayerPlace::root;
    add(rootRow);

    EXPECT_EQ(namesOf(registry.rows(OverlayLayerPlace::stage)),
              (std::vector<QString>{"fourA", "fourB", "nine", "ten", "twelveFirst", "twelveSecond"}));
    EXPECT_EQ(namesOf(registry.rows(OverlayLayerPlace::root)), std::vector<QString>{"nine"});
}

TEST(OverlayLayerRegistry, ALayerIsPresentWhileItsFeatureSaysSoAndTellsOnlyRealChanges)
{
    OverlayLayerRegistry registry;
    StandInOverlayFeature feature;
    feature.setPresent(true);
    registry.add(stageLayerNumbered("lights", "10"), feature, &StandInOverlayFeature::presentChanged,
                 &StandInOverlayFeature::present);
    ASSERT_TRUE(registry.rows(OverlayLayerPlace::stage).front().present);

    QSignalSpy changed(&registry, &OverlayLayerRegistry::presenceChanged);
    feature.setPresent(false);
    feature.setPresent(false);
    EXPECT_FALSE(registry.rows(OverlayLayerPlace::stage).front().present);
    EXPECT_EQ(changed.count(), 1);
}

TEST(OverlayLayerRegistry, ALayerAddedWithARuleReadsItAgainOnEachSignalOfItsSender)
{
    OverlayLayerRegistry registry;
    StandInOverlayFeature settings;
    bool flagOn = true;
    registry.addWhile(stageLayerNumbered("reveal", "9"), settings, &StandInOverlayFeature::presentChanged,
                      [&flagOn] { return flagOn; });
    ASSERT_TRUE(registry.rows(OverlayLayerPlace::stage).front().present);

    flagOn = false;
    EXPECT_TRUE(registry.rows(OverlayLayerPlace::stage).front().present) << "read before its sender told";
    settings.setPresent(true);
    EXPECT_FALSE(registry.rows(OverlayLayerPlace::stage).front().present);
}

TEST(OverlayLayerRegistry, ALayerAddedForGoodIsPresentFromTheStart)
{
    OverlayLayerRegistry registry;
    QSignalSpy added(&registry, &OverlayLayerRegistry::rowsChanged);
    registry.addAlways(stageLayerNumbered("gagControls", "9"));
    ASSERT_EQ(registry.rows(OverlayLayerPlace::stage).size(), 1U);
    EXPECT_TRUE(registry.rows(OverlayLayerPlace::stage).front().present);
    EXPECT_EQ(added.count(), 1);
}

struct HeadCardRow
{
    const char* name;
    const char* listNumber;
    int priority;
    bool givesWayToHeadLine;
    bool present;
};

struct HeadCardChoiceCase
{
    const char* name;
    std::vector<HeadCardRow> cards;
    bool headLineShown;
    std::optional<QString> expected;
};

class HeadCardChoice : public ::testing::TestWithParam<HeadCardChoiceCase>
{
};

TEST_P(HeadCardChoice, ShowsThePresentCardOfTheHighestPriority)
{
    OverlayLayerRegistry registry;
    std::deque<StandInOverlayFeature> features;
    for (const HeadCardRow& card : GetParam().cards) {
        OverlayLayerRegistration layer = stageLayerNumbered(card.name, card.listNumber);
        layer.headCard =
            OverlayHeadCard{.priority = card.priority, .givesWayToHeadLine = card.givesWayToHeadLine};
        StandInOverlayFeature& feature = features.emplace_back();
        feature.setPresent(card.present);
        registry.add(std::move(layer), feature, &StandInOverlayFeature::presentChanged,
                     &StandInOverlayFeature::present);
    }
    // A layer that is no card never shows as one, whatever its presence.
    StandInOverlayFeature plainLayer;
    plainLayer.setPresent(true);
    registry.add(stageLayerNumbered("plain", "1"), plainLayer, &StandInOverlayFeature::presentChanged,
                 &StandInOverlayFeature::present);

    EXPECT_EQ(registry.shownHeadCard(GetParam().headLineShown), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadCardChoice,
    ::testing::Values(HeadCardChoiceCase{"noCardRegistered", {}, false, std::nullopt},
                      HeadCardChoiceCase{"noCardPresent",
                                         {{"note", "12", 4, false, false}, {"water", "12", 2, true, false}},
                                         false,
                                         std::nullopt},
                      HeadCardChoiceCase{"theHigherPriorityWinsWhereverItIsListed",
                                         {{"stretch", "12", 1, true, true},
                                          {"offer", "13", 3, true, true},
                                          {"water", "12", 2, true, true}},
                                         false,
                                         QStringLiteral("offer")},
                      HeadCardChoiceCase{"anAbsentCardLeavesItsTurnToTheNext",
                                         {{"offer", "12", 3, true, false}, {"water", "12", 2, true, true}},
                                         false,
                                         QStringLiteral("water")},
                      HeadCardChoiceCase{"ofEqualPrioritiesTheFirstInListOrderWins",
                                         {{"later", "12b", 2, true, true},
                                          {"addedLater", "12a", 2, true, true},
                                          {"earlier", "12a", 2, true, true}},
                                         false,
                                         QStringLiteral("addedLater")},
                      HeadCardChoiceCase{"aCardThatGivesWayWaitsForTheHeadLineToGo",
                                         {{"water", "12", 2, true, true}},
                                         true,
                                         std::nullopt},
                      HeadCardChoiceCase{"aCardThatDoesNotShowsBesideTheHeadLine",
                                         {{"note", "12", 4, false, true}, {"water", "12", 2, true, true}},
                                         true,
                                         QStringLiteral("note")},
                      HeadCardChoiceCase{"aWaitingCardLeavesTheHeadLinesTimeToALowerOneThatStays",
                                         {{"offer", "12", 3, true, true}, {"sticky", "12", 1, false, true}},
                                         true,
                                         QStringLiteral("sticky")}),
    [](const auto& info) { return std::string(info.param.name); });

struct DrawingOrderCase
{
    const char* name;
    std::vector<OverlayLayerOrder::Entry> entries;
    std::vector<QString> expected;
};

class LayerDrawingOrder : public ::testing::TestWithParam<DrawingOrderCase>
{
};

TEST_P(LayerDrawingOrder, StacksTheMountedByZIndexThenListNumber)
{
    EXPECT_EQ(OverlayLayerOrder::mountedInDrawingOrder(GetParam().entries), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerDrawingOrder,
    ::testing::Values(DrawingOrderCase{"equalZIndexesDrawInListOrderWhateverOrderTheyCameIn",
                                       {{"ten", "10", 9, true},
                                        {"seven", "7", 9, true},
                                        {"elevenA", "11", 9, true},
                                        {"elevenB", "11", 9, true}},
                                       {"seven", "ten", "elevenA", "elevenB"}},
                      DrawingOrderCase{"aLowerZIndexDrawsBelowAnEarlierNumber",
                                       {{"one", "1", 5, true}, {"twenty", "20", 2, true}},
                                       {"twenty", "one"}},
                      DrawingOrderCase{"unmountedLayersAreLeftOut",
                                       {{"one", "1", 0, false}, {"two", "2", 0, true}},
                                       {"two"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
