// The playback clock and the frame step: time arithmetic, fitting, render passes and bounds,
// and what a frame does while another thread holds the runtime.

#include "PlumoraApp/Rendering/Scene/NativeSpineSceneFrameSource.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"
#include "SceneFixtures.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

using namespace plumora;
using namespace plumora::testing;

namespace {

struct ClockCase
{
    const char* name;
    bool internal;
    std::vector<double> sourceTimes;
    std::vector<double> playbackTimes;
};

class PlaybackClock : public ::testing::TestWithParam<ClockCase>
{
};

TEST_P(PlaybackClock, MovesForwardByAtMostOneStep)
{
    NativeSpinePlaybackClock clock;
    std::vector<double> times;
    for (const double source : GetParam().sourceTimes)
        times.push_back(clock.advance(source, GetParam().internal));
    ASSERT_EQ(times.size(), GetParam().playbackTimes.size());
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], GetParam().playbackTimes[i], 1e-9) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackClock,
    ::testing::Values(
        ClockCase{"timelineFramesAdvance", false, {10.0, 10.05, 10.1}, {0, 0.05, 0.1}},
        ClockCase{"timelineJumpIsDropped", false, {10.0, 10.05, 12.0, 12.05}, {0, 0.05, 0.05, 0.1}},
        ClockCase{"timelineStepBackIsIgnored", false, {10.0, 10.05, 9.0, 9.05}, {0, 0.05, 0.05, 0.1}},
        // A view resting between looks plays the rest in full; a stall replays as one step.
        ClockCase{"internalRestPlaysInFull", true, {1.0, 1.25, 1.3}, {0, 0.25, 0.3}},
        ClockCase{"internalStallReplaysOneStep", true, {1.0, 3.0, 3.05}, {0, 0.5, 0.55}},
        ClockCase{"exactlyOneStepCountsInFull", false, {1.0, 1.125}, {0, 0.125}},
        ClockCase{"justOverOneStepIsAJump", false, {1.0, 1.12500001}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlaybackClockReset, StartsAgainFromZero)
{
    NativeSpinePlaybackClock clock;
    clock.advance(5, false);
    clock.advance(5.1, false);
    clock.reset();
    EXPECT_EQ(clock.advance(7, false), 0);
    EXPECT_NEAR(clock.advance(7.1, false), 0.1, 1e-9);
}

TEST(SceneFit, CentresTheBoundsWithMarginsAndPutsTheirFloorAtZero)
{
    const auto scene = loadScene(rigPack());
    const auto fit = scene->fittedTransform(QSizeF(300, 300), QRectF(-50, 0, 100, 200));
    EXPECT_NEAR(fit.scale, 300.0 / 220.0, 1e-9);
    EXPECT_NEAR(fit.translateX, 150, 1e-9);
    EXPECT_NEAR(fit.translateY, 0, 1e-9);

    // Empty bounds are fitted too: 16 × 12 after the minimum margins.
    const auto empty = scene->fittedTransform(QSizeF(160, 120), QRectF(0, 0, 0, 0));
    EXPECT_NEAR(empty.scale, 10, 1e-9);
}

TEST(SceneLayout, MarginsComeFromTheModelBounds)
{
    // The rig's model bounds without a catalog are (0, 0, 1, 1).
    const auto scene = loadScene(rigPack());
    const QSizeF size(300, 300);
    const auto fit = scene->fittedTransform(size, std::nullopt);
    EXPECT_NEAR(scene->footCenterXOffset(size, -1), -0.5 * fit.scale, 1e-9);
    EXPECT_NEAR(scene->bottomContentMargin(size), 300 - (1 * fit.scale + fit.translateY), 1e-9);
    EXPECT_NEAR(scene->contentLeadingMargin(size, false), fit.translateX, 1e-9);
    EXPECT_NEAR(scene->contentLeadingMargin(size, true), fit.translateX - fit.scale, 1e-9);
    // Bounds reaching past the leading edge give no negative margin.
    EXPECT_EQ(scene->contentLeadingMargin(QSizeF(0, 300), false), 0);
}

TEST(SceneFrame, PassesCarryPagesBlendModesAndFittedPositions)
{
    const auto scene = loadScene(rigPack());
    const NativeSpineRenderFrame frame = drawFrame(*scene, basePlayback("idle"), 0.25);
    EXPECT_EQ(frame.size, QSizeF(300, 300));
    ASSERT_FALSE(frame.passes.empty());
    bool additive = false;
    for (const NativeSpineRenderPass& pass : frame.passes) {
        EXPECT_EQ(pass.atlasPageIndex, 0);
        EXPECT_FALSE(pass.image.isNull());
        EXPECT_EQ(pass.vertices.size() % 3, 0u);
        additive = additive || pass.blendMode == NativeSpineBlendMode::additive;
        for (const NativeSpineRenderVertex& vertex : pass.vertices) {
            EXPECT_EQ(vertex.color, (std::array<float, 4>{1, 1, 1, 1}));
            EXPECT_GE(vertex.uv[0], 0.0f);
            EXPECT_LE(vertex.uv[0], 1.0f);
        }
    }
    EXPECT_TRUE(additive);                        // the glow slot
    EXPECT_EQ(frame.totalVertexCount(), 7u * 6u); // seven quads
}

TEST(SceneFrame, CurrentFrameBoundsFitTheFigureItself)
{
    const auto scene = loadScene(rigPack());
    NativeSpineFrameInputs inputs = frameInputs(basePlayback("idle"), 0);
    inputs.renderBoundsMode = NativeSpineRenderBoundsMode::currentFrame;
    const NativeSpineFrameStepResult result = scene->renderFrame(inputs);
    ASSERT_TRUE(result.frame);
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& pass : result.frame->passes)
        for (const auto& vertex : pass.vertices) {
            minX = std::min(minX, vertex.position[0]);
            maxX = std::max(maxX, vertex.position[0]);
            minY = std::min(minY, vertex.position[1]);
            maxY = std::max(maxY, vertex.position[1]);
        }
    EXPECT_NEAR(minY, 0, 1e-3);          // the lowest vertex on the floor
    EXPECT_NEAR(minX + maxX, 300, 1e-2); // centred
    EXPECT_LT(maxY, 300);                // headroom above
}

