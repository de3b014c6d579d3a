#include "AnimationFixtures.h"

#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/AnimationState.h"
#include "PlumoraSkeletalRuntime/AnimationStateData.h"
#include "PlumoraSkeletalRuntime/Attachment.h"
#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/ConstraintTimelines.h"
#include "PlumoraSkeletalRuntime/Event.h"
#include "PlumoraSkeletalRuntime/EventData.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/Slot.h"
#include "PlumoraSkeletalRuntime/SlotTimelines.h"

#include <gtest/gtest.h>

#include <functional>

namespace plumora::skeletal {
namespace {

using testing::loadSkeletalFixture;

class AnimationTimeline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data = loadSkeletalFixture("anim-timelines.json");
        skeleton = std::make_unique<Skeleton>(*data);
        skeleton->setToSetupPose();
    }

    // Poses the named animation at `time` over the setup pose.
    void pose(const char* name, float time, float lastTime = -1.0f, bool loop = false)
    {
        const Animation* animation = data->findAnimation(name);
        ASSERT_NE(animation, nullptr) << name;
        animation->apply(*skeleton, lastTime, time, loop, &events, 1.0f, MixBlend::setup, MixDirection::in);
    }

    Bone& bone(const char* name) { return *skeleton->findBone(name); }
    Slot& slot(const char* name) { return *skeleton->findSlot(name); }

    std::unique_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::vector<Event> events;
};

struct BoneCase
{
    const char* what;
    const char* animation;
    float time;
    std::function<float(const Bone&)> value;
    float expected;
};

// b1's setup pose: x 10, y 0, rotation 10, scale (2, 1), no shear. Keys are offsets from it
// (scale keys multiply it).
TEST_F(AnimationTimeline, BoneTimelinesInterpolateOffsetsFromTheSetupPose)
{
    const auto rotation = [](const Bone& b) { return b.rotation; };
    const auto x = [](const Bone& b) { return b.x; };
    const auto y = [](const Bone& b) { return b.y; };
    const auto scaleX = [](const Bone& b) { return b.scaleX; };
    const auto scaleY = [](const Bone& b) { return b.scaleY; };
    const auto shearX = [](const Bone& b) { return b.shearX; };
    const auto shearY = [](const Bone& b) { return b.shearY; };
    const BoneCase cases[] = {
        {"rotate halfway", "rotate", 0.5f, rotation, 55.0f},
        {"rotate at the last key", "rotate", 1.0f, rotation, 100.0f},
        {"rotate holds past the last key", "rotate", 3.0f, rotation, 100.0f},
        {"translate x a quarter of the way", "translate", 0.5f, x, 15.0f},
        {"translate y a quarter of the way", "translate", 0.5f, y, -2.5f},
        {"translatex alone", "translatex", 0.5f, x, 16.0f},
        {"translatex leaves y", "translatex", 0.5f, y, 0.0f},
        {"translatey alone", "translatey", 0.5f, y, 3.0f},
        {"scale x multiplies setup scale", "scale", 0.5f, scaleX, 4.0f},
        {"scale y", "scale", 0.5f, scaleY, 1.5f},
        {"scalex alone", "scalex", 0.5f, scaleX, 2.0f},
        {"scaley alone", "scaley", 0.5f, scaleY, 3.0f},
        {"shear x", "shear", 0.5f, shearX, 5.0f},
        {"shear y", "shear", 0.5f, shearY, 10.0f},
        {"shearx single key", "shearx", 0.7f, shearX, 10.0f},
        {"sheary through zero", "sheary", 0.5f, shearY, 0.0f},
        {"stepped holds the first key", "stepped", 0.99f, rotation, 10.0f},
        {"stepped jumps at the next key", "stepped", 1.0f, rotation, 100.0f},
        // Handles at a third and two thirds of the time make time linear in the curve
        // parameter s, so the curve is 100 (3s^2 - 2s^3). It is drawn as lines between its
        // points at s = 0.1 ... 0.9: a quarter lies half way from 10.4 (s 0.2) to 21.6 (s 0.3).
        {"bezier ease at a quarter", "bezier", 0.25f, rotation, 10.0f + 16.0f},
        {"bezier ease at three quarters", "bezier", 0.75f, rotation, 10.0f + 84.0f},
        {"bezier at one of its points", "bezier", 0.3f, rotation, 10.0f + 21.6f},
        {"bezier between the key and its first point", "bezier", 0.05f, rotation, 10.0f + 1.4f},
        {"symmetric bezier passes the middle", "bezierSymmetric", 0.5f, rotation, 60.0f},
        {"bezier per channel: eased x", "bezierTranslate", 0.25f, x, 10.0f + 3.2f},
        {"bezier per channel: straight y", "bezierTranslate", 0.25f, y, 2.5f},
    };
    for (const auto& c : cases) {
        SetUp();
        pose(c.animation, c.time);
        EXPECT_NEAR(c.value(bone("b1")), c.expected, 1e-3f) << c.what;
    }
}

