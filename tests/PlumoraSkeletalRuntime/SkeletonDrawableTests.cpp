#include "AnimationFixtures.h"

#include "PlumoraSkeletalRuntime/Atlas.h"
#include "PlumoraSkeletalRuntime/EventData.h"
#include "PlumoraSkeletalRuntime/RenderCommand.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace plumora::skeletal {
namespace {

using testing::readFixture;

class SkeletonDrawableTest : public ::testing::Test
{
protected:
    SkeletonDrawableTest()
        : atlas(Atlas::parse(readFixture("shapes.atlas"))),
          data(loadSkeletonJson(readFixture("anim-drawable.json"), atlas.get())), drawable(*data)
    {
    }

    const RenderCommand* frame(float delta)
    {
        drawable.animationState().update(delta);
        drawable.animationState().apply(drawable.skeleton());
        drawable.skeleton().update(delta);
        drawable.skeleton().updateWorldTransform(Physics::update);
        return drawable.render();
    }

    static std::pair<float, float> xRange(const RenderCommand& command)
    {
        float low = command.positions[0];
        float high = low;
        for (std::size_t i = 0; i < command.positions.size(); i += 2) {
            low = std::min(low, command.positions[i]);
            high = std::max(high, command.positions[i]);
        }
        return {low, high};
    }

    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<SkeletonData> data;
    SkeletonDrawable drawable;
};

TEST_F(SkeletonDrawableTest, RendersTheSetupPoseRightAway)
{
    const RenderCommand* command = drawable.render();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->numVertices(), 4);
    EXPECT_EQ(command->numIndices(), 6);
    EXPECT_EQ(command->next, nullptr);
    const auto [low, high] = xRange(*command);
    EXPECT_NEAR(low, -5.0f, 1e-4f);
    EXPECT_NEAR(high, 5.0f, 1e-4f);
}

TEST_F(SkeletonDrawableTest, RendersTheAnimatedPose)
{
    drawable.animationState().setAnimation(0, "move", false);
    const RenderCommand* command = frame(0.5f);
    ASSERT_NE(command, nullptr);
    const auto [low, high] = xRange(*command);
    EXPECT_NEAR(low, 45.0f, 1e-3f);
    EXPECT_NEAR(high, 55.0f, 1e-3f);
}

TEST_F(SkeletonDrawableTest, NothingToDrawGivesNoCommand)
{
    drawable.animationState().setAnimation(0, "hide", false);
    EXPECT_EQ(frame(0.1f), nullptr);
}

TEST_F(SkeletonDrawableTest, EventQueueCollectsUntilReset)
{
    AnimationStateEvents& events = drawable.animationStateEvents();
    drawable.animationState().setAnimation(0, "move", false);
    frame(0.3f);
    ASSERT_EQ(events.count(), 2);
    EXPECT_EQ(events.type(0), AnimationEventType::start);
    EXPECT_EQ(events.type(1), AnimationEventType::event);
    EXPECT_EQ(events.event(1)->data->name, "blink");
    EXPECT_EQ(events.entry(1)->animation()->name(), "move");
    EXPECT_EQ(events.event(0), nullptr) << "only user events carry an event";
    frame(0.1f);
    EXPECT_EQ(events.count(), 2) << "kept until reset";
    events.reset();
    EXPECT_EQ(events.count(), 0);
}

TEST_F(SkeletonDrawableTest, DisposedEntriesStayReadableUntilTheQueueIsReset)
{
    AnimationStateEvents& events = drawable.animationStateEvents();
    drawable.animationState().setAnimation(0, "move", false);
    drawable.animationState().setAnimation(0, "hide", false);
    // "move" was never applied: it was replaced, ended and disposed at once.
    ASSERT_GE(events.count(), 4);
    EXPECT_EQ(events.type(3), AnimationEventType::dispose);
    EXPECT_EQ(events.entry(3)->animation()->name(), "move");
    EXPECT_EQ(events.entry(3)->trackIndex(), 0);
}

} // namespace
} // namespace plumora::skeletal
