#include "PlumoraCore/Behavior/CompanionBehaviorTuning.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace plumora {
namespace {

const CompanionBehaviorTuning& standardTuning()
{
    return CompanionBehaviorTuning::standard();
}

struct UrgencyCase
{
    const char* name;
    double deficit;
    double urgency;
};

class UrgencyCurve : public ::testing::TestWithParam<UrgencyCase>
{
};

TEST_P(UrgencyCurve, InterpolatesTheStandardCurve)
{
    EXPECT_NEAR(standardTuning().urgency(GetParam().deficit), GetParam().urgency, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, UrgencyCurve,
                         ::testing::Values(UrgencyCase{"negativeDeficitIsTheFirstPoint", -5, 0},
                                           UrgencyCase{"betweenTheFirstPoints", 10, 1.5},
                                           UrgencyCase{"exactlyOnAPoint", 20, 3},
                                           UrgencyCase{"middle", 50, 14.5}, UrgencyCase{"high", 90, 56},
                                           UrgencyCase{"full", 100, 72},
                                           UrgencyCase{"beyondFullIsClampedToFull", 150, 72}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UrgencyCurve, EmptyCurveAndRepeatedPointsStayDefined)
{
    CompanionBehaviorTuning tuning = standardTuning();
    tuning.urgencyCurve.clear();
    EXPECT_EQ(tuning.urgency(50), 0);
    tuning.urgencyCurve = {{0, 0}, {50, 10}, {50, 30}, {100, 40}};
    // A vertical step takes the upper point's urgency rather than dividing by zero.
    EXPECT_EQ(tuning.urgency(50), 10);
    EXPECT_EQ(tuning.urgency(75), 35);
}

struct FamilyCase
{
    const char* name;
    const char* family;
    std::optional<const char*> emote;
    BehaviorArchetype archetype;
};

class FamilyArchetypes : public ::testing::TestWithParam<FamilyCase>
{
};

TEST_P(FamilyArchetypes, FamilyFirstThenTheLowerCasedEmote)
{
    const auto& row = GetParam();
    const std::optional<QString> emote =
        row.emote ? std::optional<QString>(QString::fromLatin1(*row.emote)) : std::nullopt;
    EXPECT_EQ(standardTuning().archetype(QString::fromLatin1(row.family), emote), row.archetype);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FamilyArchetypes,
    ::testing::Values(
        FamilyCase{"familyWinsOverEmote", "music", "tired", BehaviorArchetype::playfulHobby},
        FamilyCase{"familyIdsAreCaseSensitive", "Music", std::nullopt, BehaviorArchetype::calmHobby},
        FamilyCase{"emotesAreLowerCased", "unlisted", "Happy", BehaviorArchetype::playfulHobby},
        FamilyCase{"tiredRests", "unlisted", "tired", BehaviorArchetype::restNap},
        FamilyCase{"watchWatches", "unlisted", "watch", BehaviorArchetype::watchHobby},
        FamilyCase{"focusedFocuses", "unlisted", "FOCUSED", BehaviorArchetype::focusHobby},
        FamilyCase{"unknownEmoteIsCalm", "unlisted", "grumpy", BehaviorArchetype::calmHobby},
        FamilyCase{"readingIsFocus", "reading", std::nullopt, BehaviorArchetype::focusHobby},
        FamilyCase{"bedIsRest", "bed", std::nullopt, BehaviorArchetype::restNap},
        FamilyCase{"chefGrooms", "chef", std::nullopt, BehaviorArchetype::groomHobby},
        FamilyCase{"dancingBIsPlayful", "dancing_B", std::nullopt, BehaviorArchetype::playfulHobby}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StandardTuning, EveryArchetypeHasAProfileAndAWeightInEveryPhase)
{
    const auto& tuning = standardTuning();
    EXPECT_EQ(tuning.familyArchetypes.size(), 23u);
    for (const BehaviorArchetype archetype : allCases<BehaviorArchetype>) {
        EXPECT_TRUE(tuning.archetypeProfiles.contains(archetype)) << rawValue(archetype).toStdString();
        for (const TimeOfDayPhase phase : allCases<TimeOfDayPhase>)
            EXPECT_TRUE(tuning.timeOfDayWeights.at(phase).contains(archetype))
                << rawValue(archetype).toStdString() << " " << rawValue(phase).toStdString();
    }
    for (const UserPresence presence : allCases<UserPresence>)
        EXPECT_EQ(tuning.presenceMultipliers.at(presence).size(), allCases<BehaviorPlace>.size());
}

TEST(StandardTuning, WhileTheUserIsActiveOnlyInPlaceAndNearbyAreOffered)
{
    const auto& active = standardTuning().presenceMultipliers.at(UserPresence::active);
    EXPECT_GT(active.at(BehaviorPlace::inPlace), 0);
    EXPECT_GT(active.at(BehaviorPlace::nearby), 0);
    EXPECT_EQ(active.at(BehaviorPlace::roaming), 0);
    EXPECT_EQ(active.at(BehaviorPlace::perch), 0);
    EXPECT_EQ(active.at(BehaviorPlace::windowPerch), 0);
}

TEST(StandardTuning, SetPointsByPhase)
{
    EXPECT_EQ(standardTuning().setPoints(TimeOfDayPhase::midday), (CompanionNeedsVector{40, 60, 55, 50}));
    EXPECT_EQ(standardTuning().setPoints(TimeOfDayPhase::night), (CompanionNeedsVector{70, 40, 45, 45}));
    EXPECT_EQ(standardTuning().setPoints(TimeOfDayPhase::morning), (CompanionNeedsVector{50, 50, 50, 50}));
    EXPECT_EQ(standardTuning().setPoints(TimeOfDayPhase::evening), (CompanionNeedsVector{50, 50, 50, 50}));
}

struct PresenceCase
{
    const char* name;
    double seconds;
    UserPresence presence;
};

class PresenceThresholds : public ::testing::TestWithParam<PresenceCase>
{
};

TEST_P(PresenceThresholds, EachThresholdBelongsToTheLaterPresence)
{
    EXPECT_EQ(standardTuning().presence(GetParam().seconds), GetParam().presence);
}

INSTANTIATE_TEST_SUITE_P(Cases, PresenceThresholds,
                         ::testing::Values(PresenceCase{"justTyped", 0, UserPresence::active},
                                           PresenceCase{"justBeforeIdle", 44.9, UserPresence::active},
                                           PresenceCase{"idleAt45", 45, UserPresence::idle},
                                           PresenceCase{"justBeforeAway", 299.9, UserPresence::idle},
                                           PresenceCase{"awayAt300", 300, UserPresence::away}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PhaseCase
{
    const char* name;
    int hour;
    int minute;
    TimeOfDayPhase phase;
};

class TimeOfDay : public ::testing::TestWithParam<PhaseCase>
{
};

TEST_P(TimeOfDay, ResolvesByTheLocalHour)
{
    const auto& row = GetParam();
    const QDateTime local(QDate(2026, 3, 14), QTime(row.hour, row.minute), Qt::LocalTime);
    EXPECT_EQ(TimeOfDayPhases::resolve(local), row.phase);
    // The same instant given in UTC still reads the local hour.
    EXPECT_EQ(TimeOfDayPhases::resolve(local.toUTC()), row.phase);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeOfDay,
                         ::testing::Values(PhaseCase{"midnightIsNight", 0, 0, TimeOfDayPhase::night},
                                           PhaseCase{"justBeforeFiveIsNight", 4, 59, TimeOfDayPhase::night},
                                           PhaseCase{"fiveIsMorning", 5, 0, TimeOfDayPhase::morning},
                                           PhaseCase{"elevenIsMidday", 11, 0, TimeOfDayPhase::midday},
                                           PhaseCase{"justBeforeFiveInTheAfternoonIsMidday", 16, 59,
                                                     TimeOfDayPhase::midday},
                                           PhaseCase{"lateEvening", 21, 59, TimeOfDayPhase::evening},
                                           PhaseCase{"tenAtNightIsNight", 22, 0, TimeOfDayPhase::night}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
