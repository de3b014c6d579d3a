#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Stage/DesktopContextMemory.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class DesktopTravelPlanning : public DesktopPartsTest
{
protected:
    ScriptedRandomSource random;
    DesktopTravelPlanner planner{{.stage = stage,
                                  .scene = scene,
                                  .random = random,
                                  .autonomy = fakes.autonomy,
                                  .memory = fakes.contextMemory}};
};

Json walkVariants()
{
    const Json walk =
        Json::array({{{"name", "stroll"}, {"weight", 1.0}, {"animation", "walk_stroll"}, {"speed", 2.0}},
                     {{"name", "shuffle"}, {"weight", 3.0}, {"animation", "walk_shuffle"}, {"speed", 0.1}}});
    return desktopTestAnimations(
        {{"movement", {{"walk", walk}, {"run", Json::array()}, {"trot", Json::array()}}}});
}

TEST_F(DesktopTravelPlanning, PlansTheWalkToTheTargetOverTheRemainingDistance)
{
    stage.setDesktopCompanionProgress(0.2);
    random.push(0.005); // the pace: a trot for half the stage while coding
    random.push(0.5);   // variance drawn from 1...1
    const auto plan = planner.desktopTravelPlan(0.7, std::nullopt, {1.0, 1.0});
    EXPECT_EQ(plan.pace, DesktopTravelPace::trot);
    EXPECT_EQ(plan.targetProgress, 0.7);
    EXPECT_NEAR(plan.duration, 2.5, 1e-12); // 0.5 x 5 s, no variants in a pack-less stage
    EXPECT_FALSE(plan.animationName.has_value());
}

class FakeContextShift final : public DesktopContextMemory
{
public:
    std::optional<ContextReferencePoint> lastContextReferencePoint() const override { return std::nullopt; }
    std::optional<ContextShift> latestContextShift() const override { return shift; }
    std::optional<QString> contextCue(const ContextSnapshot&) const override { return std::nullopt; }
    CompanionContextCategory contextCategory(const ContextSnapshot&) const override
    {
        return CompanionContextCategory::unknown;
    }

    std::optional<ContextShift> shift;
};

struct PaceCase
{
    const char* name;
    double from;
    CompanionContextCategory category;
    // Seconds since the user switched context; none: no memory handed in.
    std::optional<double> shiftAgo;
    double draw;
    DesktopTravelPace pace;
};

TEST_F(DesktopTravelPlanning, DrawsThePaceForTheDistanceLeftAndWhatTheUserIsDoing)
{
    using Category = CompanionContextCategory;
    const PaceCase cases[] = {
        {"a draw under the trot chance trots", 0.3, Category::coding, std::nullopt, 0.005,
         DesktopTravelPace::trot},
        {"a draw over it walks", 0.3, Category::coding, std::nullopt, 0.02, DesktopTravelPace::walk},
        {"a long way left makes a trot likelier", 0.0, Category::coding, std::nullopt, 0.02,
         DesktopTravelPace::trot},
        {"just after a context switch a game runs", 0.0, Category::interactive, 5.0, 0.02,
         DesktopTravelPace::run},
        {"a switch long ago counts for nothing", 0.0, Category::interactive, 30.0, 0.02,
         DesktopTravelPace::trot},
        {"without a memory there is no switch", 0.0, Category::interactive, std::nullopt, 0.02,
         DesktopTravelPace::trot},
    };
    for (const auto& c : cases) {
        FakeContextShift memory;
        std::optional<DesktopContextMemoryRelay::Joined> joined;
        if (c.shiftAgo) {
            memory.shift = ContextShift{.to = {}, .switchedAt = secondsFromNow(-*c.shiftAgo)};
            joined.emplace(fakes.contextMemory, memory);
        }
        fakes.autonomy.contextCategory = c.category;
        stage.setDesktopCompanionProgress(c.from);
        random.push(c.draw);
        random.push(0.5);
        EXPECT_EQ(planner.desktopTravelPlan(0.9, std::nullopt, {1.0, 1.0}).pace, c.pace) << c.name;
    }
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
    EXPECT_EQ(random.remaining(), 0u) << "the given pace draws nothing";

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

} // namespace
} // namespace plumora::testing
