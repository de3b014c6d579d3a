#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Settings/InventoryFeedingCompanionRelay.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Json.h"
#include "SettingsTestParts.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace plumora::testing {
namespace {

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
    }

    qint64 stock(PlumoraInventoryFood food) const { return userState.inventoryFoodQuantity(food); }
    QString status() const { return parts.status.statusMessage(); }

    SettingsTestParts parts;
    UserStateModel userState{
        {.clock = parts.clock, .defaults = *parts.defaults, .initialStateUserKey = QStringLiteral("user-1")}};
    NamedCompanion companion;
    InventoryFeeding feeding{{parts.settings, parts.status, userState, parts.gate, companion}};
};

TEST_F(Feeding, AFeedingTakesOneFromTheStock)
{
    feeding.feedInventoryFood(PlumoraInventoryFood::fish);

    EXPECT_EQ(stock(PlumoraInventoryFood::fish), 7);
    EXPECT_EQ(status(), QStringLiteral("Mochi enjoyed the fish"));
    // The stock is the account's, stamped for the synchronisation and written at once.
    EXPECT_TRUE(userState.accountV1StateModifiedAt(QStringLiteral("user-1")).has_value());
    EXPECT_TRUE(parts.defaults->json(UserStateKeys::inventoryLedgerState).has_value());
}

TEST_F(Feeding, EachFoodHasItsDisplayName)
{
    struct Row
    {
        PlumoraInventoryFood food;
        const char* name;
    };
    const Row rows[] = {
        {PlumoraInventoryFood::cookie, "Cookie"}, {PlumoraInventoryFood::starCandy, "Star Candy"},
        {PlumoraInventoryFood::apple, "Apple"},   {PlumoraInventoryFood::carrot, "Carrot"},
        {PlumoraInventoryFood::fish, "Fish"},     {PlumoraInventoryFood::cake, "Cake"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(InventoryFeeding::displayName(row.food), QString::fromUtf8(row.name));
}

TEST_F(Feeding, TheLastCakeGoesAndTheNextOneIsRefusedWithTheStockLeftAlone)
{
    feeding.feedInventoryFood(PlumoraInventoryFood::cake);
    EXPECT_EQ(stock(PlumoraInventoryFood::cake), 0);

    feeding.feedInventoryFood(PlumoraInventoryFood::cake);
    EXPECT_EQ(status(), QStringLiteral("No cake left right now"));
    EXPECT_EQ(stock(PlumoraInventoryFood::cake), 0);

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
    EXPECT_EQ(stock(PlumoraInventoryFood::apple), 5);
}

TEST_F(Feeding, WithoutAnAccountTheSignInSheetAsksToCreateOne)
{
    parts.gate.unlocked = false;
    feeding.feedInventoryFood(PlumoraInventoryFood::apple);

    EXPECT_EQ(parts.gate.sheets, std::vector{QStringLiteral("Create an account to feed Mochi.")});
    EXPECT_EQ(stock(PlumoraInventoryFood::apple), 5);
}

TEST_F(Feeding, AGuestWithoutAStockOfTheirOwnStillFeedsFromTheDefaults)
{
    UserStateModel guestState{
        {.clock = parts.clock, .defaults = *parts.defaults, .initialStateUserKey = std::nullopt}};
    InventoryFeeding guestFeeding{{parts.settings, parts.status, guestState, parts.gate, companion}};

    guestFeeding.feedInventoryFood(PlumoraInventoryFood::apple);
    EXPECT_EQ(status(), QStringLiteral("Mochi enjoyed the apple"));
    EXPECT_EQ(guestState.inventoryFoodQuantity(PlumoraInventoryFood::apple), 5) << "nothing written";
}

TEST_F(Feeding, TheStatusLineNamesTheCompanionOnlyWhileItIsJoined)
{
    InventoryFeedingCompanionRelay relay;
    InventoryFeeding relayed{{parts.settings, parts.status, userState, parts.gate, relay}};

    relayed.feedInventoryFood(PlumoraInventoryFood::apple);
    EXPECT_EQ(status(), QStringLiteral(" enjoyed the apple"));
    {
        const InventoryFeedingCompanionRelay::Joined joined(relay, companion);
        relayed.feedInventoryFood(PlumoraInventoryFood::apple);
        EXPECT_EQ(status(), QStringLiteral("Mochi enjoyed the apple"));
    }
    relayed.feedInventoryFood(PlumoraInventoryFood::carrot);
    EXPECT_EQ(status(), QStringLiteral(" enjoyed the carrot"));
}

} // namespace
} // namespace plumora::testing
