#include "PlumoraCore/Behavior/CompanionDriveState.h"

#include "PlumoraAppSupport/JsonRecord.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

QDateTime localAt(int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, 14), QTime(hour, minute), Qt::LocalTime);
}

void expectNeeds(const CompanionNeeds& needs, double energy, double play, double curiosity, double comfort,
                 double tolerance = 0.01)
{
    EXPECT_NEAR(needs.energyDeficit, energy, tolerance);
    EXPECT_NEAR(needs.playDeficit, play, tolerance);
    EXPECT_NEAR(needs.curiosityDeficit, curiosity, tolerance);
    EXPECT_NEAR(needs.comfortDeficit, comfort, tolerance);
}

BehaviorCandidate candidate(BehaviorArchetype archetype)
{
    return {archetype, CompanionBehaviorTuning::standard().place(archetype),
            BehaviorCandidate::Dispatch::of(BehaviorCandidate::Dispatch::Kind::sit)};
}

TEST(DriveAdvance, GrowsAndRelaxesTowardTheMiddaySetPoints)
{
    auto drive = CompanionDriveState::initial(localAt(12));
    drive.advance(localAt(12, 10), UserPresence::active, CompanionBehaviorTuning::standard());
    expectNeeds(drive.needs(), 60.06, 72.18, 67.75, 62.90);
    EXPECT_EQ(drive.lastDecayAt(), localAt(12, 10));
}

TEST(DriveAdvance, MorningAndEveningRelaxTowardFifty)
{
    for (const int hour : {8, 19}) {
        auto drive = CompanionDriveState::initial(localAt(hour));
        drive.advance(localAt(hour, 10), UserPresence::away, CompanionBehaviorTuning::standard());
        expectNeeds(drive.needs(), 62.90, 69.35, 66.34, 62.90);
    }
}

TEST(DriveAdvance, AnEarlierInstantChangesNothingButTheDecayMark)
{
    CompanionDriveState drive({10, 20, 30, 40}, CompanionBehaviorLine::playing, localAt(12), localAt(12));
    drive.advance(localAt(11), UserPresence::idle, CompanionBehaviorTuning::standard());
    expectNeeds(drive.needs(), 10, 20, 30, 40, 0);
    EXPECT_EQ(drive.lastDecayAt(), localAt(11));
    EXPECT_EQ(drive.line(), CompanionBehaviorLine::playing);
}

TEST(DriveAdvance, AfterManyHoursTheNeedsSitAtTheSetPointsOfTheNewPhase)
{
    auto drive = CompanionDriveState::initial(localAt(9));
    // Growth caps at 100 before the relaxation, which then lands on the night's set points.
    drive.advance(localAt(23, 30), UserPresence::away, CompanionBehaviorTuning::standard());
    expectNeeds(drive.needs(), 70, 40, 45, 45, 0.001);
}

TEST(DriveOutcome, RelievesWithoutGoingBelowZeroAndMovesTheLine)
{
    CompanionDriveState drive({10, 50, 50, 5}, CompanionBehaviorLine::resting, localAt(12), localAt(12));
    drive.applyOutcome(candidate(BehaviorArchetype::restNap), localAt(12, 5));
    expectNeeds(drive.needs(), 0, 50, 50, 0, 0);
    EXPECT_EQ(drive.line(), CompanionBehaviorLine::waking);
    EXPECT_EQ(drive.lineStartedAt(), localAt(12, 5));
    EXPECT_EQ(drive.lastArchetype(), BehaviorArchetype::restNap);
    // Outcomes do not advance the needs in time.
    EXPECT_EQ(drive.lastDecayAt(), localAt(12));
}

TEST(DriveOutcome, CostsRaiseTheDeficitsUpToTheCap)
{
    CompanionDriveState drive({90, 50, 50, 98}, CompanionBehaviorLine::neutral, localAt(12), localAt(12));
    drive.applyOutcome(candidate(BehaviorArchetype::hop), localAt(12));
    expectNeeds(drive.needs(), 100, 34, 50, 100, 0);
    EXPECT_EQ(drive.line(), CompanionBehaviorLine::windingDown);
}

struct LineCase
{
    BehaviorArchetype archetype;
    CompanionBehaviorLine start;
    CompanionBehaviorLine outcome;
};