TEST_F(AnimationTimeline, InheritTimelineSwitchesModeAtKeys)
{
    pose("inherit", 0.5f);
    EXPECT_EQ(bone("b1").inherit, Inherit::noScale);
    pose("inherit", 1.0f);
    EXPECT_EQ(bone("b1").inherit, Inherit::onlyTranslation);
}

TEST_F(AnimationTimeline, SlotColourTimelines)
{
    const float half = 0.5f;
    const float setupAlpha = 128.0f / 255.0f;

    pose("rgba", 0.5f);
    const Color rgba = slot("s1").color;
    EXPECT_NEAR(rgba.r, half, 1e-5f);
    EXPECT_NEAR(rgba.g, 0.0f, 1e-5f);
    EXPECT_NEAR(rgba.b, half, 1e-5f);
    EXPECT_NEAR(rgba.a, (setupAlpha + 1.0f) / 2.0f, 1e-5f);

    pose("rgb", 0.5f);
    EXPECT_NEAR(slot("s2").color.r, half, 1e-5f);
    EXPECT_NEAR(slot("s2").color.g, half, 1e-5f);
    EXPECT_NEAR(slot("s2").color.a, setupAlpha, 1e-5f) << "rgb leaves alpha";

    SetUp();
    pose("alpha", 0.5f);
    EXPECT_NEAR(slot("s2").color.a, half, 1e-5f);
    EXPECT_NEAR(slot("s2").color.r, 1.0f, 1e-5f) << "alpha leaves rgb";
    EXPECT_NEAR(slot("s2").color.g, 0.0f, 1e-5f);

    pose("rgba2", 0.5f);
    EXPECT_NEAR(slot("s2").color.g, half, 1e-5f);
    EXPECT_NEAR(slot("s2").color.a, half, 1e-5f);
    EXPECT_NEAR(slot("s2").darkColor.r, half, 1e-5f);
    EXPECT_NEAR(slot("s2").darkColor.b, half, 1e-5f);

    SetUp();
    pose("rgb2", 0.5f);
    EXPECT_NEAR(slot("s2").color.r, half, 1e-5f);
    EXPECT_NEAR(slot("s2").color.a, setupAlpha, 1e-5f);
    EXPECT_NEAR(slot("s2").darkColor.r, half, 1e-5f);
    EXPECT_NEAR(slot("s2").darkColor.g, 0.0f, 1e-5f);
}

// slot-colour-held-channel.json: "fade" keys the slot ff0000ff at 0 s and ff000000 at 1 s on a
// curve whose red handles (0.3, 1) and (0.6, 1) keep red at 1 all the way. Frame n is the pose
// after n steps of 1/60 s.
TEST(SlotColourCurve, AChannelHeldAt1ByItsCurvePacksAsFF)
{
    const auto data = loadSkeletalFixture("slot-colour-held-channel.json");
    Skeleton skeleton(*data);
    skeleton.setToSetupPose();
    AnimationStateData stateData(*data);
    AnimationState state(stateData);
    state.setAnimation(0, "fade", false);
    for (int frame = 1; frame <= 12; ++frame) {
        state.update(1.0f / 60.0f);
        state.apply(skeleton);
        const Color& color = skeleton.findSlot("tint")->color;
        EXPECT_EQ(color.r, 1.0f) << "frame " << frame;
        EXPECT_EQ((color.toArgb() >> 16) & 0xffu, 0xffu) << "frame " << frame;
    }
}

TEST_F(AnimationTimeline, AttachmentTimelineShowsAndHides)
{
    ASSERT_NE(slot("s1").attachment(), nullptr);
    EXPECT_EQ(slot("s1").attachment()->name(), "a");
    pose("attachment", 0.25f);
    ASSERT_NE(slot("s1").attachment(), nullptr);
    EXPECT_EQ(slot("s1").attachment()->name(), "b");
    pose("attachment", 0.75f);
    EXPECT_EQ(slot("s1").attachment(), nullptr);
}

