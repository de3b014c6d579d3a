#include "ProgressionTestWorld.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class CareAction : public VirtualClockTest
{
protected:
    void act(PlumoraCareAction action, const QDateTime& at, const QString& companionID = kPip)
    {
        world.progression.applyCareAction(action, 1, companionID, at, kAuckland);
    }
    qint64 totalXP() const { return world.userState.companionProgressionState(kPip).totalXP; }

    ProgressionTestWorld world{clock};
};

TEST_F(CareAction, PatsStopAtTheDailyCapAndStartAgainAfterMidnight)
{
    world.setCare(kPip, 50);
    for (int pat = 0; pat < 6; ++pat)
        act(PlumoraCareAction::patCompanion, localTime(3, 23, 50));
    EXPECT_EQ(world.care(kPip), 55);
    EXPECT_EQ(totalXP(), 5) << "the sixth pat gained nothing and earned nothing";

    act(PlumoraCareAction::patCompanion, localTime(4, 0, 5));
    EXPECT_EQ(world.care(kPip), 56);
    EXPECT_EQ(world.userState.companionCareState(kPip).dailyActionUsageByDay,
              (std::map<QString, qint64>{{"2026-05-04|patCompanion", 1}}));
}

TEST_F(CareAction, ChatGainsThePartLeftUnderTheCap)
{
    world.setCare(kPip, 50);
    for (int message = 0; message < 4; ++message)
        act(PlumoraCareAction::meaningfulChat, localTime(3));
    auto map = world.userState.careStateByUserKey();
    map[kAda][kPip].dailyActionUsageByDay = {{"2026-05-03|meaningfulChat", 9}};
    world.userState.setCareStateByUserKey(map);
    act(PlumoraCareAction::meaningfulChat, localTime(3));
    act(PlumoraCareAction::meaningfulChat, localTime(3));
    EXPECT_EQ(world.care(kPip), 59);
}

TEST_F(CareAction, AFullMealStopsAtOneHundredAndEarnsThrivingXP)
{
    world.setCare(kPip, 90);
    act(PlumoraCareAction::feedFullMeal, localTime(3));
    EXPECT_EQ(world.care(kPip), 100);
    EXPECT_EQ(totalXP(), 5) << "3 XP × 1.5 at the raised care of 100";
}

TEST_F(CareAction, TheFirstActionOfADayPrunesYesterdayEvenUncapped)
{
    auto map = world.userState.careStateByUserKey();
    map[kAda][kPip].care = 100;
    map[kAda][kPip].dailyActionUsageByDay = {{"2026-05-02|patCompanion", 5}};
    world.userState.setCareStateByUserKey(map);
    act(PlumoraCareAction::feedSnack, localTime(3));
    EXPECT_TRUE(world.userState.companionCareState(kPip).dailyActionUsageByDay.empty());
    EXPECT_EQ(totalXP(), 2) << "an uncapped action earns its XP even at full care";
}

TEST_F(CareAction, AGuestChangesNothing)
{
    world.userState.setStateUserKey(std::nullopt);
    act(PlumoraCareAction::feedFullMeal, localTime(3));
    EXPECT_TRUE(world.userState.careStateByUserKey().empty());
    EXPECT_TRUE(world.xp.floats().xpGainEvents().empty());
}

class CareDecay : public VirtualClockTest
{
protected:
    // Day 10 of May is journey day `journeyDay`.
    void anchorJourney(int journeyDay)
    {
        PlumoraMissionLedgerState ledger;
        ledger.tutorialAnchorDate = ReferenceDate(localTime(10 - (journeyDay - 1), 0, 0));
        world.userState.setMissionLedgerStateByUserKey({{kAda, ledger}});
    }
    std::optional<ReferenceDate> lastTick(const QString& companionID) const
    {
        return world.userState.companionCareState(companionID).lastDecayTickAt;
    }

    const QDateTime start = localTime(10, 12);
    ProgressionTestWorld world{clock};
};

