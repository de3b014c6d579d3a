#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class DesktopTravelPlanning : public DesktopPartsTest
{
protected:
    ScriptedRandomSource random;
    DesktopTravelPlanner planner{stage, scene, random};
};

Json walkVariants()
{
    const Json walk =
        Json::array({{{"name", "stroll"}, {"weight", 1.0}, {"animation", "walk_stroll"}, {"speed", 2.0}},
                     {{"name", "shuffle"}, {"weight", 3.0}, {"animation", "walk_shuffle"}, {"speed", 0.1}}});
    return desktopTestAnimations(
        {{"movement", {{"walk", walk}, {"run", Json::array()}, {"trot", Json::array()}}}});
}

TEST_F(DesktopTravelPlanning, AsksOrchestrationForThePaceOfTheRemainingDistanceInTheCurrentContext)
{
    stage.setDesktopCompanionProgress(0.2);
    fakes.orchestration.pace = DesktopTravelPace::run;
    random.push(0.5); // variance drawn from 1...1
    const auto plan = planner.desktopTravelPlan(0.7, std::nullopt, {1.0, 1.0});
    EXPECT_NEAR(*fakes.orchestration.askedPaceDistance, 0.5, 1e-12);
    EXPECT_EQ(fakes.orchestration.askedPaceCategory, CompanionContextCategory::coding);
    EXPECT_EQ(plan.pace, DesktopTravelPace::run);
    EXPECT_EQ(plan.targetProgress, 0.7);
    EXPECT_NEAR(plan.duration, 1.7, 1e-12); // 0.5 x 3.4 s, no variants in a pack-less stage
    EXPECT_FALSE(plan.animationName.has_value());
}

TEST_F(DesktopTravelPlanning, PicksAVariantByWeightAndItsSpeedShortensOrStretchesTheWalk)
{
    selectPack(desktopTestPack("mossy", "Mossy", walkVariants()));
    stage.setDesktopCompanionProgress(0.0);

    random.push(0.1); // within the first quarter of the weights: stroll (speed 2)
    random.push(0.0); // variance 1
    const auto stroll = planner.desktopTravelPlan(1.0, DesktopTravelPace::walk, {1.0, 1.0});
    EXPECT_EQ(stroll.animationName, QStringLiteral("walk_stroll"));
    EXPECT_NEAR(stroll.duration, 3.3, 1e-12);
    EXPECT_FALSE(fakes.orchestration.askedPaceDistance.has_value()); // the override wins

    random.push(0.9); // shuffle, whose speed 0.1 counts as 0.18
    random.push(0.0);
    const auto shuffle = planner.desktopTravelPlan(1.0, DesktopTravelPace::walk, {1.0, 1.0});
    EXPECT_EQ(shuffle.animationName, QStringLiteral("walk_shuffle"));
    EXPECT_NEAR(shuffle.duration, 6.6 / 0.18, 1e-9);
}

TEST_F(DesktopTravelPlanning, VariantsThatWeighNothingArePickedEvenly)
{
    const Json walk =
        Json::array({{{"name", "stroll"}, {"weight", 0.0}, {"animation", "walk_stroll"}, {"speed", 1.0}},
                     {{"name", "shuffle"}, {"weight", -2.0}, {"animation", "walk_shuffle"}, {"speed", 1.0}}});
    selectPack(desktopTestPack(
        "mossy", "Mossy",
        desktopTestAnimations(
            {{"movement", {{"walk", walk}, {"run", Json::array()}, {"trot", Json::array()}}}})));
    stage.setDesktopCompanionProgress(0.0);
    for (const auto& [roll, animation] : {std::pair{0.2, "walk_stroll"}, std::pair{0.7, "walk_shuffle"}}) {
        random.push(roll);
        random.push(0.0);
        EXPECT_EQ(planner.desktopTravelPlan(1.0, DesktopTravelPace::walk, {1.0, 1.0}).animationName,
                  QString::fromLatin1(animation))
            << roll;
    }
}

TEST_F(DesktopTravelPlanning, VarianceIsDrawnFromTheGivenRange)
{
    stage.setDesktopCompanionProgress(0.0);
    random.push(0.5);
    const auto plan = planner.desktopTravelPlan(1.0, DesktopTravelPace::trot, {0.8, 1.2});
    EXPECT_NEAR(plan.duration, 5.0, 1e-12);
}

TEST_F(DesktopTravelPlanning, WithoutOrchestrationTheCompanionWalks)
{
    stage.neighbours().orchestration = nullptr;
    random.push(0.0);
    EXPECT_EQ(planner.desktopTravelPlan(0.9, std::nullopt, {1.0, 1.0}).pace, DesktopTravelPace::walk);
}

} // namespace
} // namespace plumora::testing