TEST_F(AnimationTimeline, DeformTimelineMovesUnweightedVerticesFromSetup)
{
    pose("deform", 0.5f);
    const std::vector<float> expected{1.0f, 2.0f, 13.0f, 4.0f, 0.0f, 10.0f};
    ASSERT_EQ(slot("s3").deform.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(slot("s3").deform[i], expected[i], 1e-4f) << i;

    SetUp();
    pose("deformOffset", 0.0f);
    const std::vector<float> offset{0.0f, 0.0f, 10.0f, 0.0f, 2.0f, 12.0f};
    ASSERT_EQ(slot("s3").deform.size(), offset.size());
    for (std::size_t i = 0; i < offset.size(); ++i)
        EXPECT_NEAR(slot("s3").deform[i], offset[i], 1e-4f) << i;
}

TEST_F(AnimationTimeline, DeformTimelineKeepsOffsetsForWeightedVertices)
{
    pose("deformWeighted", 0.5f);
    const std::vector<float> expected{1.0f, 2.0f, 3.0f, 4.0f, 0.0f, 0.0f};
    ASSERT_EQ(slot("s5").deform.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(slot("s5").deform[i], expected[i], 1e-4f) << i;
}

TEST_F(AnimationTimeline, SequenceTimelineAdvancesFramesByDelay)
{
    pose("sequence", 0.25f);
    EXPECT_EQ(slot("s4").sequenceIndex, 2);
    pose("sequence", 0.45f);
    EXPECT_EQ(slot("s4").sequenceIndex, 0) << "loop wraps after four frames";
}

TEST(SequenceFrameIndex, ModesOverFourFrames)
{
    struct Case
    {
        SequenceMode mode;
        int steps;
        int expected;
    };
    const Case cases[] = {
        {SequenceMode::hold, 5, 0},
        {SequenceMode::once, 2, 2},
        {SequenceMode::once, 9, 3},
        {SequenceMode::loop, 5, 1},
        {SequenceMode::pingpong, 4, 2},
        {SequenceMode::pingpong, 6, 0},
        {SequenceMode::onceReverse, 1, 2},
        {SequenceMode::onceReverse, 9, 0},
        {SequenceMode::loopReverse, 5, 2},
        {SequenceMode::pingpongReverse, 0, 3},
        {SequenceMode::pingpongReverse, 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SequenceTimeline::frameIndex(c.mode, 0, 0.1f * static_cast<float>(c.steps), 0.1f, 4),
                  c.expected)
            << static_cast<int>(c.mode) << " after " << c.steps;
    }
}

TEST_F(AnimationTimeline, DrawOrderTimelineMovesSlots)
{
    pose("drawOrder", 0.6f);
    std::vector<std::string> order;
    for (const Slot* s : skeleton->drawOrder)
        order.push_back(s->data.name);
    EXPECT_EQ(order, (std::vector<std::string>{"s2", "s3", "s1", "s4", "path", "s5"}));

    pose("drawOrder", 0.4f);
    order.clear();
    for (const Slot* s : skeleton->drawOrder)
        order.push_back(s->data.name);
    EXPECT_EQ(order, (std::vector<std::string>{"s1", "s2", "s3", "s4", "path", "s5"}))
        << "setup order before the key";
}

TEST_F(AnimationTimeline, EventTimelineFiresKeysAfterLastTimeUpToTime)
{
    pose("events", 0.6f, 0.4f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data->name, "hit");
    EXPECT_EQ(events[0].intValue, 7);
    EXPECT_FLOAT_EQ(events[0].floatValue, 0.5f) << "unkeyed values come from the event's setup";
    EXPECT_EQ(events[0].stringValue, "x");

    events.clear();
    pose("events", 0.5f, 0.5f);
    EXPECT_TRUE(events.empty()) << "a key at lastTime already fired";

    events.clear();
    pose("events", 1.2f, 0.9f, true);
    ASSERT_EQ(events.size(), 1u) << "looping wraps: keys up to the end, then from the start";
    EXPECT_EQ(events[0].data->name, "step");
}

TEST_F(AnimationTimeline, ConstraintTimelines)
{
    pose("ik", 0.5f);
    const IkConstraint& ik = *skeleton->findIkConstraint("ik");
    EXPECT_NEAR(ik.mix, 0.5f, 1e-5f);
    EXPECT_NEAR(ik.softness, 5.0f, 1e-5f);
    EXPECT_EQ(ik.bendDirection, 1) << "bend direction is stepped";
    pose("ik", 1.0f);
    EXPECT_EQ(ik.bendDirection, -1);

    pose("transform", 0.5f);
    const TransformConstraint& tc = *skeleton->findTransformConstraint("tc");
    EXPECT_NEAR(tc.mixRotate, 0.5f, 1e-5f);
    EXPECT_NEAR(tc.mixY, 0.5f, 1e-5f) << "mixY follows mixX";
    EXPECT_NEAR(tc.mixScaleY, 0.5f, 1e-5f) << "mixScaleY follows mixScaleX";
    EXPECT_NEAR(tc.mixShearY, 0.5f, 1e-5f);

    pose("path", 0.5f);
    const PathConstraint& pc = *skeleton->findPathConstraint("pc");
    EXPECT_NEAR(pc.position, 5.0f, 1e-5f);
    EXPECT_NEAR(pc.spacing, 3.0f, 1e-5f);
    EXPECT_NEAR(pc.mixRotate, 0.5f, 1e-5f);
    EXPECT_NEAR(pc.mixY, 0.5f, 1e-5f);

    pose("physics", 0.5f);
    const PhysicsConstraint& ph = *skeleton->findPhysicsConstraint("ph");
    EXPECT_NEAR(ph.inertia, 0.5f, 1e-5f);
    EXPECT_NEAR(ph.strength, 100.0f, 1e-4f);
    EXPECT_NEAR(ph.damping, 0.9f, 1e-5f);
    EXPECT_NEAR(ph.massInverse, 0.5f, 1e-5f) << "mass keys are kept as their inverse";
    EXPECT_NEAR(ph.wind, 1.0f, 1e-5f);
    EXPECT_NEAR(ph.gravity, 3.0f, 1e-5f);
    EXPECT_NEAR(ph.mix, 0.25f, 1e-5f);
    const PhysicsConstraint& ph2 = *skeleton->findPhysicsConstraint("ph2");
    EXPECT_NEAR(ph2.inertia, 0.1f, 1e-5f) << "the unnamed physics keys drive constraints that follow them";
    EXPECT_NEAR(ph2.wind, 5.0f, 1e-5f);
    EXPECT_NEAR(ph2.gravity, 0.0f, 1e-5f) << "a value the constraint does not share stays its own";
}

TEST_F(AnimationTimeline, BlendModes)
{
    const Animation& rotate = *data->findAnimation("rotate");
    Bone& b1 = bone("b1");

    // replace blends from the current value toward the key.
    b1.rotation = 30.0f;
    rotate.apply(*skeleton, -1.0f, 1.0f, false, nullptr, 0.5f, MixBlend::replace, MixDirection::in);
    EXPECT_NEAR(b1.rotation, 65.0f, 1e-4f);

    // setup blends from the setup value.
    b1.rotation = 30.0f;
    rotate.apply(*skeleton, -1.0f, 1.0f, false, nullptr, 0.5f, MixBlend::setup, MixDirection::in);
    EXPECT_NEAR(b1.rotation, 55.0f, 1e-4f);

    // add adds the key's offset from setup.
    b1.rotation = 30.0f;
    rotate.apply(*skeleton, -1.0f, 1.0f, false, nullptr, 0.5f, MixBlend::add, MixDirection::in);
    EXPECT_NEAR(b1.rotation, 75.0f, 1e-4f);

    // Before the first key: setup and first return toward setup, replace leaves the value.
    const Animation& translatex = *data->findAnimation("translatex");
    b1.x = 50.0f;
    translatex.apply(*skeleton, -1.0f, -0.5f, false, nullptr, 0.5f, MixBlend::replace, MixDirection::in);
    EXPECT_NEAR(b1.x, 50.0f, 1e-4f);
    translatex.apply(*skeleton, -1.0f, -0.5f, false, nullptr, 0.5f, MixBlend::first, MixDirection::in);
    EXPECT_NEAR(b1.x, 30.0f, 1e-4f);
    translatex.apply(*skeleton, -1.0f, -0.5f, false, nullptr, 0.5f, MixBlend::setup, MixDirection::in);
    EXPECT_NEAR(b1.x, 10.0f, 1e-4f);
}

TEST_F(AnimationTimeline, DurationIsTheLastKeyOfAnyTimeline)
{
    EXPECT_FLOAT_EQ(data->findAnimation("translate")->duration(), 2.0f);
    EXPECT_FLOAT_EQ(data->findAnimation("shearx")->duration(), 0.0f);
    EXPECT_FLOAT_EQ(data->findAnimation("events")->duration(), 1.0f);
}

} // namespace
} // namespace plumora::skeletal
