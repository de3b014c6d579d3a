// Frames of a scene sampled on a grid of its clips' time: the default companion's breathing idle
// repeats its frames exactly loop after loop, and only a looping clip playing alone is sampled so.

#include "SceneFixtures.h"
#include "bench_render/PackRenderFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

using namespace plumora;
using namespace plumora::testing;

namespace {

constexpr double kSceneGridStep = 1.0 / 12.0;
const QString kBreathingIdle = QStringLiteral("mochi_idle_A");

NativeSpineFrameStepResult sceneGridFrame(NativeSpineScene& scene, const QString& clip, double time,
                                          double step, float facing = 1)
{
    NativeSpineFrameInputs inputs = frameInputs(basePlayback(clip), time, facing);
    inputs.samplingStep = step;
    return scene.renderFrame(inputs);
}

std::shared_ptr<NativeSpineScene> defaultCompanionScene()
{
    return loadScene(packAt(renderfixtures::defaultPackFolder()));
}

// Over four loops, posed at uneven times, the frame in the middle of each grid cell is the frame
// of that cell in the first loop, facing either way and wearing a hat; and a grid point is drawn
// exactly as a pose at that point's time without a grid.
TEST(SceneGrid, ABreathingLoopDrawsTheSameFramesEveryLoop)
{
    struct Figure
    {
        float facing;
        QStringList accessories;
    };
    for (const auto& [facing, accessories] :
         {Figure{1.0f, {}}, Figure{-1.0f, {QStringLiteral("accessory/hat_party_berry")}}}) {
        const auto scene = defaultCompanionScene();
        ASSERT_TRUE(scene);
        scene->applyEquippedAccessorySkins(accessories, {});
        const double duration = scene->duration(kBreathingIdle);
        ASSERT_GT(duration, 1.0);
        const int points = static_cast<int>(std::ceil(duration / kSceneGridStep));
        std::map<int, std::string> firstLoop;
        int compared = 0;
        for (int loop = 0; loop < 4; ++loop) {
            for (int point = 0; point < points; ++point) {
                const double cellEnd = std::min((point + 1) * kSceneGridStep, duration);
                const double middle = loop * duration + (point * kSceneGridStep + cellEnd) / 2;
                // A look just before, off the grid, changes nothing of what follows.
                ASSERT_EQ(sceneGridFrame(*scene, kBreathingIdle, middle - 0.013, 0, facing).status,
                          NativeSpineFrameStepResult::Status::drawn);
                const NativeSpineFrameStepResult result =
                    sceneGridFrame(*scene, kBreathingIdle, middle, kSceneGridStep, facing);
                ASSERT_TRUE(result.frame && result.gridSample) << "loop " << loop << " point " << point;
                EXPECT_NEAR(result.gridSample->heldFor, cellEnd - (middle - loop * duration), 1e-3);
                const std::string bytes = frameBytes(*result.frame);
                const auto [first, added] = firstLoop.emplace(point, bytes);
                if (!added) {
                    ++compared;
                    EXPECT_TRUE(first->second == bytes)
                        << "loop " << loop << " point " << point << " facing " << facing;
                }
            }
        }
        EXPECT_EQ(compared, 3 * points);
    }

    // The hat is drawn: a figure wearing it is another frame.
    const auto bare = defaultCompanionScene();
    const auto hatted = defaultCompanionScene();
    ASSERT_TRUE(bare && hatted);
    hatted->applyEquippedAccessorySkins({QStringLiteral("accessory/hat_party_berry")}, {});
    const auto bareFrame = sceneGridFrame(*bare, kBreathingIdle, 0.5, kSceneGridStep);
    const auto hattedFrame = sceneGridFrame(*hatted, kBreathingIdle, 0.5, kSceneGridStep);
    ASSERT_TRUE(bareFrame.frame && hattedFrame.frame);
    EXPECT_FALSE(frameBytes(*bareFrame.frame) == frameBytes(*hattedFrame.frame));

    // The point five steps in, posed by a fresh scene at that very time without a grid.
    const auto gridded = defaultCompanionScene();
    const auto exact = defaultCompanionScene();
    ASSERT_TRUE(gridded && exact);
    const float step = static_cast<float>(kSceneGridStep);
    const double pointTime = static_cast<float>(5 * double(step));
    const auto onGrid = sceneGridFrame(*gridded, kBreathingIdle, pointTime + 0.04, kSceneGridStep);
    const auto atTime = sceneGridFrame(*exact, kBreathingIdle, pointTime, 0);
    ASSERT_TRUE(onGrid.frame && atTime.frame);
    EXPECT_FALSE(atTime.gridSample);
    EXPECT_TRUE(frameBytes(*onGrid.frame) == frameBytes(*atTime.frame));
}

// Without a step, and while one clip fades into another, frames are posed at the exact time.
TEST(SceneGrid, OnlyALoopPlayingAloneIsSampledOnTheGrid)
{
    const auto scene = defaultCompanionScene();
    ASSERT_TRUE(scene);
    EXPECT_FALSE(sceneGridFrame(*scene, kBreathingIdle, 0.5, 0).gridSample);
    EXPECT_TRUE(sceneGridFrame(*scene, kBreathingIdle, 0.55, kSceneGridStep).gridSample);
    const QString next = QStringLiteral("mochi_idle_B");
    ASSERT_TRUE(scene->containsAnimation(next));
    // The base clip changes: it fades over the interrupt cross-fade, unsampled, then loops alone.
    double time = 0.6;
    EXPECT_FALSE(sceneGridFrame(*scene, next, time, kSceneGridStep).gridSample) << "the fade starts";
    int fadingFrames = 1;
    for (; time < 3.0; time += 0.05) {
        if (sceneGridFrame(*scene, next, time, kSceneGridStep).gridSample)
            break;
        ++fadingFrames;
    }
    EXPECT_LT(time, 3.0) << "the fade ends and the new loop is sampled";
    EXPECT_GE(fadingFrames * 0.05, NativeSpineScene::baseInterruptCrossfadeSeconds - 0.05);
    // A clip played once is never sampled.
    NativeSpineFrameInputs once = frameInputs(basePlayback(kBreathingIdle, false), time + 0.05);
    once.samplingStep = kSceneGridStep;
    EXPECT_FALSE(scene->renderFrame(once).gridSample);
}

} // namespace
