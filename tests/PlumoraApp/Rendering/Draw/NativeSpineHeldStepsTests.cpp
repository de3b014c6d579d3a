// Which steps of a figure's picture the window server is asked to hold, and which it lets go.

#include "PlumoraApp/Rendering/Draw/NativeSpineHeldSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace plumora;

namespace {

NativeSpinePictureStep step(std::uint64_t from, std::uint64_t to)
{
    return {from, to};
}

// Shows `shown` as a window does: from the server where held, else held when it is to be.
void show(NativeSpineHeldSteps& steps, const NativeSpinePictureStep& shown, std::size_t bytes,
          std::vector<std::uint32_t>& letGo, std::uint32_t& nextPicture)
{
    if (steps.show(shown))
        return;
    if (steps.shouldHold(shown, bytes, letGo))
        steps.hold(shown, ++nextPicture, {{QRect(0, 0, 4, 4), QPoint(0, 0)}}, bytes);
}

// A loop of `poses` poses shown `rounds` times round, each step of `bytes`.
void showLoop(NativeSpineHeldSteps& steps, int rounds, std::uint64_t poses, std::size_t bytes,
              std::vector<std::uint32_t>& letGo, std::uint32_t& nextPicture)
{
    for (int round = 0; round < rounds; ++round)
        for (std::uint64_t pose = 1; pose <= poses; ++pose)
            show(steps, step(pose, pose % poses + 1), bytes, letGo, nextPicture);
}

} // namespace

TEST(HeldSteps, AStepIsHeldTheSecondTimeItIsShownAndShownFromThenOn)
{
    NativeSpineHeldSteps steps(1000);
    std::vector<std::uint32_t> letGo;
    EXPECT_EQ(steps.show(step(1, 2)), nullptr);
    EXPECT_FALSE(steps.shouldHold(step(1, 2), 100, letGo)) << "held at its first sighting";
    EXPECT_EQ(steps.show(step(1, 2)), nullptr);
    ASSERT_TRUE(steps.shouldHold(step(1, 2), 100, letGo));
    steps.hold(step(1, 2), 7, {{QRect(3, 4, 5, 6), QPoint(0, 0)}}, 100);
    const NativeSpineHeldSteps::Held* held = steps.show(step(1, 2));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->picture, 7u);
    EXPECT_EQ(held->parts.front().inWindow, QRect(3, 4, 5, 6));
    // The same poses the other way round are another step.
    EXPECT_EQ(steps.show(step(2, 1)), nullptr);
    EXPECT_TRUE(letGo.empty());
}

TEST(HeldSteps, NoStepWithoutBothPicturesOrLargerThanTheBudgetIsHeld)
{
    NativeSpineHeldSteps steps(1000);
    std::vector<std::uint32_t> letGo;
    for (const NativeSpinePictureStep shown : {step(0, 2), step(1, 0)})
        for (int time = 0; time < 3; ++time)
            EXPECT_FALSE(steps.shouldHold(shown, 10, letGo));
    for (int time = 0; time < 3; ++time)
        EXPECT_FALSE(steps.shouldHold(step(1, 2), 1001, letGo));
    EXPECT_EQ(steps.heldCount(), 0u);
}

// A loop that fits the budget stays held whole; a clip begun after it takes the room of the
// steps no longer shown, never of those still shown.
TEST(HeldSteps, StepsNoLongerShownMakeRoomAndStepsStillShownKeepIt)
{
    NativeSpineHeldSteps steps(1000);
    std::vector<std::uint32_t> letGo;
    std::uint32_t pictures = 0;
    // One loop of ten steps of 100 bytes, shown three times round.
    showLoop(steps, 3, 10, 100, letGo, pictures);
    EXPECT_EQ(steps.heldCount(), 10u);
    EXPECT_EQ(steps.byteCount(), 1000u);
    // Another loop at once: no room, as every held step was just shown.
    for (int round = 0; round < 2; ++round)
        show(steps, step(100, 101), 100, letGo, pictures);
    EXPECT_EQ(steps.show(step(100, 101)), nullptr);
    EXPECT_TRUE(letGo.empty());
    // Once the first loop has not been shown for a while, its stalest step makes room.
    for (std::uint64_t shows = 0; shows < NativeSpineHeldSteps::kFreshForShows; ++shows)
        steps.show(step(200, 201));
    show(steps, step(100, 101), 100, letGo, pictures);
    ASSERT_NE(steps.show(step(100, 101)), nullptr);
    EXPECT_EQ(letGo.size(), 1u);
    EXPECT_EQ(steps.byteCount(), 1000u);
    EXPECT_EQ(steps.show(step(1, 2)), nullptr) << "the stalest step was not the one let go";
}

TEST(HeldSteps, ClearingLetsEveryPictureGo)
{
    NativeSpineHeldSteps steps(1000);
    std::vector<std::uint32_t> letGo;
    std::uint32_t pictures = 0;
    showLoop(steps, 2, 3, 10, letGo, pictures);
    ASSERT_EQ(steps.heldCount(), 3u);
    steps.clear(letGo);
    std::sort(letGo.begin(), letGo.end());
    EXPECT_EQ(letGo, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(steps.byteCount(), 0u);
    // Sightings go too: a step after the clear is held only at its second sighting again.
    EXPECT_FALSE(steps.shouldHold(step(1, 2), 10, letGo));
}
