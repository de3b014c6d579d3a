#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopActivityRoutinesFixture.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"

namespace plumora::testing {
namespace {

// --- Hop ---

TEST_F(ActivityRoutines, AHopTakesOffFliesAndLandsWithThePacksJumpThenStampsItsOutcome)
{
    dial.value = 0.9; // no line step
    stage().setDesktopPresenceMessage(QStringLiteral("an earlier line"));
    const auto task = start([this](TaskContext context) {
        return autonomy().hops().performDesktopHopRoutine(context, CompanionContextCategory::unknown);
    });
    EXPECT_TRUE(stage().desktopIsAirborne());
    EXPECT_EQ(lastEmote(), QStringLiteral("jump"));
    EXPECT_FALSE(stage().desktopPresenceMessage()) << "a line shown before the hop is cleared";
    ASSERT_TRUE(runToEnd(task));

    const BaseChange* takeoff = firstChangeTo(clip("jumping_A_phase1"));
    ASSERT_TRUE(takeoff);
    EXPECT_FALSE(takeoff->loops);
    ASSERT_EQ(takeoff->queued.size(), 1u);
    EXPECT_EQ(takeoff->queued.front().animationName, clip("jumping_A_phase2"));
    const BaseChange* landing = firstChangeTo(clip("jumping_A_phase3"));
    ASSERT_TRUE(landing);
    const double airborneHold = std::clamp(clipSeconds("jumping_A_phase2"), 0.24, 4.0);
    EXPECT_NEAR(landing->at, std::clamp(clipSeconds("jumping_A_phase1"), 0.12, 4.0) + airborneHold, 0.02);
    EXPECT_FALSE(stage().desktopIsAirborne());
    EXPECT_NE(model->companionParts().companionScene->state().lastEmote, QString()) << "idle restored";
    EXPECT_TRUE(cooling("ambient:hop"));
    EXPECT_LE(autonomy().hops().desktopLastHopAt().msecsTo(clock.now()), 10) << "stamped as it ended";
    EXPECT_EQ((*model->desktopAutonomyParts().driveStore).drive().lastArchetype(), BehaviorArchetype::hop);
}

TEST_F(ActivityRoutines, AHopWithTheLineStepWritesTheStatusAndHoldsTheLine)
{
    dial.value = 0.1; // the line step runs and the commentary roll passes
    const auto task = start([this](TaskContext context) {
        return autonomy().hops().performDesktopHopRoutine(context, CompanionContextCategory::music);
    });
    ASSERT_TRUE(runToEnd(task));
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Pebble made a quick hop"));
    const BaseChange* landing = firstChangeTo(clip("jumping_A_phase3"));
    ASSERT_TRUE(landing);
    const double landed = landing->at + std::clamp(clipSeconds("jumping_A_phase3"), 0.12, 4.0);
    EXPECT_NEAR(elapsed(), landed + 1.18, 0.03) << "the line holds 1.18 s before the end";
}

TEST_F(ActivityRoutines, AHopTakenOverInTheAirClearsTheFlightAndStampsNothing)
{
    dial.value = 0.9;
    const auto task = start([this](TaskContext context) {
        return autonomy().hops().performDesktopHopRoutine(context, CompanionContextCategory::unknown);
    });
    step(0.05);
    stage().beginDesktopMotionSequence();
    ASSERT_TRUE(runToEnd(task));
    EXPECT_FALSE(stage().desktopIsAirborne());
    EXPECT_FALSE(firstChangeTo(clip("jumping_A_phase3"))) << "no landing for a figure taken over";
    EXPECT_FALSE(cooling("ambient:hop"));
    EXPECT_GT(autonomy().hops().desktopLastHopAt().msecsTo(clock.now()), 1000);
}

// --- Sit ---

TEST_F(ActivityRoutines, ASitEntersLoopsAndStandsUpThenRecordsItsOutcome)
{
    dial.value = 0.1;
    const auto task = start([this](TaskContext context) {
        return autonomy().sitsAndNaps().performDesktopSitRoutine(context, CompanionContextCategory::music,
                                                                 false, BehaviorArchetype::sit);
    });
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 1);
    ASSERT_FALSE(changes.empty());
    const BaseChange* entry = firstChangeTo(clip("sitting_A_phase1"));
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->queued.size(), 1u);
    EXPECT_EQ(entry->queued.front().animationName, clip("sitting_A_phase2_loop"));
    EXPECT_TRUE(entry->queued.front().loops) << "a phase2_loop keeps looping";
    EXPECT_EQ(lastEmote(), QStringLiteral("sit"));

