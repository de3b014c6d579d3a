#include "PlumoraApp/AppModel/SnapPerchWiring.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineLines.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/ReferenceDate.h"
#include "TestSupport/QtPrinters.h"

#include <cmath>
#include <numbers>

namespace plumora::testing {
namespace {

// Every draw answers the same unit, so each chance either passes (below it) or fails.
class DialRandomSource final : public RandomSource
{
public:
    double nextUnit() override { return value; }
    double value = 0.5;
};

// One change of the figure's base clip, with when it came.
struct BaseChange
{
    double at;
    std::optional<QString> clip;
    bool loops;
    std::vector<NativeSpineQueuedAnimation> queued;
};

// The routines on the real model: the Sim platform, the virtual clock and the generated Pebble
// pack (one jump, one sit, the sleep and wake clips).
class ActivityRoutines : public CompanionWiring
{
protected:
    void SetUp() override
    {
        arrangeDefaults();
        // Check-ins would speak for the companion and silence the routines' own lines.
        configuration.featureFlags.proactiveCheckins = PlumoraFeatureAvailability::off;
        AppModelEnvironment env{.clock = clock,
                                .random = dial,
                                .paths = paths,
                                .defaults = *defaults,
                                .platform = platform,
                                .configuration = configuration,
                                .processEnvironment = QProcessEnvironment(),
                                .arguments = {QStringLiteral("fablewisp")}};
        model = std::make_unique<AppModel>(env);
        signIn();
        selectAndLoad(pebblePack());
        stage().setDesktopCompanionProgress(0.3);
        stage().setDesktopCompanionLift(0);
        stage().setDesktopCompanionFacing(DesktopCompanionFacing::right);
        model->companionPlayback()->setCompanionPlayback(clip("idle_A"), true);
    }
    virtual void arrangeDefaults() {}

    DesktopAutonomyController& autonomy() { return *model->autonomy(); }
    DesktopStageModel& stage() { return *model->desktopStage(); }
    static QString clip(const char* bare) { return QStringLiteral("pebble_") + QString::fromLatin1(bare); }
    double clipSeconds(const char* bare) const
    {
        return model->companionScene()->companionScene()->duration(clip(bare));
    }
    QString lastEmote() const { return model->companionScene()->state().lastEmote; }
    bool cooling(const char* key) const
    {
        return model->autonomy()->desktopIdleActivityCooldowns().isCoolingDown(QString::fromLatin1(key),
                                                                               clock.now());
    }

    TaskHandle start(const TaskBody& routine)
    {
        startedAt = clock.monotonicNow();
        changes.clear();
        noteBase();
        TaskHandle task = startTask(clock, nullptr, QStringLiteral("routine under test"), routine);
        noteBase();
        return task;
    }
    double elapsed() const { return toSeconds(clock.monotonicNow() - startedAt); }
    void noteBase()
    {
        const auto& playback = model->companionScene()->companionPlayback();
        if (!playback)
            return;
        for (const auto& track : playback->tracks) {
            if (track.trackIndex != 0)
                continue;
            if (changes.empty() || changes.back().clip != track.animationName ||
                changes.back().queued != track.queued)
                changes.push_back({elapsed(), track.animationName, track.loops, track.queued});
        }
    }
    // Advances in 10 ms steps, noting each change of the base clip.
    void step(double seconds, const std::function<void()>& each = {})
    {
        for (double spent = 0; spent < seconds - 1e-9; spent += 0.01) {
            clock.advance(std::chrono::milliseconds(10));
            noteBase();
            if (each)
                each();
        }
    }
    bool runToEnd(const TaskHandle& task, double limit = 120)
    {
        for (double spent = 0; spent < limit && !task.isFinished(); spent += 0.01)
            step(0.01);
        return task.isFinished();
    }
    const BaseChange* firstChangeTo(const QString& name) const
    {
        for (const BaseChange& change : changes)
            if (change.clip == name)
                return &change;
        return nullptr;
    }

