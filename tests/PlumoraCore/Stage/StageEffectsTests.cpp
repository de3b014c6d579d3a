#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCore/Stage/CompanionActivationBannerMotion.h"
#include "PlumoraCore/Stage/SleepZBurst.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

const QDateTime kStageEffectsEpoch = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

TEST(PresenceBubbleTint, MoodsShareTintsAndNeutralTakesTheAccent)
{
    EXPECT_EQ(DesktopPresenceBubbleTint::moodTint(std::nullopt), std::nullopt);
    EXPECT_EQ(DesktopPresenceBubbleTint::moodTint(CompanionEmotionMood::neutral), std::nullopt);
    EXPECT_EQ(DesktopPresenceBubbleTint::moodTint(CompanionEmotionMood::playful),
              DesktopPresenceBubbleTint::moodTint(CompanionEmotionMood::happy));
    EXPECT_EQ(DesktopPresenceBubbleTint::moodTint(CompanionEmotionMood::affectionate),
              DesktopPresenceBubbleTint::moodTint(CompanionEmotionMood::empathetic));
    EXPECT_EQ(DesktopPresenceBubbleTint::moodTint(CompanionEmotionMood::angry), (StageRgb{0.90, 0.35, 0.35}));
}

TEST(ActivationBannerMetrics, SizeTheLineForTheOverlay)
{
    const auto narrowText = [](const QString&, double size) { return size * 2; };
    const auto wide = CompanionActivationBannerMetrics::make("Hi", 1440, narrowText);
    EXPECT_EQ(wide.bannerWidth, 1428);
    EXPECT_EQ(wide.fontSize, 220);
    EXPECT_EQ(wide.glyphSpacing, -6.6);
    const auto small = CompanionActivationBannerMetrics::make("Hi", 300, narrowText);
    EXPECT_EQ(small.bannerWidth, 288);
    EXPECT_EQ(small.fontSize, 84);
    EXPECT_DOUBLE_EQ(CompanionActivationBannerMetrics::candidateFontSize(1440), 220);
}

TEST(ActivationBannerMetrics, ALongMessageShrinksButNeverBelowFiftySixPoints)
{
    const auto fits = CompanionActivationBannerMetrics::make("x", 1000, [](const QString&, double size) {
        return size * 10; // 1800 wide at 180 points
    });
    EXPECT_NEAR(fits.fontSize, 0.985 * 988 / (1.02 * 1800) * 180, 1e-9);
    const auto floor = CompanionActivationBannerMetrics::make(
        "x", 1000, [](const QString&, double size) { return size * 100; });
    EXPECT_EQ(floor.fontSize, 56);
    EXPECT_EQ(floor.glyphSpacing, -0.03 * 56);
}

TEST(ActivationBannerMotion, PopsInWithAnOvershootAndSettlesAtOne)
{
    using namespace CompanionActivationBannerMotion;
    EXPECT_EQ(popIn(0, 0.74), 0);
    EXPECT_EQ(popIn(0.74, 0.74), 1);
    EXPECT_EQ(popIn(0, 0), 1);
    EXPECT_EQ(popIn(-0.1, 0), 0);
    EXPECT_GT(popIn(0.6, 0.74), 1);
    EXPECT_LE(popIn(0.6, 0.74), 1.08);
}

TEST(ActivationBannerMotion, TheLineRisesInAndFadesOutByFourSeconds)
{
    using namespace CompanionActivationBannerMotion;
    EXPECT_EQ(line(-1).opacity, 0);
    EXPECT_EQ(line(-1), line(0));
    EXPECT_EQ(line(2), (Line{1, 1, 0, 0}));
    const Line gone = line(4);
    EXPECT_EQ(gone.opacity, 0);
    EXPECT_NEAR(gone.scale, 0.93, 1e-12);
    EXPECT_EQ(gone.yOffset, -18);
    EXPECT_EQ(gone.blurRadius, 10);
    EXPECT_EQ(line(99), gone);
}

