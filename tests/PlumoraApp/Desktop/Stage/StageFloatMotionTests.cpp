#include "PlumoraApp/Desktop/Stage/StageFloatMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace plumora {
namespace {

using StageFloatMotion::Look;

TEST(StageFloatCurves, EaseInAndOutRunFromZeroToOneAndKeepGrowing)
{
    for (const auto curve : {&StageFloatMotion::easeIn, &StageFloatMotion::easeOut}) {
        EXPECT_NEAR(curve(0), 0, 1e-9);
        EXPECT_NEAR(curve(1), 1, 1e-9);
        EXPECT_NEAR(curve(-3), 0, 1e-9);
        EXPECT_NEAR(curve(7), 1, 1e-9);
        double previous = 0;
        for (int step = 1; step <= 20; ++step) {
            const double value = curve(step / 20.0);
            EXPECT_GT(value, previous);
            previous = value;
        }
    }
    // An ease-out has done more than half of its way at half time, an ease-in less.
    EXPECT_GT(StageFloatMotion::easeOut(0.5), 0.5);
    EXPECT_LT(StageFloatMotion::easeIn(0.5), 0.5);
}

TEST(PetFloat, RisesSixtyFourPointsAndIsGoneAfterTwoPointTwoSeconds)
{
    EXPECT_EQ(StageFloatMotion::petFloat(-1).opacity, 0); // nothing before a pet
    const Look start = StageFloatMotion::petFloat(0);
    EXPECT_EQ(start.yOffset, 0);
    EXPECT_EQ(start.opacity, 1);
    // Fully opaque until the fade starts at 1.2 s.
    EXPECT_EQ(StageFloatMotion::petFloat(1.2).opacity, 1);
    EXPECT_LT(StageFloatMotion::petFloat(1.7).opacity, 1);
    const Look end = StageFloatMotion::petFloat(2.2);
    EXPECT_NEAR(end.yOffset, -64, 1e-9);
    EXPECT_NEAR(end.opacity, 0, 1e-9);
    EXPECT_EQ(StageFloatMotion::petFloat(30), end);
}

TEST(XPGainFloat, PopsInRisesAndFadesOutWithinItsLifetime)
{
    const Look before = StageFloatMotion::xpGain(0);
    EXPECT_EQ(before.opacity, 0);
    EXPECT_NEAR(before.scale, 0.85, 1e-9);
    const Look shown = StageFloatMotion::xpGain(0.18);
    EXPECT_NEAR(shown.opacity, 1, 1e-9);
    EXPECT_NEAR(shown.scale, 1, 1e-9);
    EXPECT_NEAR(StageFloatMotion::xpGain(1.7).opacity, 1, 1e-9);
    const Look gone = StageFloatMotion::xpGain(2.4);
    EXPECT_NEAR(gone.opacity, 0, 1e-9);
    EXPECT_NEAR(gone.yOffset, -72, 1e-9);
}

TEST(XPGainFloat, LabelsThatRiseTogetherStartALabelApart)
{
    constexpr double step = StageFloatMotion::xpGainLabelStep;
    struct Case
    {
        const char* what;
        std::vector<double> spawnedAt;
        std::vector<double> offsets;
    };
    const std::vector<Case> cases{
        {"one award rises from its place", {10}, {0}},
        {"two awards of one action lie one under the other", {10, 10}, {0, step}},
        {"a third while both still rise goes under the second", {10, 10.2, 11}, {0, step, 2 * step}},
        {"an award after the last label is gone starts in place again", {10, 10 + 2.4}, {0, 0}},
        {"a chain breaks where a label had gone", {10, 13, 13.5}, {0, 0, step}},
    };
    for (const Case& row : cases)
        EXPECT_EQ(StageFloatMotion::xpGainStackOffsets(row.spawnedAt), row.offsets) << row.what;

    // The earlier label has always risen at least as far: the two stay a label apart.
    for (double t = 0; t <= 2.4; t += 0.1)
        EXPECT_GE((step + StageFloatMotion::xpGain(t).yOffset) - StageFloatMotion::xpGain(t + 0.3).yOffset,
                  step)
            << t;
}

TEST(LevelUpFloat, OvershootsSettlesTwoPointsUpThenRisesToSixteenWhileFading)
{
    double highest = 8;
    for (double t = 0; t < 2.6; t += 0.01)
        highest = std::min(highest, StageFloatMotion::levelUp(t).yOffset);
    // The spring carries it past its rest line before it settles.
    EXPECT_LT(highest, -2.5);
    const Look settled = StageFloatMotion::levelUp(2.55);
    EXPECT_NEAR(settled.yOffset, -2, 0.05);
    EXPECT_NEAR(settled.opacity, 1, 1e-3);
    const Look gone = StageFloatMotion::levelUp(3.15);
    EXPECT_NEAR(gone.yOffset, -16, 1e-6);
    EXPECT_NEAR(gone.opacity, 0, 1e-6);
    // Before it shows it waits eight points below its rest line, invisible.
    EXPECT_EQ(StageFloatMotion::levelUp(-0.1), (Look{8, 0, 0.55}));
}

TEST(SleepZFloat, AZShowsOnlyFromItsRevealUntilItsRiseHasRun)
{
    const SleepZParticle z{QUuid::createUuid(), 18, 4, 0.4, 2.0, -60};
    const double fade = SleepZBurstStyle::desktop().fadeSeconds;
    EXPECT_EQ(StageFloatMotion::sleepZ(z, 0.39, fade).opacity, 0);
    const Look revealed = StageFloatMotion::sleepZ(z, 0.4, fade);
    EXPECT_EQ(revealed.opacity, 1);
    EXPECT_EQ(revealed.yOffset, 0);
    // Fully visible until the fade of the last 0.8 s of its duration.
    EXPECT_EQ(StageFloatMotion::sleepZ(z, 0.4 + 1.2, fade).opacity, 1);
    EXPECT_LT(StageFloatMotion::sleepZ(z, 0.4 + 1.6, fade).opacity, 1);
    const Look done = StageFloatMotion::sleepZ(z, 2.4, fade);
    EXPECT_NEAR(done.opacity, 0, 1e-9);
    EXPECT_NEAR(done.yOffset, -60, 1e-9);
}

TEST(SleepZFloat, NotchZsSinkWhereDesktopZsRise)
{
    const SleepZParticle desktop{QUuid::createUuid(), 18, 0, 0, 2.0, -60};
    const SleepZParticle notch{QUuid::createUuid(), 13, 0, 0, 2.0, 40};
    EXPECT_LT(StageFloatMotion::sleepZ(desktop, 1.0, 0.8).yOffset, 0);
    EXPECT_GT(StageFloatMotion::sleepZ(notch, 1.0, 0.6).yOffset, 0);
}

// A burst moves until its latest Z has faded, which may be a later one than the last drawn.
TEST(SleepZFloat, ABurstLastsUntilItsLatestZHasFaded)
{
    const SleepZParticle first{QUuid::createUuid(), 22, 0, 0, 2.6, -60};
    const SleepZParticle second{QUuid::createUuid(), 18, 6, 0.5, 2.2, -60};
    const SleepZParticle third{QUuid::createUuid(), 14, 12, 1.0, 2.5, -60};
    EXPECT_EQ(StageFloatMotion::sleepZBurstSeconds({}), 0);
    EXPECT_DOUBLE_EQ(StageFloatMotion::sleepZBurstSeconds({first, second}), 2.7);
    EXPECT_DOUBLE_EQ(StageFloatMotion::sleepZBurstSeconds({first, second, third}), 3.5);
    const double fade = SleepZBurstStyle::desktop().fadeSeconds;
    EXPECT_GT(StageFloatMotion::sleepZ(third, 3.4, fade).opacity, 0) << "still showing past 3.2 s";
}

} // namespace
} // namespace plumora
