#include "PlumoraApp/UserState/UserStateFakes.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class Engagement : public ::testing::Test
{
protected:
    Engagement() { setQuests(PlumoraFeatureAvailability::enabled); }

    void setQuests(PlumoraFeatureAvailability availability)
    {
        flags.quests = availability;
        model.setFeatureFlags(flags);
    }

    VirtualClock clock{QDateTime(QDate(2026, 5, 3), QTime(12, 0), Qt::UTC)};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    UserStateModel model{clock, *defaults, kAda};
    PlumoraFeatureFlags flags;
};

TEST_F(Engagement, TheLedgerReadsAsStoredOnlyWhileQuestsAreEnabled)
{
    const Json stored{{"day", "2026-05-01"}};
    model.setMissionLedgerStateByUserKey({{kAda, stored}});
    EXPECT_EQ(model.missionLedgerState(), stored);
    for (const auto availability :
         {PlumoraFeatureAvailability::visibleDisabled, PlumoraFeatureAvailability::off}) {
        setQuests(availability);
        EXPECT_EQ(model.missionLedgerState(), Json::object());
    }
    EXPECT_EQ(model.missionLedgerStateByUserKey().at(kAda), stored);
}

TEST_F(Engagement, AGuestReadsTheEmptyLedgerAndDefaultFood)
{
    model.setStateUserKey(std::nullopt);
    EXPECT_EQ(model.missionLedgerState(), Json::object());
    EXPECT_EQ(model.inventoryFoodQuantity(PlumoraInventoryFood::carrot), 12);
}

TEST_F(Engagement, AStoredZeroFoodCountIsZeroAndAMissingOneItsDefault)
{
    PlumoraInventoryLedgerState ledger;
    ledger.foodCounts = {{PlumoraInventoryFood::carrot, 0}};
    model.setInventoryLedgerStateByUserKey({{kAda, ledger}});
    EXPECT_EQ(model.inventoryFoodQuantity(PlumoraInventoryFood::carrot), 0);
    EXPECT_EQ(model.inventoryFoodQuantity(PlumoraInventoryFood::fish), 8);
}

} // namespace
} // namespace plumora::testing
