#include "PlumoraApp/Rewards/RewardsKeys.h"
#include "PlumoraAppSupport/Json.h"
#include "RewardsTestWorld.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using WarmLine = PlumoraEmberState::WarmLine;

class Ember : public VirtualClockTest
{
protected:
    Ember() { world.enable(&PlumoraFeatureFlags::emberStreak); }

    void claimOn(int day) { world.ember->noteDailyMissionClaimed(localNoon(day)); }
    std::vector<QString> grantKeys() const
    {
        std::vector<QString> keys;
        for (const auto& grant : world.grants->activeGrantLedgerState().grants)
            keys.push_back(grant.idempotencyKey);
        return keys;
    }
    const PlumoraEmberState& state() const { return world.ember->activeState(); }

    RewardsTestWorld world{clock};
};

TEST_F(Ember, TheWorkedExampleKeepsWarmThenResets)
{
    for (int day : {1, 2, 3})
        claimOn(day);
    EXPECT_EQ(state().streakCount, 3);
    EXPECT_EQ(state().cozyDays, 2) << "refilled to the cap at the milestone";
    ASSERT_EQ(grantKeys(), std::vector<QString>{"ember_milestone|3"});
    const PlumoraPendingGrant chest = world.grants->activeGrantLedgerState().grants.front();
    EXPECT_EQ(chest.tokenDelta, 25);
    EXPECT_EQ(chest.partDelta, std::nullopt);
    EXPECT_TRUE(chest.revealPending);
    EXPECT_EQ(chest.localDay, "2026-05-03");

    claimOn(6);
    EXPECT_EQ(state().streakCount, 4);
    EXPECT_EQ(state().cozyDays, 0);
    EXPECT_EQ(state().lastActiveLocalDay, "2026-05-06");
    EXPECT_EQ(state().pendingWarmLine, WarmLine::keptWarm);

    claimOn(10);
    EXPECT_EQ(state().streakCount, 1);
    EXPECT_EQ(state().cozyDays, 0) << "a reset leaves the cozy days as they were";
    EXPECT_EQ(state().pendingWarmLine, WarmLine::resetToDayOne);
    EXPECT_EQ(world.ember->statesByUserKey().at(kAda), state());
}

TEST_F(Ember, ADayCountsOnce)
{
    claimOn(1);
    world.ember->noteDailyMissionClaimed(localNoon(1).addSecs(3 * 3600));
    EXPECT_EQ(state().streakCount, 1);
}

TEST_F(Ember, TheMonthMilestoneRaisesTheCapToThree)
{
    world.ember->devSetStreak(29, localNoon(1));
    claimOn(1);
    EXPECT_EQ(state().streakCount, 30);
    EXPECT_EQ(state().cozyCap, 3);
    EXPECT_EQ(state().cozyDays, 3);
    EXPECT_EQ(world.grants->activeGrantLedgerState().grants.back().tokenDelta, 150);
}

TEST_F(Ember, AMilestoneIsPaidOnceEvenAfterAReset)
{
    for (int day : {1, 2, 3})
        claimOn(day);
    for (int day : {10, 11, 12})
        claimOn(day);
    EXPECT_EQ(state().streakCount, 3);
    EXPECT_EQ(grantKeys(), std::vector<QString>{"ember_milestone|3"});
}

TEST_F(Ember, TheWeekChestCarriesPartsOnlyWithTheCollection)
{
    world.ember->devSetStreak(6, localNoon(1));
    claimOn(1);
    EXPECT_EQ(world.grants->activeGrantLedgerState().grants.back().partDelta, std::nullopt);

    RewardsTestWorld withParts{clock};
    withParts.enable(&PlumoraFeatureFlags::emberStreak);
    withParts.enable(&PlumoraFeatureFlags::accessoryParts);
    withParts.selectPack("zuva");
    withParts.ember->devSetStreak(6, localNoon(1));
    withParts.ember->noteDailyMissionClaimed(localNoon(1));
    const PlumoraPendingGrant chest = withParts.grants->activeGrantLedgerState().grants.back();
    EXPECT_EQ(chest.tokenDelta, 50);
    EXPECT_EQ(chest.partDelta, (PlumoraPendingGrant::PartDelta{"top_hat", 2, false}));
    EXPECT_EQ(withParts.collection->activeState().partsByAccessoryID.at("top_hat"), 2) << "applied at once";
}

TEST_F(Ember, SettingTheStreakKeepsOnlyTheMilestonesAtOrBelowIt)
{
    PlumoraEmberState stored;
    stored.claimedMilestones = {3, 7, 14, 30};
    world.ember->setActiveUserEmberState(stored);
    world.ember->devSetStreak(10, localNoon(5));
    EXPECT_EQ(state().claimedMilestones, (std::set<qint64>{3, 7}));
    EXPECT_EQ(state().streakCount, 10);
    EXPECT_EQ(state().lastActiveLocalDay, "2026-05-04");
}

TEST_F(Ember, SigningOutAndBackInKeepsTheStoredStreak)
{
    for (int day : {1, 2, 3, 4, 5})
        claimOn(day);
    world.ember->resetForSignOut();
    world.signIn(std::nullopt);
    EXPECT_EQ(state(), PlumoraEmberState::fresh());

    world.signIn(kAda);
    claimOn(6);
    EXPECT_EQ(state().streakCount, 6) << "the user's own state, not the default shown while away";
    EXPECT_EQ(world.ember->statesByUserKey().at(kAda).streakCount, 6);
}

TEST_F(Ember, NothingChangesForAGuestOrWithTheFlagOff)
{
    world.signIn(std::nullopt);
    claimOn(1);
    world.ember->reconcile(localNoon(4));
    EXPECT_EQ(world.ember->activeUserEmberState(), std::nullopt);

    world.signIn(kAda);
    world.enable(&PlumoraFeatureFlags::emberStreak, PlumoraFeatureAvailability::visibleDisabled);
    claimOn(1);
    EXPECT_TRUE(world.ember->statesByUserKey().empty());
    EXPECT_FALSE(world.defaults->json(RewardsKeys::emberState));
}

TEST_F(Ember, AReconcileSettlesTheGapAndTheStateSurvivesARelaunch)
{
    claimOn(1);
    claimOn(2);
    world.ember->reconcile(localNoon(4));
    EXPECT_EQ(state().pendingWarmLine, WarmLine::keptWarm);
    EXPECT_EQ(state().lastActiveLocalDay, "2026-05-03");
    world.defaults->flush();
    world.reload();
    EXPECT_EQ(world.ember->activeUserEmberState()->pendingWarmLine, WarmLine::keptWarm);
    world.ember->setPendingWarmLine(std::nullopt);
    EXPECT_EQ(world.ember->activeUserEmberState()->pendingWarmLine, std::nullopt);
    EXPECT_EQ(state().streakCount, 2);
}

} // namespace
} // namespace plumora::testing