TEST(SceneFrame, SampledAnimationBoundsAreSampledOnceAndKeepTheFigureStill)
{
    const auto scene = loadScene(rigPack());
    NativeSpineFrameInputs inputs = frameInputs(basePlayback("idle"), 0);
    inputs.playback.reset();
    inputs.animationName = QString("idle");
    inputs.renderBoundsMode = NativeSpineRenderBoundsMode::sampledAnimation;
    const auto first = scene->renderFrame(inputs).frame;
    ASSERT_TRUE(first);
    inputs.playbackTime = 0.5;
    const auto later = scene->renderFrame(inputs).frame;
    ASSERT_TRUE(later);
    // The same fit for both frames: the root-anchored shadowless body square keeps its floor.
    EXPECT_EQ(first->passes.front().vertices.size(), later->passes.front().vertices.size());
    // The sample posed the scene from the start: the first frame is the pose at time zero.
    const auto reference = loadScene(rigPack());
    NativeSpineFrameInputs plain = inputs;
    plain.playbackTime = 0;
    EXPECT_EQ(reference->renderFrame(plain).frame->passes.front().vertices, first->passes.front().vertices);
}

TEST(SceneFrame, ZeroSizedSurfaceLeavesThePlaybackWhereItWas)
{
    const auto scene = loadScene(rigPack());
    drawFrame(*scene, basePlayback("idle"), 0);
    NativeSpineFrameInputs inputs = frameInputs(basePlayback("idle"), 0.5);
    inputs.size = QSizeF(0, 300);
    const std::uint64_t generation = scene->lastFrameEventsGeneration();
    EXPECT_EQ(scene->renderFrame(inputs).status, NativeSpineFrameStepResult::Status::noFrame);
    EXPECT_EQ(scene->lastFrameEventsGeneration(), generation);
    drawFrame(*scene, basePlayback("idle"), 0.75);
    EXPECT_NEAR(scene->drawableUnlocked().animationState().getCurrent(0)->trackTime(), 0.75, 1e-6);
}

TEST(SceneFrame, BonePositionIsInViewUnitsAndMissesAreRemembered)
{
    const auto scene = loadScene(rigPack());
    drawFrame(*scene, basePlayback("idle"), 0);
    const QSizeF size(300, 300);
    const auto fit = scene->fittedTransform(size, std::nullopt);
    const auto root = scene->boneViewPosition("root", size);
    ASSERT_TRUE(root);
    EXPECT_NEAR(root->x(), fit.translateX, 1e-6);
    EXPECT_NEAR(root->y(), fit.translateY, 1e-6);
    const auto head = scene->boneViewPosition("head", size);
    ASSERT_TRUE(head);
    EXPECT_NEAR(head->y(), 60 * fit.scale + fit.translateY, 1e-3); // y up
    EXPECT_FALSE(scene->boneViewPosition("wing", size));
    EXPECT_FALSE(scene->boneViewPosition("wing", size));
}