    // An arc flight over the model's stage, as the hub wires its own.
    DesktopArcTraversal& flight()
    {
        if (!m_flight) {
            m_flight = std::make_unique<DesktopArcTraversal>(stage(), *model->companionScene(),
                                                             *model->companionPlayback());
            m_flightMotion = std::make_unique<SnapPerchMotionBridge>(*model->desktopLocomotion());
            m_flight->setMotion(m_flightMotion.get());
            m_flight->setLocomotion(model->desktopLocomotion());
        }
        return *m_flight;
    }

    DialRandomSource dial;
    std::unique_ptr<SnapPerchMotionBridge> m_flightMotion;
    std::unique_ptr<DesktopArcTraversal> m_flight;
    Duration startedAt{};
    std::vector<BaseChange> changes;
};

// --- Hop ---

TEST_F(ActivityRoutines, AHopTakesOffFliesAndLandsWithThePacksJumpThenStampsItsOutcome)
{
    dial.value = 0.9; // no line step
    stage().setDesktopPresenceMessage(QStringLiteral("an earlier line"));
    const auto task = start([this](TaskContext context) {
        return autonomy().performDesktopHopRoutine(context, CompanionContextCategory::unknown);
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
    EXPECT_NE(model->companionScene()->state().lastEmote, QString()) << "idle restored";
    EXPECT_TRUE(cooling("ambient:hop"));
    EXPECT_LE(autonomy().desktopLastHopAt().msecsTo(clock.now()), 10) << "stamped as it ended";
    EXPECT_EQ(model->driveStore().drive().lastArchetype(), BehaviorArchetype::hop);
}

TEST_F(ActivityRoutines, AHopWithTheLineStepWritesTheStatusAndHoldsTheLine)
{
    dial.value = 0.1; // the line step runs and the commentary roll passes
    const auto task = start([this](TaskContext context) {
        return autonomy().performDesktopHopRoutine(context, CompanionContextCategory::music);
    });
    ASSERT_TRUE(runToEnd(task));
    EXPECT_EQ(model->status()->statusMessage(), QStringLiteral("Pebble made a quick hop"));
    const BaseChange* landing = firstChangeTo(clip("jumping_A_phase3"));
    ASSERT_TRUE(landing);
    const double landed = landing->at + std::clamp(clipSeconds("jumping_A_phase3"), 0.12, 4.0);
    EXPECT_NEAR(elapsed(), landed + 1.18, 0.03) << "the line holds 1.18 s before the end";
}

TEST_F(ActivityRoutines, AHopTakenOverInTheAirClearsTheFlightAndStampsNothing)
{
    dial.value = 0.9;
    const auto task = start([this](TaskContext context) {
        return autonomy().performDesktopHopRoutine(context, CompanionContextCategory::unknown);
    });
    step(0.05);
    stage().beginDesktopMotionSequence();
    ASSERT_TRUE(runToEnd(task));
    EXPECT_FALSE(stage().desktopIsAirborne());
    EXPECT_FALSE(firstChangeTo(clip("jumping_A_phase3"))) << "no landing for a figure taken over";
    EXPECT_FALSE(cooling("ambient:hop"));
    EXPECT_GT(autonomy().desktopLastHopAt().msecsTo(clock.now()), 1000);
}

// --- Sit ---

TEST_F(ActivityRoutines, ASitEntersLoopsAndStandsUpThenRecordsItsOutcome)
{
    dial.value = 0.1;
    const auto task = start([this](TaskContext context) {
        return autonomy().performDesktopSitRoutine(context, CompanionContextCategory::music, false,
                                                   BehaviorArchetype::sit);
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
    EXPECT_EQ(model->status()->statusMessage(), QStringLiteral("Pebble settled into the beat"));
    // Opening the menu panel does not stop a sit.
    model->menu()->setMenuPresented(true);
    ASSERT_TRUE(runToEnd(task));

    const BaseChange* exit = firstChangeTo(clip("sitting_A_phase3"));
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->queued.empty()) << "an idle follows the exit";
    const auto range = CompanionAutonomyBehaviorPolicy::sitHoldRange(
        model->talkativeness()->talkativenessLevel(), CompanionContextCategory::music, false);
    const double hold = range.lower + 0.1 * (range.upper - range.lower);
    EXPECT_NEAR(exit->at, handoff + hold, 0.05);
    EXPECT_FALSE(stage().desktopPresenceMessage()) << "the idle pose clears the bubble";
    EXPECT_TRUE(cooling("ambient:sit"));
    EXPECT_EQ(autonomy().desktopLastSitAt(), clock.now());
    EXPECT_EQ(model->driveStore().drive().lastArchetype(), BehaviorArchetype::sit);
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

TEST_F(ActivityRoutines, ADragDuringTheSitEndsItSilentlyAndUnrecorded)
{
    const auto task = start([this](TaskContext context) {
        return autonomy().performDesktopSitRoutine(context, CompanionContextCategory::unknown, false,
                                                   BehaviorArchetype::sit);
    });
    step(3);
    model->desktopPickupHold().startPickupHoldAnimation();
    stage().setDesktopIsDragging(true);
    ASSERT_TRUE(runToEnd(task));
    EXPECT_FALSE(firstChangeTo(clip("sitting_A_phase3")));
    EXPECT_FALSE(cooling("ambient:sit"));
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

TEST_F(ActivityRoutines, ANewRoutineDuringTheEntryEndsTheSitWithoutItsExit)
{
    const auto task = start([this](TaskContext context) {
        return autonomy().performDesktopSitRoutine(context, CompanionContextCategory::unknown, false,
                                                   BehaviorArchetype::sit);
    });
    step(0.05);
    stage().beginDesktopMotionSequence();
    ASSERT_TRUE(runToEnd(task, 10));
    EXPECT_LT(elapsed(), 9.0) << "it stops after the handoff, not after the hold";
    EXPECT_FALSE(firstChangeTo(clip("sitting_A_phase3")));
    EXPECT_FALSE(cooling("ambient:sit"));
}

// --- Recharge and nap ---

// The signed-in user's stored needs, with this energy deficit.
Json storedNeedsWithEnergy(double energy, const QDateTime& at)
{
    return Json{{"user-1",
                 {{"energyDeficit", energy},
                  {"playDeficit", 10},
                  {"curiosityDeficit", 10},
                  {"comfortDeficit", 10},
                  {"line", "resting"},
                  {"lastDecayAt", ReferenceDate(at).secondsSinceReference()}}}};
}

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
    ASSERT_GT(model->driveStore().energyDeficit(), 62.5);
    dial.value = 0.2; // below the nap chance of 0.34
    const auto task = start([this](TaskContext context) {
        return autonomy().performDesktopRechargeRoutine(context, CompanionContextCategory::coding);
    });
    const BaseChange* entry = firstChangeTo(clip("sleeping_A_phase1"));
    ASSERT_TRUE(entry) << "the sleep entry plays first";
    const double entryWait = std::clamp(clipSeconds("sleeping_A_phase1"), 0.22, 0.9);
    step(entryWait + 0.05);
    EXPECT_EQ(lastEmote(), QStringLiteral("sleep"));
    EXPECT_EQ(model->status()->statusMessage(), QStringLiteral("Pebble took a quick recharge"));
    EXPECT_TRUE(firstChangeTo(clip("sleeping_A_phase2_loop")));

    const auto range = CompanionAutonomyBehaviorPolicy::rechargeHoldRange(
        model->talkativeness()->talkativenessLevel(), CompanionContextCategory::coding);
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
    const auto& wakeClip = model->companionRest().wakePlayback().animationName;
    const double wakeWait =
        std::clamp(wakeClip ? model->companionScene()->companionScene()->duration(wakeClip) : 0.8, 0.24, 1.3);
    EXPECT_NEAR(elapsed(), entryWait + hold + wakeWait, 0.05);
    EXPECT_TRUE(stage().desktopPresenceMessage() == std::nullopt) << "the idle pose clears the wake line";
    EXPECT_EQ(model->status()->statusMessage(), QStringLiteral("Pebble woke back up"));
    EXPECT_TRUE(cooling("routine:nap"));
    EXPECT_TRUE(cooling("routine:recharge"));
    EXPECT_EQ(model->driveStore().drive().lastArchetype(), BehaviorArchetype::restNap);
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

TEST_F(TiredActivityRoutines, ANapTakenOverDuringTheHoldDoesNotWakeOrRecordButTheRechargeStillMarks)
{
    dial.value = 0.2;
    const auto task = start([this](TaskContext context) {
        return autonomy().performDesktopRechargeRoutine(context, CompanionContextCategory::coding);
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
        return autonomy().performDesktopRechargeRoutine(context, CompanionContextCategory::coding);
    });
    step(3);
    model->desktopChat()->setDesktopConversationPending(true);
    std::optional<QString> wakeLine;
    while (!task.isFinished() && elapsed() < 120) {
        step(0.01);
        if (!wakeLine && lastEmote() == QStringLiteral("wake"))
            wakeLine = stage().desktopPresenceMessage();
    }
    ASSERT_TRUE(task.isFinished());
    EXPECT_TRUE(wakeLine && !wakeLine->isEmpty()) << "woke with its line";
    EXPECT_EQ(model->status()->statusMessage(), QStringLiteral("Pebble woke back up"));
    EXPECT_TRUE(cooling("routine:nap"));
}

TEST_F(ActivityRoutines, ARestedRechargeSitsExtendedWithTheRestNapOutcome)
{
    dial.value = 0.2;
    const auto task = start([this](TaskContext context) {
        return autonomy().performDesktopRechargeRoutine(context, CompanionContextCategory::focus);
    });
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 2) << "one for each routine";
    EXPECT_TRUE(firstChangeTo(clip("sitting_A_phase1")));
    step(1.5);
    EXPECT_EQ(lastEmote(), QStringLiteral("rest"));
    EXPECT_EQ(model->status()->statusMessage(), QStringLiteral("Pebble matched the calmer pace"));
    ASSERT_TRUE(runToEnd(task));
    EXPECT_FALSE(firstChangeTo(clip("sleeping_A_phase1")));
    EXPECT_TRUE(cooling("ambient:sit"));
    EXPECT_TRUE(cooling("routine:recharge"));
    EXPECT_FALSE(cooling("routine:nap"));
    EXPECT_EQ(model->driveStore().drive().lastArchetype(), BehaviorArchetype::restNap);
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

// --- Expressive hold ---

TEST_F(ActivityRoutines, AMusicHoldGroovesForItsHoldThenRecordsItsCooldown)
{
    dial.value = 0.1; // the groovy reaction (below 0.4)
    const auto task = start([this](TaskContext context) {
        return autonomy().performDesktopExpressiveHold(context, CompanionContextCategory::music);
    });
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 1);
    EXPECT_EQ(model->status()->statusMessage(), QStringLiteral("Pebble caught the rhythm"));
    ASSERT_TRUE(runToEnd(task));
    const auto range = CompanionAutonomyBehaviorPolicy::expressiveHoldRange(
        model->talkativeness()->talkativenessLevel(), CompanionContextCategory::music);
    EXPECT_NEAR(elapsed(), range.lower + 0.1 * (range.upper - range.lower), 0.03);
    EXPECT_FALSE(stage().desktopPresenceMessage());
    EXPECT_TRUE(cooling("ambient:expressive"));
    EXPECT_EQ(model->driveStore().drive().lastArchetype(), BehaviorArchetype::expressiveHold);
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

TEST_F(ActivityRoutines, AHoldDraggedAwayDuringItsMainWaitRestoresNothingButRecords)
{
    dial.value = 0.9; // the soundtrack overlay, a looping moment: one wait
    const auto task = start([this](TaskContext context) {
        return autonomy().performDesktopExpressiveHold(context, CompanionContextCategory::music);
    });
    EXPECT_EQ(model->status()->statusMessage(), QStringLiteral("Pebble leaned into the soundtrack"));
    step(2);
    stage().setDesktopIsDragging(true);
    const std::size_t before = changes.size();
    ASSERT_TRUE(runToEnd(task));
    EXPECT_EQ(changes.size(), before) << "no idle pose over the drag";
    EXPECT_TRUE(cooling("ambient:expressive"));
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

// The hold's choice by time of day: late at night an unknown context may get drowsy, by day it
// has no moment of its own.
struct DrowsyCase
{
    const char* name;
    int hour;
    int minute;
    bool drowsy;
};

class ExpressiveHoldHours : public ActivityRoutines, public ::testing::WithParamInterface<DrowsyCase>
{
};

TEST_P(ExpressiveHoldHours, UnknownContextGetsDrowsyOnlyAtNight)
{
    const DrowsyCase& row = GetParam();
    const QDateTime now = clock.now().toLocalTime();
    QDateTime target(now.date().addDays(1), QTime(row.hour, row.minute), now.timeZone());
    clock.advance(std::chrono::milliseconds(now.msecsTo(target)));
    dial.value = 0.2; // below 0.35
    const auto moment = autonomy().expressiveHoldMoment(CompanionContextCategory::unknown);
    EXPECT_EQ(moment.has_value(), row.drowsy);
    if (moment) {
        EXPECT_EQ(moment->status, QStringLiteral("Pebble got a little drowsy"));
    }
}

INSTANTIATE_TEST_SUITE_P(Hours, ExpressiveHoldHours,
                         ::testing::Values(DrowsyCase{"halfPastEleven", 23, 30, true},
                                           DrowsyCase{"fourFiftyNine", 4, 59, true},
                                           DrowsyCase{"fiveSharp", 5, 0, false},
                                           DrowsyCase{"tenToTen", 21, 59, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The document hold by how long the front context has lasted (more than 900 s is a lull) and how
// rested the companion is (an energy deficit under 15.625 is cozy), both at a draw of 0.1.
struct LullCase
{
    const char* name;
    double energyDeficit;
    std::optional<double> contextAgeSeconds;
    const char* caption;
};

class ExpressiveHoldLulls : public ActivityRoutines, public ::testing::WithParamInterface<LullCase>
{
protected:
    void arrangeDefaults() override
    {
        defaults->setJson(QString::fromLatin1(CompanionDriveStore::needsByUserKey),
                          storedNeedsWithEnergy(GetParam().energyDeficit, clock.now()));
    }
};

TEST_P(ExpressiveHoldLulls, FollowTheContextsAgeAndTheRest)
{
    const LullCase& row = GetParam();
    if (row.contextAgeSeconds) {
        ContextSnapshot snapshot;
        snapshot.capturedAt = clock.now().addMSecs(qint64(-*row.contextAgeSeconds * 1000));
        snapshot.frontmostApplicationName = QStringLiteral("Editor");
        snapshot.frontmostWindowTitle = QStringLiteral("notes.txt");
        model->desktopContext().applyContextSnapshot(snapshot, std::nullopt);
    }
    dial.value = 0.1;
    const auto moment = autonomy().expressiveHoldMoment(CompanionContextCategory::document);
    ASSERT_TRUE(moment);
    EXPECT_EQ(moment->status, QStringLiteral("Pebble") + QString::fromLatin1(row.caption));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpressiveHoldLulls,
    ::testing::Values(LullCase{"noContextRestedIsCozy", 5, std::nullopt, " settled into a cozy spot"},
                      LullCase{"noContextTiredKeepsCompany", 30, std::nullopt,
                               " settled into concentrated company"},
                      LullCase{"sixteenMinutesIsALull", 30, 960, " drifted into a lull"},
                      LullCase{"exactlyFifteenMinutesIsNot", 30, 900, " settled into concentrated company"},
                      LullCase{"freshContextRestedIsCozy", 5, 60, " settled into a cozy spot"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Context excursion ---

DesktopContextExcursionPlan excursionPlan()
{
    DesktopContextExcursionPlan plan;
    plan.targetProgress = 0.7;
    plan.targetLift = 180;
    plan.style = DesktopContextExcursionStyle::quietPerch;
    plan.status = QStringLiteral("Pebble found a quiet reading perch");
    plan.message = QStringLiteral("Reading \"Secret plans.txt\" with you.");
    plan.spokenMessage = QStringLiteral("Reading along in Editor.");
    plan.holdSeconds = 5;
    return plan;
}

TEST_F(ActivityRoutines, AnExcursionJumpsUpHoldsItsPoseAndComesBackDown)
{
    dial.value = 0.1;
    bool result = false;
    double highest = 0;
    const auto task = start([this, &result](TaskContext context) -> QCoro::Task<> {
        result = co_await autonomy().performContextExcursion(context, excursionPlan());
    });
    const double upDuration = DesktopAutonomyController::contextExcursionUpDuration(0.4);
    step(upDuration + 1.5, [&] { highest = std::max(highest, stage().desktopCompanionLift()); });
    EXPECT_DOUBLE_EQ(stage().desktopCompanionLift(), 180) << "perched on the window";
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), 0.7);
    EXPECT_GT(highest, 180) << "the arc rises above the perch";
    EXPECT_EQ(lastEmote(), QStringLiteral("rest"));
    EXPECT_TRUE(firstChangeTo(clip("sitting_A_phase2_loop"))) << "the quiet perch sits";
    EXPECT_EQ(model->status()->statusMessage(), QStringLiteral("Pebble found a quiet reading perch"));
    EXPECT_EQ(stage().desktopPresenceMessage(), QStringLiteral("Reading \"Secret plans.txt\" with you."));
    EXPECT_FALSE(cooling("routine:contextExcursion")) << "recorded only once back down";

    ASSERT_TRUE(runToEnd(task));
    EXPECT_TRUE(result);
    EXPECT_DOUBLE_EQ(stage().desktopCompanionLift(), 0);
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), 0.7);
    EXPECT_FALSE(stage().desktopIsAirborne());
    EXPECT_TRUE(cooling("routine:contextExcursion"));
    EXPECT_EQ(model->driveStore().drive().lastArchetype(), BehaviorArchetype::contextExcursion);
}

TEST_F(ActivityRoutines, ADragDuringTheExcursionsHoldSupersedesItWithoutRecord)
{
    bool result = true;
    const auto task = start([this, &result](TaskContext context) -> QCoro::Task<> {
        result = co_await autonomy().performContextExcursion(context, excursionPlan());
    });
    step(3);
    ASSERT_DOUBLE_EQ(stage().desktopCompanionLift(), 180);
    model->desktopPickupHold().startPickupHoldAnimation();
    stage().setDesktopIsDragging(true);
    ASSERT_TRUE(runToEnd(task));
    EXPECT_FALSE(result);
    EXPECT_FALSE(cooling("routine:contextExcursion"));
    EXPECT_NE(model->driveStore().drive().lastArchetype(), BehaviorArchetype::contextExcursion);
}

TEST_F(ActivityRoutines, AnExcursionToTheLeftTurnsFirst)
{
    DesktopContextExcursionPlan plan = excursionPlan();
    plan.targetProgress = 0.1;
    const auto task = start([this, plan](TaskContext context) -> QCoro::Task<> {
        co_await autonomy().performContextExcursion(context, plan);
    });
    step(0.3);
    EXPECT_TRUE(stage().desktopIsTurning() ||
                stage().desktopCompanionFacing() == DesktopCompanionFacing::left);
    ASSERT_TRUE(runToEnd(task));
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
}

// The jumps' timing and height, by the distance, the perch and the hold.
struct ExcursionJumpCase
{
    const char* name;
    double distance;
    double targetLift;
    double holdSeconds;
    double upDuration;
    double upPeak;
    double downDuration;
    double downPeak;
};

class ExcursionJumps : public ::testing::TestWithParam<ExcursionJumpCase>
{
};

TEST_P(ExcursionJumps, FollowTheDistanceThePerchAndTheHold)
{
    const ExcursionJumpCase& row = GetParam();
    EXPECT_NEAR(DesktopAutonomyController::contextExcursionUpDuration(row.distance), row.upDuration, 1e-9);
    EXPECT_NEAR(DesktopAutonomyController::contextExcursionUpPeak(900, 200, row.targetLift), row.upPeak,
                1e-9);
    EXPECT_NEAR(DesktopAutonomyController::contextExcursionDownDuration(row.holdSeconds), row.downDuration,
                1e-9);
    EXPECT_NEAR(DesktopAutonomyController::contextExcursionDownPeak(row.targetLift), row.downPeak, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExcursionJumps,
    ::testing::Values(ExcursionJumpCase{"halfTheStageIsCapped", 0.5, 100, 5, 1.46, 36, 1.06, 40},
                      ExcursionJumpCase{"inPlace", 0, 100, 1, 0.82, 36, 0.62, 40},
                      ExcursionJumpCase{"leftward", -0.1, 300, 3, 0.96, 72, 0.84, 48},
                      ExcursionJumpCase{"highPerch", 0.2, 1000, 2.5, 1.1, 198, 0.7, 124}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The spoken form of a cued line ---

struct CuedLineCase
{
    const char* name;
    QStringList shown;
    QStringList spoken;
    bool cueIsApplicationName;
    DesktopRoutineCuedLine expected;
};

class RoutineCuedLines : public ::testing::TestWithParam<CuedLineCase>
{
};

TEST_P(RoutineCuedLines, SpeakTheApplicationsNameOrNothing)
{
    DialRandomSource random;
    random.value = 0.6; // the second of two lines
    const CuedLineCase& row = GetParam();
    EXPECT_EQ(DesktopRoutineLines::draw(row.shown, row.spoken, row.cueIsApplicationName, random),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineCuedLines,
    ::testing::Values(CuedLineCase{"applicationCueIsSpokenAsShown",
                                   {"Hi Editor", "Busy in Editor"},
                                   {"Hi Editor", "Busy in Editor"},
                                   true,
                                   {QStringLiteral("Busy in Editor"), QStringLiteral("Busy in Editor")}},
                      CuedLineCase{"titleCueSpeaksTheSameLineWithTheName",
                                   {"Hi notes.txt", "Busy in notes.txt"},
                                   {"Hi Editor", "Busy in Editor"},
                                   false,
                                   {QStringLiteral("Busy in notes.txt"), QStringLiteral("Busy in Editor")}},
                      CuedLineCase{"unmatchedPoolsSpeakNothing",
                                   {"Hi notes.txt", "Busy in notes.txt"},
                                   {"Busy in Editor"},
                                   false,
                                   {QStringLiteral("Busy in notes.txt"), std::nullopt}},
                      CuedLineCase{"emptyPoolDrawsNothing", {}, {"Hi Editor"}, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Arc flight ---

TEST(ArcFlightShape, RisesToItsApexAtFortyPercentOfTheTime)
{
    EXPECT_DOUBLE_EQ(DesktopArcTraversal::arcHeightFraction(0.4), 1.0);
    EXPECT_NEAR(DesktopArcTraversal::travelFraction(0.4), 0.352, 1e-12);
    EXPECT_NEAR(DesktopArcTraversal::arcHeightFraction(0), 0, 1e-12);
    EXPECT_NEAR(DesktopArcTraversal::arcHeightFraction(1), 0, 1e-12);
    EXPECT_NEAR(DesktopArcTraversal::arcHeightFraction(0.7), std::sin(std::numbers::pi * 0.75), 1e-12);
    EXPECT_DOUBLE_EQ(DesktopArcTraversal::travelFraction(1), 1.0);
}

TEST_F(ActivityRoutines, AShortFlightStillTakesItsShortestTimeAndLandsOnTarget)
{
    bool landed = false;
    const std::uint64_t sequence = stage().beginDesktopMotionSequence();
    const auto task = start([this, sequence, &landed](TaskContext context) -> QCoro::Task<> {
        DesktopArcTraversalRequest request;
        request.sequenceID = sequence;
        request.targetProgress = 0.5;
        request.targetLift = 0;
        request.peakAdditionalLift = -500; // an arc below the floor is held on the floor
        request.duration = 0.1;
        request.emote = QStringLiteral("fly");
        landed = co_await flight().performDesktopArcTraversal(context, request);
    });
    EXPECT_TRUE(stage().desktopIsAirborne());
    EXPECT_EQ(lastEmote(), QStringLiteral("fly"));
    ASSERT_TRUE(runToEnd(task, 5));
    EXPECT_TRUE(landed);
    EXPECT_NEAR(elapsed(), 0.24, 0.03);
    EXPECT_FALSE(stage().desktopIsAirborne());
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), 0.5);
    EXPECT_DOUBLE_EQ(stage().desktopCompanionLift(), 0);
}

TEST_F(ActivityRoutines, ADragDuringAFlightEndsItAtTheNextFrame)
{
    bool landed = true;
    const std::uint64_t sequence = stage().beginDesktopMotionSequence();
    const auto task = start([this, sequence, &landed](TaskContext context) -> QCoro::Task<> {
        DesktopArcTraversalRequest request;
        request.sequenceID = sequence;
        request.targetProgress = 0.6;
        request.targetLift = 200;
        request.peakAdditionalLift = 40;
        request.duration = 1.2;
        request.emote = QStringLiteral("fly");
        landed = co_await flight().performDesktopArcTraversal(context, request);
    });
    step(0.5);
    const double progressAtDrag = stage().desktopCompanionProgress();
    stage().setDesktopIsDragging(true);
    step(0.03);
    EXPECT_TRUE(task.isFinished());
    EXPECT_FALSE(landed);
    EXPECT_FALSE(stage().desktopIsAirborne());
    EXPECT_NEAR(stage().desktopCompanionProgress(), progressAtDrag, 0.02) << "left where it was";
}

// --- Choice ---

TEST_F(ActivityRoutines, TheInPlaceCandidatesAreOfferedOnceTheRoutinesExist)
{
    const auto offered =
        autonomy().availableBehaviorCandidates(CompanionContextCategory::unknown, UserPresence::away);
    const auto has = [&offered](BehaviorCandidate::Dispatch::Kind kind) {
        return std::any_of(offered.begin(), offered.end(), [kind](const BehaviorCandidate& candidate) {
            return candidate.dispatch.kind == kind;
        });
    };
    EXPECT_TRUE(has(BehaviorCandidate::Dispatch::Kind::sit));
    EXPECT_TRUE(has(BehaviorCandidate::Dispatch::Kind::hop));
    EXPECT_TRUE(has(BehaviorCandidate::Dispatch::Kind::expressiveHold));
}

TEST_F(ActivityRoutines, TheRoamingLoopPerformsTheRoutinesItChooses)
{
    dial.value = 0.3;
    autonomy().startDesktopRoaming();
    const auto performedOne = [this] {
        for (const char* key : {"ambient:sit", "ambient:hop", "ambient:expressive", "routine:recharge",
                                "routine:contextExcursion"})
            if (model->autonomy()->desktopIdleActivityCooldowns().cooldownEnd(QString::fromLatin1(key)))
                return true;
        return false;
    };
    for (double spent = 0; spent < 300 && !performedOne(); spent += 0.05)
        clock.advance(std::chrono::milliseconds(50));
    EXPECT_TRUE(performedOne()) << "a routine ran to its end and marked its cooldown";
    autonomy().stopDesktopRoaming();
}

} // namespace
} // namespace plumora::testing
