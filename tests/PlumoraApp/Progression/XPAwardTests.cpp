#include "ProgressionTestWorld.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class XPAward : public VirtualClockTest
{
protected:
    PlumoraCompanionProgressionState progression() const
    {
        return world.userState.companionProgressionState(kPip);
    }

    ProgressionTestWorld world{clock};
};

TEST_F(XPAward, GrantFollowsCareGateAndStreak)
{
    struct Case
    {
        const char* name;
        qint64 base;
        qint64 care;
        qint64 streak;
        PlumoraFeatureAvailability ember;
        qint64 granted;
    };
    const Case cases[] = {
        {"nothing for no XP", 0, 80, 0, PlumoraFeatureAvailability::enabled, 0},
        {"nothing for negative XP", -3, 80, 0, PlumoraFeatureAvailability::enabled, 0},
        {"care 39 earns nothing", 1, 39, 0, PlumoraFeatureAvailability::enabled, 0},
        {"care 40 earns the base", 1, 40, 0, PlumoraFeatureAvailability::enabled, 1},
        {"thriving and a 10-day streak", 5, 80, 10, PlumoraFeatureAvailability::enabled, 9},
        {"care 35 earns nothing whatever the streak", 5, 35, 30, PlumoraFeatureAvailability::enabled, 0},
        {"a streak counts only when the ember is enabled", 10, 50, 20,
         PlumoraFeatureAvailability::visibleDisabled, 10},
    };
    for (const Case& c : cases) {
        ProgressionTestWorld fresh{clock};
        fresh.enable(&PlumoraFeatureFlags::emberStreak, c.ember);
        fresh.rewards.streak = c.streak;
        fresh.setCare(kPip, c.care);
        EXPECT_EQ(fresh.xp.awardXP(c.base, kPip), c.granted) << c.name;
        EXPECT_EQ(fresh.xp.floats().xpGainEvents().size(), c.granted > 0 ? 1u : 0u) << c.name;
        EXPECT_EQ(fresh.userState.companionProgressionState(kPip).totalXP, c.granted) << c.name;
    }
}

TEST_F(XPAward, TwoLevelsAtOnceRaiseOneLevelUpWithTheFinalLevel)
{
    world.setCare(kPip, 50);
    // Level 1 needs 10 and level 2 needs 31: 80 XP pays both.
    const qint64 granted = world.xp.awardXP(80, kPip);
    EXPECT_EQ(progression().level, 3);
    ASSERT_EQ(world.xp.floats().levelUpEvents().size(), 1u);
    EXPECT_EQ(world.xp.floats().levelUpEvents().front().newLevel, 3);
    ASSERT_EQ(world.xp.floats().xpGainEvents().size(), 1u);
    EXPECT_EQ(world.xp.floats().xpGainEvents().front().amount, granted);
}

TEST_F(XPAward, EachEventLeavesAfterItsOwnLifetime)
{
    world.setCare(kPip, 50);
    world.xp.awardXP(1, kPip);
    advanceSeconds(1);
    world.xp.awardXP(20, kPip);
    const auto events = world.xp.floats().xpGainEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[0].id, events[1].id);
    ASSERT_EQ(world.xp.floats().levelUpEvents().size(), 1u);

    advanceSeconds(2.4);
    EXPECT_EQ(world.xp.floats().xpGainEvents().size(), 2u) << "3.4 s after the first";
    advanceSeconds(0.1);
    ASSERT_EQ(world.xp.floats().xpGainEvents().size(), 1u);
    EXPECT_EQ(world.xp.floats().xpGainEvents().front().id, events[1].id);
    advanceSeconds(1);
    EXPECT_TRUE(world.xp.floats().xpGainEvents().empty());
    EXPECT_EQ(world.xp.floats().levelUpEvents().size(), 1u) << "3.5 s after the level-up";
    advanceSeconds(0.5);
    EXPECT_TRUE(world.xp.floats().levelUpEvents().empty());
}

TEST_F(XPAward, EventsReachTheViewsInRenderSeconds)
{
    world.setCare(kPip, 50);
    world.xp.awardXP(3, kPip);
    const QVariantMap event = world.xp.floats().xpGainEventsForViews().front().toMap();
    EXPECT_EQ(event.value("amount").toLongLong(), 3);
    EXPECT_EQ(event.value("companionID").toString(), kPip);
    EXPECT_DOUBLE_EQ(event.value("spawnedAt").toDouble(), ReferenceDate(clock.now()).secondsSinceReference());
    const double jitter = event.value("horizontalJitter").toDouble();
    EXPECT_GE(jitter, -18);
    EXPECT_LE(jitter, 18);
}

TEST_F(XPAward, AGuestSeesTheGainButNothingIsStored)
{
    world.userState.setStateUserKey(std::nullopt);
    EXPECT_EQ(world.xp.awardXP(30, kPip), 45) << "a guest's companion has the starting care of 70";
    EXPECT_EQ(world.xp.floats().xpGainEvents().size(), 1u);
    EXPECT_TRUE(world.xp.floats().levelUpEvents().empty());
    EXPECT_TRUE(world.userState.progressionStateByUserKey().empty());
}

} // namespace
} // namespace plumora::testing
