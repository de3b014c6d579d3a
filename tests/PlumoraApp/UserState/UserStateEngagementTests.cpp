#include "PlumoraApp/UserState/UserStateFakes.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Json.h"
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
    UserStateModel model{{.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda}};
    PlumoraFeatureFlags flags;
};

TEST_F(Engagement, TheLedgerReadsAsStoredOnlyWhileQuestsAreEnabled)
{
    PlumoraMissionLedgerState stored;
    stored.tutorialSeedVersion = 18;
    model.setMissionLedgerStateByUserKey({{kAda, stored}});
    EXPECT_EQ(model.missionLedgerState(), stored);
    for (const auto availability :
         {PlumoraFeatureAvailability::visibleDisabled, PlumoraFeatureAvailability::off}) {
        setQuests(availability);
        EXPECT_EQ(model.missionLedgerState(), PlumoraMissionLedgerState::empty());
        EXPECT_EQ(model.resolvedMissionLedgerState(clock.now(), kUtc), PlumoraMissionLedgerState::empty());
    }
    EXPECT_EQ(model.missionLedgerStateByUserKey().at(kAda), stored) << "nothing was rolled over";
}

TEST_F(Engagement, ResolvingRollsTheLedgerOverStoresAndStampsIt)
{
    const PlumoraMissionLedgerState ledger = model.resolvedMissionLedgerState(clock.now(), kUtc);
    ASSERT_TRUE(ledger.dailyMissionSet);
    EXPECT_EQ(ledger.dailyMissionSet->tutorialDay, 1);
    EXPECT_EQ(model.missionLedgerStateByUserKey().at(kAda), ledger);
    EXPECT_EQ(model.accountV1StateModifiedAt(kAda), clock.now());
    EXPECT_TRUE(defaults->json(UserStateKeys::missionLedgerState)->contains(kAda.toStdString()));

    // Later the same day only the resolution time moves, and the stamp with it.
    clock.advance(std::chrono::hours(2));
    const PlumoraMissionLedgerState later = model.resolvedMissionLedgerState(clock.now(), kUtc);
    EXPECT_EQ(later.dailyMissionSet, ledger.dailyMissionSet);
    EXPECT_EQ(later.lastResolvedAt, ReferenceDate(clock.now()));
}

TEST_F(Engagement, AGuestReadsTheEmptyLedgerAndDefaultFood)
{
    model.setStateUserKey(std::nullopt);
    EXPECT_EQ(model.resolvedMissionLedgerState(clock.now(), kUtc), PlumoraMissionLedgerState::empty());
    EXPECT_FALSE(defaults->contains(UserStateKeys::missionLedgerState));
    EXPECT_EQ(model.missionLedgerState(), PlumoraMissionLedgerState::empty());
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
