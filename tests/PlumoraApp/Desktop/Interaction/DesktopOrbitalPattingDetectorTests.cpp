#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPattingDetector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plumora::testing {
namespace {

using Detector = DesktopOrbitalPattingDetector;

QDateTime pattingTestStart()
{
    return QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
}

std::vector<Detector::AngleSample> sweep(const std::vector<double>& angles)
{
    std::vector<Detector::AngleSample> samples;
    QDateTime at = pattingTestStart();
    for (double angle : angles) {
        samples.push_back({at, angle});
        at = at.addMSecs(40);
    }
    return samples;
}

struct ArcCase
{
    std::string name;
    std::vector<double> angles;
    bool accepted;
};

class CirclingStrokes : public ::testing::TestWithParam<ArcCase>
{
};

TEST_P(CirclingStrokes, NeedADominantSweepOneWay)
{
    EXPECT_EQ(Detector::arcAccepted(Detector::arcSummary(sweep(GetParam().angles))), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, CirclingStrokes,
                         ::testing::Values(ArcCase{"sweepJustOverTheMinimum", {0, 0.6, 1.2, 1.66}, true},
                                           ArcCase{"sweepJustShort", {0, 0.55, 1.1, 1.64}, false},
                                           // 1.7 one way and 0.8 back: a dominant share of 0.68.
                                           ArcCase{"sweepWithTooMuchBack", {0, 0.85, 1.7, 0.9}, false},
                                           // 2.0 one way and 0.7 back: 0.74.
                                           ArcCase{"sweepWithALittleBack", {0, 1.0, 2.0, 1.3}, true},
                                           ArcCase{"wrapsAcrossPi", {2.6, -3.1, -2.4, -1.8}, true},
                                           ArcCase{"backwardsCountsToo", {0, -0.6, -1.2, -1.8}, true},
                                           ArcCase{"oneSample", {1}, false}),
                         [](const auto& info) { return info.param.name; });

struct RubCase
{
    std::string name;
    std::vector<QPointF> points;
    double sizeBasis;
    bool accepted;
};

class RubbingStrokes : public ::testing::TestWithParam<RubCase>
{
};

TEST_P(RubbingStrokes, NeedTravelSpanAndAReversal)
{
    const RubCase& c = GetParam();
    std::vector<Detector::ContactSample> samples;
    QDateTime at = pattingTestStart();
    for (const QPointF& point : c.points) {
        samples.push_back({at, point});
        at = at.addMSecs(40);
    }
    EXPECT_EQ(Detector::rubAccepted(Detector::rubSummary(samples, at), c.sizeBasis), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RubbingStrokes,
    ::testing::Values(
        // Travel 40, span 20, a reversal: over the floors of 34 and 18.
        RubCase{"backAndForth", {{-10, 0}, {10, 0}, {-10, 0}}, 60, true},
        // Travel 20, no reversal.
        RubCase{"oneWay", {{-10, 0}, {0, 0}, {10, 0}}, 60, false},
        RubCase{"twoSamples", {{-10, 0}, {10, 0}}, 60, false},
        // Steps under 3 points never give a direction, so no reversal.
        RubCase{"jitterUnderThreePoints", {{0, 0}, {2.9, 0}, {0, 0}, {2.9, 0}, {0, 0}}, 60, false},
        // A larger figure raises the thresholds: 0.22 x 200 = 44 of travel.
        RubCase{"tooShortForALargeFigure", {{-10, 0}, {10, 0}, {-10, 0}}, 200, false},
        RubCase{"verticalRub", {{0, -12}, {0, 12}, {0, -12}}, 60, true}),
    [](const auto& info) { return info.param.name; });

TEST(RubSummary, LeavesOutContactsOlderThanTheWindow)
{
    const QDateTime start = pattingTestStart();
    const std::vector<Detector::ContactSample> samples{
        {start, {-10, 0}}, {start.addMSecs(1200), {10, 0}}, {start.addMSecs(1240), {-10, 0}}};
    EXPECT_EQ(Detector::rubSummary(samples, start.addMSecs(1240)).travel, 0);
}

TEST(PattingZones, ScaleWithTheFigureAboveTheirFloors)
{
    const auto small = Detector::radii(QRectF(0, 0, 40, 60));
    EXPECT_DOUBLE_EQ(small.contact, 20.16);
    EXPECT_DOUBLE_EQ(small.ringInner, 28);
    EXPECT_DOUBLE_EQ(small.sizeBasis, 60);
    EXPECT_DOUBLE_EQ(small.ringOuter, 55.2);
    const auto large = Detector::radii(QRectF(0, 0, 300, 200));
    EXPECT_DOUBLE_EQ(large.contact, 36);
    EXPECT_DOUBLE_EQ(large.ringInner, 44);
    EXPECT_DOUBLE_EQ(large.ringOuter, 184);
    EXPECT_EQ(Detector::presenceCentre(QRectF(10, 20, 100, 200)), QPointF(60, 88));
}

TEST(PattingZones, FigureBoundsAreTopLeftShares)
{
    EXPECT_EQ(Detector::figureRect({100, 50}, {200, 100}, QRectF(0.2, 0.1, 0.5, 0.6)),
              QRectF(140, 60, 100, 60));
    EXPECT_EQ(Detector::figureRect({100, 50}, {200, 100}, std::nullopt), QRectF(100, 50, 200, 100));
}

TEST(ContactZone, OnlyAReentryStampsAContactAndEmptiesTheSamples)
{
    Detector detector;
    const auto radii = Detector::radii(QRectF(0, 0, 100, 100));
    QDateTime at = pattingTestStart();
    EXPECT_FALSE(detector.noteZones(5, radii, at));
    detector.recordContact({1, 1}, at);
    EXPECT_FALSE(detector.recentContactAt().has_value());
    EXPECT_FALSE(detector.noteZones(40, radii, at = at.addMSecs(40)));
    detector.recordAngle(0.5, at);
    EXPECT_TRUE(detector.noteZones(5, radii, at = at.addMSecs(40)));
    EXPECT_EQ(detector.recentContactAt(), at);
    EXPECT_TRUE(detector.angleSamples().empty());
    EXPECT_TRUE(detector.contactSamples().empty());
    EXPECT_FALSE(detector.noteZones(6, radii, at.addMSecs(40)));
}

TEST(PattingSamples, KeepTheNewestSixteenWithinTheWindow)
{
    Detector detector;
    QDateTime at = pattingTestStart();
    for (int i = 0; i < 20; ++i)
        detector.recordAngle(i, at = at.addMSecs(10));
    ASSERT_EQ(detector.angleSamples().size(), 16u);
    EXPECT_EQ(detector.angleSamples().front().angle, 4);
    detector.recordAngle(99, at.addMSecs(900));
    EXPECT_EQ(detector.angleSamples().size(), 1u);
}

} // namespace
} // namespace plumora::testing