TEST_F(CareDecay, TakesWholeIntervalsAndCarriesTheRest)
{
    struct Case
    {
        const char* name;
        int journeyDay;
        double elapsed;
        qint64 care;
        qint64 expectedCare;
        double consumed;
    };
    const Case cases[] = {
        {"just short of two hours after the journey", 31, 7199, 45, 45, 0},
        {"two hours after the journey", 31, 7200, 45, 44, 7200},
        {"the worked example: 5 h 10 min", 31, 5 * 3600 + 600, 45, 43, 4 * 3600},
        {"the journey's first month decays at half the rate", 30, 7200, 45, 45, 0},
        {"four hours within the journey", 30, 14400, 45, 44, 14400},
        {"never below zero", 31, 10 * 7200, 3, 0, 10 * 7200},
    };
    for (const Case& c : cases) {
        ProgressionTestWorld fresh{clock};
        PlumoraMissionLedgerState ledger;
        ledger.tutorialAnchorDate = ReferenceDate(localTime(10 - (c.journeyDay - 1), 0, 0));
        fresh.userState.setMissionLedgerStateByUserKey({{kAda, ledger}});
        fresh.setCare(kTansy, c.care, start);
        fresh.careDecay.tickCareDecay(start.addMSecs(qint64(c.elapsed * 1000)));
        EXPECT_EQ(fresh.care(kTansy), c.expectedCare) << c.name;
        EXPECT_EQ(fresh.userState.companionCareState(kTansy).lastDecayTickAt,
                  ReferenceDate::fromSecondsSinceReference(ReferenceDate(start).secondsSinceReference() +
                                                           c.consumed))
            << c.name;
    }
}

TEST_F(CareDecay, WithoutAStoredLedgerTheSlowerRateApplies)
{
    world.setCare(kTansy, 45, start);
    world.careDecay.tickCareDecay(start.addSecs(7200));
    EXPECT_EQ(world.care(kTansy), 45);
    world.careDecay.tickCareDecay(start.addSecs(14400));
    EXPECT_EQ(world.care(kTansy), 44);
}

TEST_F(CareDecay, OnlyStoredInactiveCompanionsDecayAndTheFirstTickStartsTheClock)
{
    anchorJourney(31);
    world.setCare(kPip, 45, start);
    world.setCare(kTansy, 45);
    world.careDecay.tickCareDecay(start.addSecs(3600));
    EXPECT_EQ(lastTick(kTansy), ReferenceDate(start.addSecs(3600))) << "the first tick only stamps";
    EXPECT_EQ(world.care(kTansy), 45);

    world.careDecay.tickCareDecay(start.addSecs(100 * 3600));
    EXPECT_EQ(world.care(kPip), 45) << "the active companion never decays";
    EXPECT_EQ(lastTick(kPip), ReferenceDate(start));
    EXPECT_LT(world.care(kTansy), 45);
    EXPECT_EQ(world.userState.careStateByUserKey().at(kAda).size(), 2u) << "no record is made for others";
}

TEST_F(CareDecay, AClockSetBackChangesNothing)
{
    anchorJourney(31);
    world.setCare(kTansy, 45, start);
    world.careDecay.tickCareDecay(start.addSecs(-9000));
    EXPECT_EQ(world.care(kTansy), 45);
    EXPECT_EQ(lastTick(kTansy), ReferenceDate(start));
}

TEST_F(CareDecay, AZoneChangeIsSignalledWithBothZones)
{
    anchorJourney(31);
    QSignalSpy zones(&world.careDecay, &CareDecayLoop::careZoneChanged);
    world.setCare(kTansy, 41, start);
    world.careDecay.tickCareDecay(start.addSecs(2 * 7200));
    ASSERT_EQ(zones.size(), 1);
    EXPECT_EQ(zones[0], (QVariantList{kTansy, "normal", "redZone"}));

    world.setCare(kTansy, 45, start);
    world.careDecay.tickCareDecay(start.addSecs(7200));
    EXPECT_EQ(zones.size(), 1) << "45 to 44 stays normal";
    world.setCare(kTansy, 42);
    world.progression.applyCareAction(PlumoraCareAction::feedSnack, 1, kTansy, start, kAuckland);
    EXPECT_EQ(zones.size(), 1) << "care actions never signal a zone change";
}

TEST_F(CareDecay, TheLoopTicksAtOnceAndEveryFiveMinutes)
{
    anchorJourney(31);
    clock.setWallTime(start);
    world.setCare(kTansy, 45);
    world.careDecay.startCareDecayLoop();
    EXPECT_EQ(lastTick(kTansy), ReferenceDate(start));
    advanceSeconds(7199);
    EXPECT_EQ(world.care(kTansy), 45);
    advanceSeconds(1);
    EXPECT_EQ(world.care(kTansy), 44) << "the tick at 7200 s, a multiple of 300";
    world.careDecay.startCareDecayLoop();
    EXPECT_TRUE(world.careDecay.careDecayLoopRunning());
}

} // namespace
} // namespace plumora::testing
