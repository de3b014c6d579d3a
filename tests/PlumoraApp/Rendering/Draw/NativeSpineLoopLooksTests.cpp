// What a view remembers of a looping figure's looks from one loop to the next.

#include "PlumoraApp/Rendering/Draw/NativeSpineLoopLooks.h"

#include <gtest/gtest.h>

#include <limits>

using namespace plumora;

namespace {

constexpr double kStep = 1.0 / 12.0;
constexpr double kLoop = 3.2;

// One loop's looks: frame 1 drawn after frame 0, two looks that find too little, then frame 2.
// The look that drew frame 1 came 1 ms after a grid point; the next point is 82.3 ms on.
void firstLoop(NativeSpineLoopLooks& looks, double start = 0)
{
    EXPECT_FALSE(looks.drew(0, 1, start, kStep, kStep - 0.001));
    looks.passedOver();
    looks.passedOver();
    EXPECT_FALSE(looks.drew(1, 2, start + 0.251, kStep, kStep - 0.001));
}

TEST(LoopLooks, TheNextLoopWakesForTheLookThatDrewKeptToTheGrid)
{
    NativeSpineLoopLooks looks;
    firstLoop(looks);
    // The clock fired this look 3 ms after the point, not 1: the wait from the loop before still
    // ends where its look did, 1 ms after the point three steps on.
    const std::optional<NativeSpineLoopLooks::Look> next =
        looks.drew(0, 1, kLoop + 0.003, kStep, kStep - 0.003);
    ASSERT_TRUE(next);
    EXPECT_NEAR(next->after, 0.251 - 0.002, 1e-9);
    EXPECT_DOUBLE_EQ(next->gridStep, kStep);
    // The look it names draws the frame it drew: the wait holds for the loop after.
    looks.drew(1, 2, kLoop + 0.003 + next->after, kStep, kStep - 0.001);
    EXPECT_TRUE(looks.drew(0, 1, 2 * kLoop + 0.001, kStep, kStep - 0.001));
}

TEST(LoopLooks, TheGridTheLookThatDrewWasPosedOnGoesWithIt)
{
    NativeSpineLoopLooks looks;
    looks.drew(0, 1, 0, 1.0 / 24.0, 0.04);
    looks.passedOver();
    looks.drew(1, 2, 0.2, kStep, 0.08);
    const std::optional<NativeSpineLoopLooks::Look> next = looks.drew(0, 1, kLoop, 1.0 / 24.0, 0.04);
    ASSERT_TRUE(next);
    EXPECT_DOUBLE_EQ(next->gridStep, kStep);
}

// What is not learnt: each row is a first loop, and the second loop's look at frame 1 finds no
// wait.
TEST(LoopLooks, LearnsOnlyWaitsThatSpareLooksOnTheGrid)
{
    struct Row
    {
        const char* name;
        int passedOver;
        double drawnAfter; // seconds from the look at frame 1 to the one at frame 2
        double gridStep;   // frame 2's
        double heldFor;    // at frame 1
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Row& row :
         {Row{"everyLookDrew", 0, 0.1, kStep, 0.08},
          Row{"longerThanARest", 3, NativeSpineLoopLooks::kLongestWait + 0.01, kStep, 0.08},
          Row{"nextFrameOffTheGrid", 1, 0.2, 0.0, 0.08}, Row{"noGridPointKnown", 1, 0.2, kStep, nan}}) {
        SCOPED_TRACE(row.name);
        NativeSpineLoopLooks looks;
        looks.drew(0, 1, 0, kStep, row.heldFor);
        for (int look = 0; look < row.passedOver; ++look)
            looks.passedOver();
        looks.drew(1, 2, row.drawnAfter, row.gridStep, 0.08);
        EXPECT_FALSE(looks.drew(0, 1, kLoop, kStep, 0.08));
        EXPECT_EQ(looks.size(), 0u);
    }
}

// A wait from the loop before that no longer holds is forgotten, and learnt again from the looks
// the pacing takes instead.
TEST(LoopLooks, AWaitThatNoLongerHoldsIsForgotten)
{
    struct Row
    {
        const char* name;
        bool lookDraws;
        std::uint64_t frameDrawn;
    };
    for (const Row& row :
         {Row{"theLookFindsTooLittle", false, 0}, Row{"theLookDrawsAnotherFrame", true, 7}}) {
        SCOPED_TRACE(row.name);
        NativeSpineLoopLooks looks;
        firstLoop(looks);
        ASSERT_TRUE(looks.drew(0, 1, kLoop, kStep, kStep - 0.001));
        if (row.lookDraws)
            looks.drew(1, row.frameDrawn, kLoop + 0.251, kStep, kStep - 0.001);
        else
            looks.passedOver();
        EXPECT_FALSE(looks.drew(0, 1, 2 * kLoop, kStep, kStep - 0.001));
    }
    NativeSpineLoopLooks looks;
    firstLoop(looks);
    looks.drew(0, 1, kLoop, kStep, kStep - 0.001);
    looks.passedOver();
    looks.passedOver();
    looks.drew(1, 3, kLoop + 0.251, kStep, kStep - 0.001);
    looks.drew(0, 1, 2 * kLoop, kStep, kStep - 0.001);
    looks.passedOver();
    looks.passedOver();
    looks.drew(1, 3, 2 * kLoop + 0.251, kStep, kStep - 0.001);
    EXPECT_TRUE(looks.drew(0, 1, 3 * kLoop, kStep, kStep - 0.001)) << "learnt again";
}

TEST(LoopLooks, AFrameDrawnOffTheGridOrAClearBreaksWhatWasLearnt)
{
    NativeSpineLoopLooks looks;
    firstLoop(looks);
    looks.clear();
    EXPECT_FALSE(looks.drew(0, 1, kLoop, kStep, 0.08));

    // A look off the grid between two drawn frames: the wait around it is not the loop's.
    NativeSpineLoopLooks broken;
    broken.drew(0, 1, 0, kStep, 0.08);
    broken.passedOver();
    broken.drew(1, 5, 0.1, 0.0, 0.0);
    broken.drew(5, 2, 0.2, kStep, 0.08);
    EXPECT_FALSE(broken.drew(0, 1, kLoop, kStep, 0.08));
}

} // namespace
