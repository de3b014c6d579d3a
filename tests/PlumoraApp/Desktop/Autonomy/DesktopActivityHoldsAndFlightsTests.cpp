#include "PlumoraApp/Desktop/Autonomy/DesktopActivityRoutinesFixture.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextExcursions.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"

#include <QTimeZone>

namespace plumora::testing {
namespace {

// --- Expressive hold ---

TEST_F(ActivityRoutines, AMusicHoldGroovesForItsHoldThenRecordsItsCooldown)
{
    dial.value = 0.1; // the groovy reaction (below 0.4)
    const auto task = start([this](TaskContext context) {
        return autonomy().expressiveHolds().performDesktopExpressiveHold(context,
                                                                         CompanionContextCategory::music);
    });
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 1);
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Pebble caught the rhythm"));
    ASSERT_TRUE(runToEnd(task));
    const auto range = CompanionAutonomyBehaviorPolicy::expressiveHoldRange(
        model->desktopSubsystemParts().responses->talkativeness.get()->talkativenessLevel(),
        CompanionContextCategory::music);
    EXPECT_NEAR(elapsed(), range.lower + 0.1 * (range.upper - range.lower), 0.03);
    EXPECT_FALSE(stage().desktopPresenceMessage());
    EXPECT_TRUE(cooling("ambient:expressive"));
    EXPECT_EQ((*model->desktopAutonomyParts().driveStore).drive().lastArchetype(),
              BehaviorArchetype::expressiveHold);
    EXPECT_EQ(autonomy().inPlaceActivityMenuToleranceDepth(), 0);
}

TEST_F(ActivityRoutines, AHoldDraggedAwayDuringItsMainWaitRestoresNothingButRecords)
{
    dial.value = 0.9; // the soundtrack overlay, a looping moment: one wait
    const auto task = start([this](TaskContext context) {
        return autonomy().expressiveHolds().performDesktopExpressiveHold(context,
                                                                         CompanionContextCategory::music);
    });
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Pebble leaned into the soundtrack"));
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
    const auto moment = autonomy().expressiveHolds().expressiveHoldMoment(CompanionContextCategory::unknown);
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
        (*model->desktopAutonomyParts().desktopContext).applyContextSnapshot(snapshot, std::nullopt);
    }
    dial.value = 0.1;
    const auto moment = autonomy().expressiveHolds().expressiveHoldMoment(CompanionContextCategory::document);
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
        result = co_await autonomy().excursions().performContextExcursion(context, excursionPlan());
    });
    const double upDuration = DesktopContextExcursions::contextExcursionUpDuration(0.4);
    step(upDuration + 1.5, [&] { highest = std::max(highest, stage().desktopCompanionLift()); });
    EXPECT_DOUBLE_EQ(stage().desktopCompanionLift(), 180) << "perched on the window";
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), 0.7);
    EXPECT_GT(highest, 180) << "the arc rises above the perch";
    EXPECT_EQ(lastEmote(), QStringLiteral("rest"));
    EXPECT_TRUE(firstChangeTo(clip("sitting_A_phase2_loop"))) << "the quiet perch sits";
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Pebble found a quiet reading perch"));
    EXPECT_EQ(stage().desktopPresenceMessage(), QStringLiteral("Reading \"Secret plans.txt\" with you."));
    EXPECT_FALSE(cooling("routine:contextExcursion")) << "recorded only once back down";

    ASSERT_TRUE(runToEnd(task));
    EXPECT_TRUE(result);
    EXPECT_DOUBLE_EQ(stage().desktopCompanionLift(), 0);
    EXPECT_DOUBLE_EQ(stage().desktopCompanionProgress(), 0.7);
    EXPECT_FALSE(stage().desktopIsAirborne());
    EXPECT_TRUE(cooling("routine:contextExcursion"));
    EXPECT_EQ((*model->desktopAutonomyParts().driveStore).drive().lastArchetype(),
              BehaviorArchetype::contextExcursion);
}

TEST_F(ActivityRoutines, ADragDuringTheExcursionsHoldSupersedesItWithoutRecord)
{
    bool result = true;
    const auto task = start([this, &result](TaskContext context) -> QCoro::Task<> {
        result = co_await autonomy().excursions().performContextExcursion(context, excursionPlan());
    });
    step(3);
    ASSERT_DOUBLE_EQ(stage().desktopCompanionLift(), 180);
    (*model->desktopSubsystemParts().responses->desktopPickupHold).startPickupHoldAnimation();
    stage().setDesktopIsDragging(true);
    ASSERT_TRUE(runToEnd(task));
    EXPECT_FALSE(result);
    EXPECT_FALSE(cooling("routine:contextExcursion"));
    EXPECT_NE((*model->desktopAutonomyParts().driveStore).drive().lastArchetype(),
              BehaviorArchetype::contextExcursion);
}

TEST_F(ActivityRoutines, AnExcursionToTheLeftTurnsFirst)
{
    DesktopContextExcursionPlan plan = excursionPlan();
    plan.targetProgress = 0.1;
    const auto task = start([this, plan](TaskContext context) -> QCoro::Task<> {
        co_await autonomy().excursions().performContextExcursion(context, plan);
    });
    step(0.3);
    EXPECT_TRUE(stage().desktopIsTurning() ||
                stage().desktopCompanionFacing() == DesktopCompanionFacing::left);
    ASSERT_TRUE(runToEnd(task));
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
}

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
    const auto offered = autonomy().choice().availableBehaviorCandidates(CompanionContextCategory::unknown,
                                                                         UserPresence::away);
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
            if (model->desktopAutonomyParts().autonomy.get()->desktopIdleActivityCooldowns().cooldownEnd(
                    QString::fromLatin1(key)))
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