TEST(ActivationBannerMotion, LettersFadeInInTurnAndSpreadOnExit)
{
    using namespace CompanionActivationBannerMotion;
    EXPECT_EQ(glyph(0, 100, 0).appear, 0);
    EXPECT_EQ(glyph(0, 100, 0.24).appear, 1);
    EXPECT_LT(glyph(5, 100, 0.24).appear, 1);
    EXPECT_EQ(glyph(3, 100, 0.72 + 0.15).wobble, 0);
    EXPECT_GT(glyph(0, 100, 1.0).wobble, 0);
    EXPECT_EQ(glyph(0, 100, 4).xOffset, -8);
    EXPECT_EQ(glyph(4, 100, 4).xOffset, 8);
    EXPECT_EQ(glyph(7, 100, 4).xOffset, 0);
    EXPECT_EQ(glyph(2, 100, 4).opacity, 0);
}

TEST(SleepZBurst, ThreeDesktopZsShrinkMoveRightAndFollowEachOther)
{
    // Count 3, then size, offset, delay, duration and rise of each particle at the top of its range.
    ScriptedRandomSource random{0.99,  0.999, 0.999, 0.999, 0.999, 0.0,   0.999, 0.999,
                                0.999, 0.999, 0.0,   0.999, 0.999, 0.999, 0.999, 0.0};
    const auto particles = SleepZBurst::spawn(SleepZBurstStyle::desktop(), random);
    ASSERT_EQ(particles.size(), 3u);
    EXPECT_NEAR(particles[0].size, 22, 0.01);
    EXPECT_NEAR(particles[1].size, 20, 0.01);
    EXPECT_NEAR(particles[2].size, 18, 0.01);
    EXPECT_EQ(particles[0].delay, 0);
    EXPECT_NEAR(particles[2].delay, 1.0, 0.01);
    EXPECT_NEAR(particles[1].xOffset - particles[0].xOffset, 6, 0.01);
    EXPECT_EQ(particles[0].rise, -72);
    EXPECT_NE(particles[0].id, particles[1].id);
}

TEST(SleepZBurst, NotchZsSinkAwayFromTheTopEdge)
{
    ScriptedRandomSource random{0.0, 0.5, 0.5, 0.5, 0.5, 0.0, 0.5, 0.5, 0.5, 0.5, 1.0};
    const auto particles = SleepZBurst::spawn(SleepZBurstStyle::notch(), random);
    ASSERT_EQ(particles.size(), 2u);
    EXPECT_EQ(particles[0].rise, 28);
    EXPECT_EQ(particles[1].rise, 48);
    EXPECT_EQ(SleepZBurst::notchStackCenter(400, 32), QPointF(220, 24));
}

TEST(SleepZBurst, TriggersStartEffectsOnlyOnAChangeToANonZeroValue)
{
    EXPECT_TRUE(SleepZBurst::triggerStartsEffect(0, 1));
    EXPECT_TRUE(SleepZBurst::triggerStartsEffect(UINT64_MAX, 1));
    EXPECT_FALSE(SleepZBurst::triggerStartsEffect(5, 5));
    EXPECT_FALSE(SleepZBurst::triggerStartsEffect(UINT64_MAX, 0));
}

TEST(SleepZBurst, PacingSetsAFirstTimeThenFiresWhenItHasPassed)
{
    ScriptedRandomSource random{0.0, 1.0};
    const auto first = SleepZBurst::pace(std::nullopt, kStageEffectsEpoch, random);
    EXPECT_FALSE(first.fires);
    EXPECT_EQ(first.nextAt, kStageEffectsEpoch.addMSecs(1500));
    const auto early = SleepZBurst::pace(first.nextAt, kStageEffectsEpoch.addMSecs(1000), random);
    EXPECT_FALSE(early.fires);
    EXPECT_EQ(early.nextAt, first.nextAt);
    const auto due = SleepZBurst::pace(first.nextAt, first.nextAt, random);
    EXPECT_TRUE(due.fires);
    EXPECT_EQ(due.nextAt, first.nextAt.addSecs(8));
}

} // namespace
} // namespace plumora
