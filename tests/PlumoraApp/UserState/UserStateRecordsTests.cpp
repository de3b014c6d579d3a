#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraCore/Models/PlumoraCompanionCareState.h"
#include "PlumoraCore/Models/PlumoraCompanionProgressionState.h"
#include "PlumoraCore/Models/PlumoraInventoryRecords.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

Json parse(const char* text)
{
    return parseJson(std::string_view(text));
}

TEST(InventoryLedgerRecord, WritesEnumKeyedMapsAsFlatNameCountArrays)
{
    const Json json = PlumoraInventoryLedgerState::defaultLedger().toJson();
    EXPECT_EQ(json.at("accessoryParts"), parse(R"(["frogGoggles", 2, "heartGlasses", 1])"));
    EXPECT_EQ(json.at("foodCounts"),
              parse(R"(["apple", 5, "cookie", 3, "fish", 8, "cake", 1, "carrot", 12, "starCandy", 2])"));
    EXPECT_FALSE(json.contains("engagement"));
    EXPECT_EQ(PlumoraInventoryLedgerState::fromJson(json), PlumoraInventoryLedgerState::defaultLedger());
}

TEST(InventoryLedgerRecord, ReadsTheEngagementLedgerAsItsRecord)
{
    const Json json = parse(R"({"accessoryParts": [], "foodCounts": ["carrot", 0],
                               "engagement": {"ember": {"streakCount": 4, "cozyDays": 1, "cozyCap": 2,
                                                        "claimedMilestones": [3]}}})");
    const auto ledger = PlumoraInventoryLedgerState::fromJson(json);
    EXPECT_EQ(ledger.foodCounts, (std::map<PlumoraInventoryFood, qint64>{{PlumoraInventoryFood::carrot, 0}}));
    ASSERT_TRUE(ledger.engagement && ledger.engagement->ember);
    EXPECT_EQ(ledger.engagement->ember->streakCount, 4);
    EXPECT_FALSE(ledger.engagement->grants);
    EXPECT_EQ(ledger.toJson(), json);
}

TEST(InventoryLedgerRecord, AnUnreadableEngagementLedgerFailsTheLedgerNamingTheMember)
{
    const Json json = parse(R"({"accessoryParts": [], "foodCounts": [],
                               "engagement": {"ember": {"streakCount": 4, "cozyDays": 1, "claimedMilestones": []}}})");
    try {
        PlumoraInventoryLedgerState::fromJson(json);
        FAIL() << "a ledger whose ember lacks cozyCap decoded";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), "engagement.ember.cozyCap");
    }
}

TEST(InventoryLedgerRecord, RefusesMalformedCountLists)
{
    for (const char* text : {
             R"({"accessoryParts": ["frogGoggles"], "foodCounts": []})",
             R"({"accessoryParts": ["tophat", 1], "foodCounts": []})",
             R"({"accessoryParts": ["frogGoggles", "two"], "foodCounts": []})",
             R"({"accessoryParts": {"frogGoggles": 2}, "foodCounts": []})",
             R"({"accessoryParts": []})",
         }) {
        EXPECT_THROW(PlumoraInventoryLedgerState::fromJson(parse(text)), JsonDecodeError) << text;
    }
}

TEST(InventoryLedgerRecord, ReadsPairArraysAsMapsWhateverTheirOrder)
{
    struct Row
    {
        const char* name;
        const char* foodCounts;
        std::map<PlumoraInventoryFood, qint64> expected;
    };
    const Row rows[] = {
        {"a repeated food keeps its last count",
         R"(["apple", 5, "apple", 7])",
         {{PlumoraInventoryFood::apple, 7}}},
        {"an empty array is an empty map", "[]", {}},
        {"pairs in any order",
         R"(["carrot", 1, "apple", 2])",
         {{PlumoraInventoryFood::apple, 2}, {PlumoraInventoryFood::carrot, 1}}},
    };
    for (const Row& row : rows) {
        const auto ledger = PlumoraInventoryLedgerState::fromJson(
            parse((std::string(R"({"accessoryParts": [], "foodCounts": )") + row.foodCounts + "}").c_str()));
        EXPECT_EQ(ledger.foodCounts, row.expected) << row.name;
        EXPECT_FALSE(ledger.engagement) << row.name;
    }
    const auto reordered =
        PlumoraInventoryLedgerState::fromJson(parse(R"({"accessoryParts": ["heartGlasses", 1,
        "frogGoggles", 2], "foodCounts": ["starCandy", 2, "carrot", 12, "cake", 1, "fish", 8, "cookie", 3,
        "apple", 5]})"));
    EXPECT_EQ(reordered, PlumoraInventoryLedgerState{}) << "the default ledger, listed backwards";
}