// Holds the runtime gate on another thread, as a pack load does, until destroyed.
class GateHeldElsewhere
{
public:
    GateHeldElsewhere()
        : m_thread([this] {
              skeletal::NativeSpineRuntimeGate::withLock([this] {
                  std::unique_lock lock(m_mutex);
                  m_holding = true;
                  m_changed.notify_all();
                  m_changed.wait(lock, [this] { return m_release; });
              });
          })
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_holding; });
    }
    ~GateHeldElsewhere()
    {
        {
            std::lock_guard lock(m_mutex);
            m_release = true;
            m_changed.notify_all();
        }
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_release = false;
    std::thread m_thread;
};

TEST(SceneFrame, WhileAnotherThreadHoldsTheRuntimeTheFrameIsBusyAndTheSceneUntouched)
{
    const auto scene = loadScene(rigPack());
    drawFrame(*scene, basePlayback("idle"), 0);
    const std::uint64_t generation = scene->lastFrameEventsGeneration();
    std::optional<GateHeldElsewhere> held(std::in_place);
    const NativeSpineFrameStepResult busy = scene->tryRenderFrame(frameInputs(basePlayback("idle"), 0.5));
    held.reset();

    EXPECT_EQ(busy.status, NativeSpineFrameStepResult::Status::busy);
    EXPECT_FALSE(busy.frame);
    EXPECT_EQ(scene->lastFrameEventsGeneration(), generation);
    // Afterwards the next frame catches up by the whole time.
    EXPECT_EQ(scene->tryRenderFrame(frameInputs(basePlayback("idle"), 0.5)).status,
              NativeSpineFrameStepResult::Status::drawn);
    EXPECT_NEAR(scene->drawableUnlocked().animationState().getCurrent(0)->trackTime(), 0.5, 1e-6);
}

// The surface hears of a busy runtime so it asks again, and keeps the frame it had meanwhile.
TEST(SceneFrame, AFrameSourceThatFindsTheRuntimeBusySaysSoAndKeepsItsLastFrame)
{
    NativeSpineSceneFrameSource source;
    source.setScene(loadScene(rigPack()));
    source.setPlayback(basePlayback("idle"));
    QSignalSpy busy(&source, &NativeSpineSceneFrameSource::runtimeBusy);
    const NativeSpineFrameResult drawn = source.frame({QSizeF(200, 200), 0.0, false});
    ASSERT_TRUE(drawn.frame);
    EXPECT_EQ(busy.count(), 0);

    std::optional<GateHeldElsewhere> held(std::in_place);
    const NativeSpineFrameResult whileBusy = source.frame({QSizeF(200, 200), 0.5, false});
    held.reset();

    EXPECT_EQ(busy.count(), 1);
    EXPECT_EQ(whileBusy.frame, drawn.frame);
    EXPECT_FALSE(whileBusy.changed);
    source.frame({QSizeF(200, 200), 0.6, false});
    EXPECT_EQ(busy.count(), 1) << "a free runtime draws without a word";
}

TEST(SceneFrame, RequestsMadeWhileTheRuntimeIsBusyReachTheNextFrame)
{
    const auto scene = loadScene(rigPack());
    drawFrame(*scene, basePlayback("idle"), 0);
    drawFrame(*scene, basePlayback("idle"), 1.0);
    {
        // None of these may wait for the gate: the holder would never let go.
        GateHeldElsewhere held;
        scene->applyEquippedAccessorySkins({"crown"}, {"hair"});
        scene->setBoneRotationOverride("tail", 20.0f);
        scene->resetPlaybackState();
        EXPECT_DOUBLE_EQ(scene->duration(QString("wave")), 1.0);
    }
    drawFrame(*scene, basePlayback("idle"), 1.5);
    skeletal::Skeleton& skeleton = scene->drawableUnlocked().skeleton();
    EXPECT_EQ(skeleton.findSlot("hair")->attachment(), nullptr);
    EXPECT_FLOAT_EQ(skeleton.findBone("tail")->rotation, 20.0f);
    EXPECT_NEAR(scene->drawableUnlocked().animationState().getCurrent(0)->trackTime(), 1.0 / 60.0, 1e-6);
}

TEST(SceneFrame, SceneDroppedWhileTheRuntimeIsBusyIsDisposedAfterwards)
{
    auto scene = loadScene(rigPack());
    drawFrame(*scene, basePlayback("idle"), 0);
    std::weak_ptr<const NativeSpineAtlasPages> pages = scene->atlasPages();
    {
        // Dropping the last reference must not wait for the gate: the holder would never let go.
        GateHeldElsewhere held;
        scene.reset();
        EXPECT_FALSE(pages.expired());
    }
    EXPECT_TRUE(waitUntil([&] { return pages.expired(); }));
}

} // namespace
