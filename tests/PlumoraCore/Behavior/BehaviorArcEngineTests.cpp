#include "PlumoraCore/Behavior/BehaviorArcEngine.h"

#include "PlumoraAppSupport/RandomSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace plumora {
namespace {

using A = BehaviorArchetype;
using Kind = BehaviorCandidate::Dispatch::Kind;

const CompanionBehaviorTuning& arcTuning()
{
    return CompanionBehaviorTuning::standard();
}

BehaviorCandidate candidate(A archetype, BehaviorPlace place, Kind kind = Kind::idleVariation)
{
    return {archetype, place, BehaviorCandidate::Dispatch::of(kind)};
}

BehaviorCandidate standardCandidate(A archetype)
{
    return candidate(archetype, arcTuning().place(archetype));
}

const auto noCooldowns = [](const BehaviorCandidate&) { return false; };

TEST(UrgencyRelief, CountsOnlyTheNeedsABehaviourLowers)
{
    const CompanionNeeds tired{60, 50, 50, 50};
    EXPECT_NEAR(BehaviorArcEngine::urgencyRelief(tired, A::restNap, arcTuning()), 18.9, 1e-9);
    EXPECT_NEAR(BehaviorArcEngine::urgencyRelief({10, 10, 10, 10}, A::restNap, arcTuning()), 3.0, 1e-9);
    EXPECT_NEAR(BehaviorArcEngine::urgencyRelief(tired, A::idleVariant, arcTuning()), 3.3, 1e-9);
    // A hop costs energy and comfort; only its play relief counts.
    EXPECT_NEAR(BehaviorArcEngine::urgencyRelief({50, 50, 50, 50}, A::hop, arcTuning()), 14.5 - 7.2, 1e-9);
}

TEST(UrgencyRelief, NothingWithoutAProfileOrWithoutARelievingEntry)
{
    CompanionBehaviorTuning tuning = arcTuning();
    tuning.archetypeProfiles.erase(A::sit);
    tuning.archetypeProfiles[A::hop].advertisement = {5, 0, 3, 1};
    EXPECT_EQ(BehaviorArcEngine::urgencyRelief({90, 90, 90, 90}, A::sit, tuning), 0);
    EXPECT_EQ(BehaviorArcEngine::urgencyRelief({90, 90, 90, 90}, A::hop, tuning), 0);
}

TEST(LineContinuation, ByArchetypeOrForRoamingAlsoByPlace)
{
    using L = CompanionBehaviorLine;
    EXPECT_TRUE(BehaviorArcEngine::continues(candidate(A::specialEvent, BehaviorPlace::nearby), L::roaming));
    EXPECT_FALSE(
        BehaviorArcEngine::continues(candidate(A::specialEvent, BehaviorPlace::inPlace), L::roaming));
    EXPECT_TRUE(BehaviorArcEngine::continues(standardCandidate(A::windowPerch), L::watching));
    EXPECT_TRUE(BehaviorArcEngine::continues(standardCandidate(A::groomHobby), L::windingDown));
    EXPECT_TRUE(BehaviorArcEngine::continues(standardCandidate(A::expressiveHold), L::waking));
    EXPECT_FALSE(BehaviorArcEngine::continues(standardCandidate(A::restNap), L::waking));
    for (const A archetype : allCases<A>)
        EXPECT_FALSE(BehaviorArcEngine::continues(standardCandidate(archetype), L::neutral));
}

TEST(Ranking, ScoreIsMultiplierTimesReliefTimesWeightPlusBonuses)
{
    // Sit at midday for an active user after a hop: relief (20 - 9.55) + (14.5 - 7.2) = 17.75,
    // times the midday weight 0.32, plus the hop follow-up 6.
    const auto ranked = BehaviorArcEngine::rank(
        {standardCandidate(A::sit)}, {60, 50, 50, 50}, UserPresence::active, TimeOfDayPhase::midday,
        CompanionBehaviorLine::neutral, A::hop, noCooldowns, arcTuning());
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_NEAR(ranked.front().score, 17.75 * 0.32 + 6, 1e-9);
}

TEST(Ranking, ACandidateThatRelievesNothingStillEarnsTheLineBonus)
{
    CompanionBehaviorTuning tuning = arcTuning();
    tuning.archetypeProfiles[A::freeRoam].advertisement = {5, 5, 5, 5};
    const auto ranked = BehaviorArcEngine::rank({standardCandidate(A::freeRoam)}, {}, UserPresence::away,
                                                TimeOfDayPhase::morning, CompanionBehaviorLine::roaming,
                                                std::nullopt, noCooldowns, tuning);
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_EQ(ranked.front().score, tuning.inertiaMargin);
}

TEST(Ranking, DropsCandidatesOnCooldownOrWithoutAPositiveMultiplier)
{
    const std::vector<BehaviorCandidate> offered{standardCandidate(A::freeRoam), standardCandidate(A::hop),
                                                 standardCandidate(A::sit)};
    // Free roaming would carry on the roaming line, but an active user's multiplier for it is 0.
    const auto ranked = BehaviorArcEngine::rank(
        offered, {}, UserPresence::active, TimeOfDayPhase::midday, CompanionBehaviorLine::roaming,
        std::nullopt, [](const BehaviorCandidate& c) { return c.archetype == A::hop; }, arcTuning());
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_EQ(ranked.front().candidate.archetype, A::sit);

    const auto none = BehaviorArcEngine::rank(
        {standardCandidate(A::sit)}, {}, UserPresence::away, TimeOfDayPhase::midday,
        CompanionBehaviorLine::neutral, std::nullopt, [](const BehaviorCandidate&) { return true; },
        arcTuning());
    EXPECT_TRUE(none.empty());
}

TEST(Ranking, EqualScoresKeepTheOfferedOrder)
{
    CompanionBehaviorTuning tuning = arcTuning();
    for (auto& [archetype, profile] : tuning.archetypeProfiles)
        profile.advertisement = {-10, 0, 0, 0};
    tuning.timeOfDayWeights.clear();
    const std::vector<BehaviorCandidate> offered{standardCandidate(A::hop), standardCandidate(A::sit),
                                                 standardCandidate(A::calmHobby),
                                                 standardCandidate(A::restNap)};
    const auto ranked =
        BehaviorArcEngine::rank(offered, {}, UserPresence::away, TimeOfDayPhase::night,
                                CompanionBehaviorLine::neutral, std::nullopt, noCooldowns, tuning);
    ASSERT_EQ(ranked.size(), offered.size());
    for (std::size_t index = 0; index < offered.size(); ++index)
        EXPECT_EQ(ranked[index].candidate, offered[index]);
}

std::vector<BehaviorArcEngine::Scored> scored(std::initializer_list<double> scores)
{
    std::vector<BehaviorArcEngine::Scored> result;
    int index = 0;
    for (const double score : scores) {
        BehaviorCandidate c = standardCandidate(allCases<A>[static_cast<std::size_t>(index++)]);
        result.push_back({c, score});
    }
    return result;
}

TEST(Selection, NothingToChooseFrom)
{
    SeededRandomSource random(1);
    EXPECT_FALSE(BehaviorArcEngine::select({}, 3, random));
    EXPECT_FALSE(BehaviorArcEngine::select(scored({5, 4}), 0, random));
    EXPECT_FALSE(BehaviorArcEngine::select(scored({5, 4}), -2, random));
    // Offered, but no score is positive.
    EXPECT_FALSE(BehaviorArcEngine::select(scored({0, -1, -2, -3}), 3, random));
}

struct DrawCase
{
    const char* name;
    std::vector<double> scores;
    double unit;
    std::size_t chosen;
};

class WeightedDraw : public ::testing::TestWithParam<DrawCase>
{
};

TEST_P(WeightedDraw, ChoosesByWeightAmongTheBestThree)
{
    const auto& row = GetParam();
    std::vector<BehaviorArcEngine::Scored> list;
    for (std::size_t index = 0; index < row.scores.size(); ++index)
        list.push_back({standardCandidate(allCases<A>[index]), row.scores[index]});
    ScriptedRandomSource random{row.unit};
    const auto pick = BehaviorArcEngine::select(list, 3, random);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->archetype, allCases<A>[row.chosen]);
}

INSTANTIATE_TEST_SUITE_P(Cases, WeightedDraw,
                         ::testing::Values(DrawCase{"lowDrawTakesTheFirst", {5, 5, 5, 5}, 0.0, 0},
                                           DrawCase{"middleDrawTakesTheSecond", {5, 5, 5, 5}, 0.5, 1},
                                           // The fourth of four equal scores lies outside the best three.
                                           DrawCase{"highestDrawStopsAtTheThird", {5, 5, 5, 5}, 0.9999, 2},
                                           DrawCase{"threeQuartersGoToTheNine", {9, 3, -4}, 0.7499, 0},
                                           DrawCase{"theRestGoesToTheThree", {9, 3, -4}, 0.7501, 1},
                                           DrawCase{"aNegativeScoreIsNeverDrawn", {9, 3, -4}, 0.9999, 1},
                                           // The list is put in score order before drawing.
                                           DrawCase{"unsortedInputIsSorted", {1, 10, 0}, 0.5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
