#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "SettingsTestParts.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace plumora::testing {
namespace {

class RecordingEngagementCredits final : public CompanionEngagementCredits
{
public:
    struct Care
    {
        PlumoraCareAction action;
        int units;
        QString companionID;
    };
    void applyCareAction(PlumoraCareAction action, int units, const QString& companionID,
                         const QDateTime&) override
    {
        care.push_back({action, units, companionID});
    }
    void recordFoodFedMissionEvent(PlumoraInventoryFood food, const QDateTime&) override
    {
        fed.push_back(food);
    }
    void recordVoiceConversationMissionEvent(qint64, const QDateTime&) override {}

    std::vector<Care> care;
    std::vector<PlumoraInventoryFood> fed;
};

class CountingQuestKnock final : public CompanionQuestKnockNotes
{
public:
    void noteInteraction() override { ++interactions; }
    int interactions = 0;
};

class NamedCompanion final : public InventoryFeedingCompanion
{
public:
    QString companionName() const override { return QStringLiteral("Mochi"); }
};

class Feeding : public ::testing::Test
{
protected:
    Feeding()
    {
        PlumoraFeatureFlags flags;
        flags.food = PlumoraFeatureAvailability::enabled;
        parts.settings.setFeatureFlags(flags);
        userState.setSelectedPackID(QStringLiteral("mochi"));
        feeding.setPorts(
            {.gate = &parts.gate, .credits = &credits, .questKnock = &questKnock, .companion = &companion});
    }

    qint64 stock(PlumoraInventoryFood food) const { return userState.inventoryFoodQuantity(food); }
    QString status() const { return parts.status.statusMessage(); }

    SettingsTestParts parts;
    UserStateModel userState{parts.clock, *parts.defaults, QStringLiteral("user-1")};
    RecordingEngagementCredits credits;
    CountingQuestKnock questKnock;
    NamedCompanion companion;
    InventoryFeeding feeding{{parts.clock, parts.settings, parts.status, userState}};
};

TEST_F(Feeding, AFeedingTakesOneFromTheStockRaisesCareAndCountsForMissions)
{
    feeding.feedInventoryFood(PlumoraInventoryFood::fish);

    EXPECT_EQ(stock(PlumoraInventoryFood::fish), 7);
    EXPECT_EQ(status(), QStringLiteral("Mochi enjoyed the fish"));
    EXPECT_EQ(questKnock.interactions, 1);
    ASSERT_EQ(credits.care.size(), 1u);
    EXPECT_EQ(credits.care[0].action, PlumoraCareAction::feedFullMeal);
    EXPECT_EQ(credits.care[0].units, 1);
    EXPECT_EQ(credits.care[0].companionID, QStringLiteral("mochi"));
    EXPECT_EQ(credits.fed, std::vector{PlumoraInventoryFood::fish});
    // The stock is the account's, stamped for the synchronisation and written at once.
    EXPECT_TRUE(userState.accountV1StateModifiedAt(QStringLiteral("user-1")).has_value());
    EXPECT_TRUE(parts.defaults->json(UserStateKeys::inventoryLedgerState).has_value());
}

TEST_F(Feeding, EachFoodIsASnackALightMealOrAFullMeal)
{
    struct Row
    {
        PlumoraInventoryFood food;
        PlumoraCareAction action;
        const char* name;
    };
    const Row rows[] = {
        {PlumoraInventoryFood::cookie, PlumoraCareAction::feedSnack, "Cookie"},
        {PlumoraInventoryFood::starCandy, PlumoraCareAction::feedSnack, "Star Candy"},
        {PlumoraInventoryFood::apple, PlumoraCareAction::feedLightMeal, "Apple"},
        {PlumoraInventoryFood::carrot, PlumoraCareAction::feedLightMeal, "Carrot"},
        {PlumoraInventoryFood::fish, PlumoraCareAction::feedFullMeal, "Fish"},
        {PlumoraInventoryFood::cake, PlumoraCareAction::feedFullMeal, "Cake"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(InventoryFeeding::careAction(row.food), row.action) << row.name;
        EXPECT_EQ(InventoryFeeding::displayName(row.food), QString::fromUtf8(row.name));
    }
}

TEST_F(Feeding, TheLastCakeGoesAndTheNextOneIsRefusedWithTheStockLeftAlone)
{
    feeding.feedInventoryFood(PlumoraInventoryFood::cake);
    EXPECT_EQ(stock(PlumoraInventoryFood::cake), 0);

    feeding.feedInventoryFood(PlumoraInventoryFood::cake);
    EXPECT_EQ(status(), QStringLiteral("No cake left right now"));
    EXPECT_EQ(stock(PlumoraInventoryFood::cake), 0);
    EXPECT_EQ(credits.care.size(), 1u) << "only the first feeding counted";

    // Star candy reads as two lower-case words.
    userState.updateInventoryLedgerState(
        [](PlumoraInventoryLedgerState& ledger) { ledger.foodCounts[PlumoraInventoryFood::starCandy] = 0; });
    feeding.feedInventoryFood(PlumoraInventoryFood::starCandy);
    EXPECT_EQ(status(), QStringLiteral("No star candy left right now"));
}

TEST_F(Feeding, AStoredLedgerWithoutTheFoodFeedsFromTheDefaultCount)
{
    userState.updateInventoryLedgerState(
        [](PlumoraInventoryLedgerState& ledger) { ledger.foodCounts.erase(PlumoraInventoryFood::carrot); });
    feeding.feedInventoryFood(PlumoraInventoryFood::carrot);
    EXPECT_EQ(
        userState.inventoryLedgerState(QStringLiteral("user-1")).foodCounts.at(PlumoraInventoryFood::carrot),
        11);
}

TEST_F(Feeding, FoodNotAvailableYetOnlySaysSo)
{
    PlumoraFeatureFlags flags;
    flags.food = PlumoraFeatureAvailability::visibleDisabled;
    parts.settings.setFeatureFlags(flags);

    feeding.feedInventoryFood(PlumoraInventoryFood::apple);
    EXPECT_EQ(status(), QStringLiteral("Food is coming soon"));
    EXPECT_EQ(questKnock.interactions, 0);
    EXPECT_EQ(stock(PlumoraInventoryFood::apple), 5);
    EXPECT_TRUE(credits.care.empty());
}

TEST_F(Feeding, WithoutAnAccountTheSignInSheetAsksToCreateOne)
{
    parts.gate.unlocked = false;
    feeding.feedInventoryFood(PlumoraInventoryFood::apple);

    EXPECT_EQ(parts.gate.sheets, std::vector{QStringLiteral("Create an account to feed Mochi.")});
    EXPECT_EQ(questKnock.interactions, 1) << "the quest knock still hears of it";
    EXPECT_EQ(stock(PlumoraInventoryFood::apple), 5);
    EXPECT_TRUE(credits.care.empty());
}

TEST_F(Feeding, AGuestWithoutAStockOfTheirOwnStillFeedsFromTheDefaults)
{
    UserStateModel guestState{parts.clock, *parts.defaults, std::nullopt};
    InventoryFeeding guestFeeding{{parts.clock, parts.settings, parts.status, guestState}};
    guestFeeding.setPorts({.credits = &credits, .companion = &companion});

    guestFeeding.feedInventoryFood(PlumoraInventoryFood::apple);
    EXPECT_EQ(status(), QStringLiteral("Mochi enjoyed the apple"));
    EXPECT_EQ(guestState.inventoryFoodQuantity(PlumoraInventoryFood::apple), 5) << "nothing written";
    EXPECT_EQ(credits.care.size(), 1u);
}

} // namespace
} // namespace plumora::testing