    const double handoff = std::clamp(clipSeconds("sitting_A_phase1"), 0.18, 8.0);
    step(handoff + 0.05);
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Pebble settled into the beat"));
    // Opening the menu panel does not stop a sit.
    model->menuParts().menu->setMenuPresented(true);
    ASSERT_TRUE(runToEnd(task));

    const BaseChange* exit = firstChangeTo(clip("sitting_A_phase3"));
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->queued.empty()) << "an idle follows the exit";
    const auto range = CompanionAutonomyBehaviorPolicy::sitHoldRange(
        model->desktopSubsystemParts().responses->talkativeness.get()->talkativenessLevel(),
        CompanionContextCategory::music, false);
    const double hold = range.lower + 0.1 * (range.upper - range.lower);
    EXPECT_NEAR(exit->at, handoff + hold, 0.05);
    EXPECT_FALSE(stage().desktopPresenceMessage()) << "the idle pose clears the bubble";
    EXPECT_TRUE(cooling("ambient:sit"));
    EXPECT_EQ(autonomy().sitsAndNaps().desktopLastSitAt(), clock.now());
    EXPECT_EQ((*model->desktopAutonomyParts().driveStore).drive().lastArchetype(), BehaviorArchetype::sit);
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

TEST_F(ActivityRoutines, ADragDuringTheSitEndsItSilentlyAndUnrecorded)
{
    const auto task = start([this](TaskContext context) {
        return autonomy().sitsAndNaps().performDesktopSitRoutine(context, CompanionContextCategory::unknown,
                                                                 false, BehaviorArchetype::sit);
    });
    step(3);
    (*model->desktopSubsystemParts().responses->desktopPickupHold).startPickupHoldAnimation();
    stage().setDesktopIsDragging(true);
    ASSERT_TRUE(runToEnd(task));
    EXPECT_FALSE(firstChangeTo(clip("sitting_A_phase3")));
    EXPECT_FALSE(cooling("ambient:sit"));
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

TEST_F(ActivityRoutines, ANewRoutineDuringTheEntryEndsTheSitWithoutItsExit)
{
    const auto task = start([this](TaskContext context) {
        return autonomy().sitsAndNaps().performDesktopSitRoutine(context, CompanionContextCategory::unknown,
                                                                 false, BehaviorArchetype::sit);
    });
    step(0.05);
    stage().beginDesktopMotionSequence();
    ASSERT_TRUE(runToEnd(task, 10));
    EXPECT_LT(elapsed(), 9.0) << "it stops after the handoff, not after the hold";
    EXPECT_FALSE(firstChangeTo(clip("sitting_A_phase3")));
    EXPECT_FALSE(cooling("ambient:sit"));
}

// --- Recharge and nap ---

class TiredActivityRoutines : public ActivityRoutines
{
protected:
    void arrangeDefaults() override
    {
        defaults->setJson(QString::fromLatin1(CompanionDriveStore::needsByUserKey),
                          storedNeedsWithEnergy(80, clock.now()));
    }
};

TEST_F(TiredActivityRoutines, ATiredRechargeNapsThroughSleepAndWakeThenMarksBothCooldowns)
{
    ASSERT_GT((*model->desktopAutonomyParts().driveStore).energyDeficit(), 62.5);
    dial.value = 0.2; // below the nap chance of 0.34
    const auto task = start([this](TaskContext context) {
        return autonomy().sitsAndNaps().performDesktopRechargeRoutine(context,
                                                                      CompanionContextCategory::coding);
    });
    const BaseChange* entry = firstChangeTo(clip("sleeping_A_phase1"));
    ASSERT_TRUE(entry) << "the sleep entry plays first";
    const double entryWait = std::clamp(clipSeconds("sleeping_A_phase1"), 0.22, 0.9);
    step(entryWait + 0.05);
    EXPECT_EQ(lastEmote(), QStringLiteral("sleep"));
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Pebble took a quick recharge"));
    EXPECT_TRUE(firstChangeTo(clip("sleeping_A_phase2_loop")));

    const auto range = CompanionAutonomyBehaviorPolicy::rechargeHoldRange(
        model->desktopSubsystemParts().responses->talkativeness.get()->talkativenessLevel(),
        CompanionContextCategory::coding);
    const double hold = range.lower + 0.2 * (range.upper - range.lower);
    step(hold - 0.1);
    EXPECT_EQ(lastEmote(), QStringLiteral("sleep")) << "asleep through the hold";
    std::optional<double> wokeAt;
    while (!task.isFinished() && elapsed() < entryWait + hold + 5) {
        step(0.01);
        if (!wokeAt && lastEmote() == QStringLiteral("wake"))
            wokeAt = elapsed();
    }
    ASSERT_TRUE(task.isFinished());
    ASSERT_TRUE(wokeAt) << "the wake playback came";
    EXPECT_NEAR(*wokeAt, entryWait + hold, 0.05);
    const auto& wakeClip =
        model->desktopSubsystemParts().responses->companionRest->clips().wakePlayback().animationName;
    const double wakeWait = std::clamp(
        wakeClip ? model->companionParts().companionScene->companionScene()->duration(wakeClip) : 0.8, 0.24,
        1.3);
    EXPECT_NEAR(elapsed(), entryWait + hold + wakeWait, 0.05);
    EXPECT_TRUE(stage().desktopPresenceMessage() == std::nullopt) << "the idle pose clears the wake line";
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Pebble woke back up"));
    EXPECT_TRUE(cooling("routine:nap"));
    EXPECT_TRUE(cooling("routine:recharge"));
    EXPECT_EQ((*model->desktopAutonomyParts().driveStore).drive().lastArchetype(),
              BehaviorArchetype::restNap);
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

TEST_F(TiredActivityRoutines, ANapTakenOverDuringTheHoldDoesNotWakeOrRecordButTheRechargeStillMarks)
{
    dial.value = 0.2;
    const auto task = start([this](TaskContext context) {
        return autonomy().sitsAndNaps().performDesktopRechargeRoutine(context,
                                                                      CompanionContextCategory::coding);
    });
    step(2);
    stage().beginDesktopMotionSequence();
    ASSERT_TRUE(runToEnd(task));
    EXPECT_FALSE(firstChangeTo(clip("waking_A")));
    EXPECT_FALSE(cooling("routine:nap"));
    EXPECT_TRUE(cooling("routine:recharge"));
}

TEST_F(TiredActivityRoutines, AConversationDuringTheNapStillWakesTheCompanionForIt)
{
    dial.value = 0.2;
    const auto task = start([this](TaskContext context) {
        return autonomy().sitsAndNaps().performDesktopRechargeRoutine(context,
                                                                      CompanionContextCategory::coding);
    });
    step(3);
    model->companionParts().desktopChat->setDesktopConversationPending(true);
    std::optional<QString> wakeLine;
    while (!task.isFinished() && elapsed() < 120) {
        step(0.01);
        if (!wakeLine && lastEmote() == QStringLiteral("wake"))
            wakeLine = stage().desktopPresenceMessage();
    }
    ASSERT_TRUE(task.isFinished());
    EXPECT_TRUE(wakeLine && !wakeLine->isEmpty()) << "woke with its line";
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Pebble woke back up"));
    EXPECT_TRUE(cooling("routine:nap"));
}

TEST_F(ActivityRoutines, ARestedRechargeSitsExtendedWithTheRestNapOutcome)
{
    dial.value = 0.2;
    const auto task = start([this](TaskContext context) {
        return autonomy().sitsAndNaps().performDesktopRechargeRoutine(context,
                                                                      CompanionContextCategory::focus);
    });
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 2) << "one for each routine";
    EXPECT_TRUE(firstChangeTo(clip("sitting_A_phase1")));
    step(1.5);
    EXPECT_EQ(lastEmote(), QStringLiteral("rest"));
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Pebble matched the calmer pace"));
    ASSERT_TRUE(runToEnd(task));
    EXPECT_FALSE(firstChangeTo(clip("sleeping_A_phase1")));
    EXPECT_TRUE(cooling("ambient:sit"));
    EXPECT_TRUE(cooling("routine:recharge"));
    EXPECT_FALSE(cooling("routine:nap"));
    EXPECT_EQ((*model->desktopAutonomyParts().driveStore).drive().lastArchetype(),
              BehaviorArchetype::restNap);
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

} // namespace
} // namespace plumora::testing
