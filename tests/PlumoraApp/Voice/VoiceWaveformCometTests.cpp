#include "PlumoraApp/Voice/VoiceWaveformComet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace plumora::testing {
namespace {

using VoiceWaveformComet::Segment;

const QRectF capsule(0.5, 0.5, 75, 39);

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// How far a point lies from the capsule's outline.
double offOutline(QPointF p)
{
    const double r = capsule.height() / 2;
    const double cy = capsule.center().y();
    const double cx = std::clamp(p.x(), capsule.left() + r, capsule.right() - r);
    return std::abs(distance(p, {cx, cy}) - r);
}

TEST(VoiceWaveformComet, LapsTheOutlineEverySixteenTenthsOfASecond)
{
    EXPECT_NEAR(VoiceWaveformComet::phaseAt(0.8), 0.5, 1e-12);
    EXPECT_NEAR(VoiceWaveformComet::phaseAt(1.6), 0.0, 1e-12);
    EXPECT_NEAR(VoiceWaveformComet::phaseAt(1000 * 1.6 + 0.4), 0.25, 1e-9);
}

TEST(VoiceWaveformComet, ATailWithinTheLapIsOnePiece)
{
    EXPECT_EQ(VoiceWaveformComet::tailSegments(0.2), (std::vector<Segment>{{0.2, 0.2 + 0.16}}));
    EXPECT_EQ(VoiceWaveformComet::headSegments(0.2).size(), 1u);
    EXPECT_NEAR(VoiceWaveformComet::headSegments(0.2)[0].from, 0.31, 1e-12);
    EXPECT_NEAR(VoiceWaveformComet::headSegments(0.2)[0].to, 0.36, 1e-12);
}

TEST(VoiceWaveformComet, ATailPastTheOutlinesStartWrapsIntoTwoPiecesWithoutAGap)
{
    const std::vector<Segment> tail = VoiceWaveformComet::tailSegments(0.9);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_DOUBLE_EQ(tail[0].from, 0.9);
    EXPECT_DOUBLE_EQ(tail[0].to, 1.0);
    EXPECT_DOUBLE_EQ(tail[1].from, 0.0);
    EXPECT_NEAR(tail[1].to, 0.06, 1e-12);

    const QList<QPointF> before = VoiceWaveformComet::outlinePoints(capsule, tail[0]);
    const QList<QPointF> after = VoiceWaveformComet::outlinePoints(capsule, tail[1]);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_FALSE(after.isEmpty());
    EXPECT_LT(distance(before.last(), after.first()), 1e-6) << "the two pieces meet at the outline's start";
}

TEST(VoiceWaveformComet, AHeadPastTheStartWrapsToo)
{
    // 0.93 + 0.11 = 1.04: the whole head lies past the start, in one piece.
    EXPECT_EQ(VoiceWaveformComet::headSegments(0.93).size(), 1u);
    // 0.86 + 0.11 = 0.97: the head runs over the start.
    EXPECT_EQ(VoiceWaveformComet::headSegments(0.86).size(), 2u);
}

TEST(VoiceWaveformComet, TheOutlinesPointsLieOnTheCapsuleAndCoverItsLength)
{
    const QList<QPointF> whole = VoiceWaveformComet::outlinePoints(capsule, {0, 1});
    double length = 0;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        EXPECT_LT(offOutline(whole[i]), 1e-6) << "point " << i;
        if (i > 0)
            length += distance(whole[i - 1], whole[i]);
    }
    const double perimeter = 2 * (capsule.width() - capsule.height()) + std::numbers::pi * capsule.height();
    EXPECT_NEAR(length, perimeter, 0.05);
    EXPECT_LT(distance(whole.first(), whole.last()), 1e-6) << "the outline closes";
}

TEST(VoiceWaveformComet, AnEmptyOrReversedStretchHasNoPoints)
{
    EXPECT_TRUE(VoiceWaveformComet::outlinePoints(capsule, {0.4, 0.4}).isEmpty());
    EXPECT_TRUE(VoiceWaveformComet::outlinePoints(QRectF(), {0, 0.5}).isEmpty());
}

} // namespace
} // namespace plumora::testing