TEST(InventoryLedgerRecord, RefusesAWholeLedgerForOneBadPart)
{
    for (const char* text : {
             R"({"accessoryParts": [], "foodCounts": ["Apple", 1]})",
             R"({"accessoryParts": [], "foodCounts": ["apple", 1, "pie"]})",
             R"({"accessoryParts": [], "foodCounts": ["star candy", 1]})",
             R"({"accessoryParts": [], "foodCounts": [], "engagement": 3})",
             R"({"foodCounts": []})",
         }) {
        EXPECT_THROW(PlumoraInventoryLedgerState::fromJson(parse(text)), JsonDecodeError) << text;
    }
}

TEST(InventoryLedgerRecord, AMissingFoodCountsAsItsDefault)
{
    EXPECT_EQ(PlumoraInventoryFoods::defaultCount(PlumoraInventoryFood::apple), 5);
    EXPECT_EQ(PlumoraInventoryFoods::defaultCount(PlumoraInventoryFood::carrot), 12);
    EXPECT_EQ(PlumoraInventoryFoods::defaultCounts().size(), allCases<PlumoraInventoryFood>.size());
}

TEST(CompanionInventoryRecord, WritesEveryListEvenEmptyAndNeedsEachOfThem)
{
    const Json empty = PlumoraCompanionInventoryState{}.toJson();
    EXPECT_EQ(empty, parse(R"({"equippedAccessoryIDs": [], "selectedAccessoryVariations": {},
                               "firstEquippedAccessoryIDs": []})"));
    for (const char* missing :
         {"equippedAccessoryIDs", "selectedAccessoryVariations", "firstEquippedAccessoryIDs"}) {
        Json json = empty;
        json.erase(missing);
        EXPECT_THROW(PlumoraCompanionInventoryState::fromJson(json), JsonDecodeError) << missing;
    }
    Json unknown = empty;
    unknown["equippedAccessory"] = "tophat";
    EXPECT_THROW(PlumoraCompanionInventoryState::fromJson(unknown), JsonDecodeError);
    Json repeated = empty;
    repeated["equippedAccessoryIDs"] = Json::array({"hat", "hat"});
    EXPECT_EQ(PlumoraCompanionInventoryState::fromJson(repeated).equippedAccessoryIDs,
              (std::set<QString>{"hat"}));
}

TEST(CompanionInventoryRecord, ComparesItsListsAsSetsAndRoundTrips)
{
    const auto state = PlumoraCompanionInventoryState::fromJson(
        parse(R"({"equippedAccessoryIDs": ["b", "a"], "selectedAccessoryVariations": {"a": "red"},
                  "firstEquippedAccessoryIDs": ["a"]})"));
    const auto reordered = PlumoraCompanionInventoryState::fromJson(
        parse(R"({"equippedAccessoryIDs": ["a", "b"], "selectedAccessoryVariations": {"a": "red"},
                  "firstEquippedAccessoryIDs": ["a"], "equippedAccessory": null})"));
    EXPECT_EQ(state, reordered);
    EXPECT_FALSE(state.toJson().contains("equippedAccessory"));
    EXPECT_EQ(PlumoraCompanionInventoryState::fromJson(state.toJson()), state);
    EXPECT_THROW(PlumoraCompanionInventoryState::fromJson(parse(R"({"equippedAccessoryIDs": []})")),
                 JsonDecodeError)
        << "the other lists are required";
}

TEST(CareRecord, StoresItsDecayTickAsSecondsSince2001AndNeedsItsUsage)
{
    PlumoraCompanionCareState care = PlumoraCompanionCareState::v1StartingState();
    EXPECT_EQ(care.care, 70);
    care.lastDecayTickAt = ReferenceDate(QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(record::encode(care),
              parse(R"({"care": 70, "dailyActionUsageByDay": {}, "lastDecayTickAt": 86400})"));
    EXPECT_THROW(record::decode<PlumoraCompanionCareState>(parse(R"({"care": 70})")), JsonDecodeError);
    EXPECT_THROW(record::decode<PlumoraCompanionProgressionState>(
                     parse(R"({"level": 1, "totalXP": 0, "levelXP": 0})")),
                 JsonDecodeError);
}

} // namespace
} // namespace plumora::testing