TEST(DriveLines, BeginningAndFinishingFollowTheArchetype)
{
    const LineCase rows[] = {
        {BehaviorArchetype::restNap, CompanionBehaviorLine::resting, CompanionBehaviorLine::waking},
        {BehaviorArchetype::playfulHobby, CompanionBehaviorLine::playing, CompanionBehaviorLine::windingDown},
        {BehaviorArchetype::focusHobby, CompanionBehaviorLine::focusedHobby,
         CompanionBehaviorLine::focusedHobby},
        {BehaviorArchetype::contextExcursion, CompanionBehaviorLine::watching,
         CompanionBehaviorLine::watching},
        {BehaviorArchetype::freeRoam, CompanionBehaviorLine::roaming, CompanionBehaviorLine::roaming},
        {BehaviorArchetype::groomHobby, CompanionBehaviorLine::settling, CompanionBehaviorLine::settling},
        {BehaviorArchetype::specialEvent, CompanionBehaviorLine::neutral, CompanionBehaviorLine::neutral},
    };
    for (const LineCase& row : rows) {
        auto drive = CompanionDriveState::initial(localAt(12));
        drive.beginBehavior(candidate(row.archetype), localAt(12, 1));
        EXPECT_EQ(drive.line(), row.start) << rawValue(row.archetype).toStdString();
        EXPECT_EQ(drive.lastArchetype(), row.archetype);
        EXPECT_EQ(drive.needs(), CompanionNeeds{}) << "beginning changes no need";
        drive.applyOutcome(candidate(row.archetype), localAt(12, 2));
        EXPECT_EQ(drive.line(), row.outcome) << rawValue(row.archetype).toStdString();
    }
}

TEST(DriveContextNudge, LowersEnergyAndRaisesCuriosityWithinBounds)
{
    CompanionDriveState drive({1, 50, 99, 50}, CompanionBehaviorLine::watching, localAt(12), localAt(12));
    drive.nudgeForContextChange();
    expectNeeds(drive.needs(), 0, 50, 100, 50, 0);
    EXPECT_EQ(drive.line(), CompanionBehaviorLine::watching);
}

TEST(DriveRestore, ClampsDeficitsAndReadsAnUnknownLineAsNeutral)
{
    const QDateTime now = localAt(12);
    const CompanionBehaviorNeedsSnapshot stored{
        -5, 140, 30, 60, QStringLiteral("daydreaming"), ReferenceDate(now)};
    const auto drive = CompanionDriveState::restored(stored, now);
    expectNeeds(drive.needs(), 0, 100, 30, 60, 0);
    EXPECT_EQ(drive.line(), CompanionBehaviorLine::neutral);
    EXPECT_FALSE(drive.lastArchetype());
    EXPECT_EQ(drive.lineStartedAt(), now);
}

TEST(DriveRestore, CatchesUpTheTimeTheProgramWasClosed)
{
    const QDateTime now = localAt(12);
    const CompanionBehaviorNeedsSnapshot stored{
        10, 10, 10, 10, QStringLiteral("resting"), ReferenceDate(now.addDays(-1))};
    const auto drive = CompanionDriveState::restored(stored, now);
    expectNeeds(drive.needs(), 40, 60, 55, 50, 0.001);
    EXPECT_EQ(drive.line(), CompanionBehaviorLine::resting);
    EXPECT_EQ(drive.lastDecayAt(), now);
}

TEST(NeedsSnapshot, KeepsItsSixKeysAndRequiresEveryOne)
{
    const CompanionBehaviorNeedsSnapshot snapshot{
        1.5, 2, 3, 4, QStringLiteral("roaming"), ReferenceDate::fromSecondsSinceReference(800000000.25)};
    const Json json = record::encode(snapshot);
    EXPECT_EQ(json, Json::parse(R"({"energyDeficit":1.5,"playDeficit":2,"curiosityDeficit":3,
        "comfortDeficit":4,"line":"roaming","lastDecayAt":800000000.25})"));
    EXPECT_EQ(record::decode<CompanionBehaviorNeedsSnapshot>(json), snapshot);
    for (const char* key :
         {"energyDeficit", "playDeficit", "curiosityDeficit", "comfortDeficit", "line", "lastDecayAt"}) {
        Json missing = json;
        missing.erase(key);
        EXPECT_THROW(record::decode<CompanionBehaviorNeedsSnapshot>(missing), JsonDecodeError) << key;
    }
}

TEST(NeedsSnapshot, StoresTheDecayMarkAsSecondsSince2001)
{
    const QDateTime instant(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC);
    CompanionDriveState drive({}, CompanionBehaviorLine::neutral, instant, instant);
    EXPECT_EQ(drive.snapshot().lastDecayAt.secondsSinceReference(), 86400);
    EXPECT_EQ(drive.snapshot().line, QStringLiteral("neutral"));
}

} // namespace
} // namespace plumora
