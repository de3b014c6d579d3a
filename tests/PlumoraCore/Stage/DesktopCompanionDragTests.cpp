#include "PlumoraCore/Stage/DesktopCompanionDrag.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraCore/Stage/WindowSnapHoverDetector.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

const QSizeF kDragStage(1000, 800);
const QSizeF kDragAvatar(100, 100);

struct ReleaseCase
{
    const char* name;
    QPointF velocity;
    double lift;
    bool shouldThrow;
    bool flies;
    bool hardLanding;
    double minimumThrowVertical;
};

class ReleaseAssessment : public ::testing::TestWithParam<ReleaseCase>
{
};

TEST_P(ReleaseAssessment, StrictThresholds)
{
    const auto& c = GetParam();
    const auto result = DesktopCompanionReleaseAssessment::resolve({QPointF(5, 5), c.velocity}, c.lift,
                                                                   kDragStage, kDragAvatar);
    EXPECT_EQ(result.shouldThrow, c.shouldThrow);
    EXPECT_EQ(result.shouldSimulateFlight, c.flies);
    EXPECT_EQ(result.hardLanding, c.hardLanding);
    EXPECT_EQ(result.minimumThrowVerticalVelocity, c.minimumThrowVertical);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseAssessment,
    ::testing::Values(ReleaseCase{"fastLeftThrows", {-200, 0}, 0, true, true, false, 48},
                      ReleaseCase{"justBelowBothThresholds", {189, -179}, 0, false, false, false, 48},
                      ReleaseCase{"liftAboveSixFlies", {189, -179}, 7, false, true, false, 48},
                      ReleaseCase{"liftOfExactlySixSetsDown", {189, -179}, 6, false, false, false, 48},
                      ReleaseCase{"exactly190SidewaysIsNoThrow", {190, 0}, 0, false, false, false, 48},
                      ReleaseCase{"upward181Throws", {0, -181}, 0, true, true, false, 110},
                      ReleaseCase{"upward180DoesNot", {0, -180}, 0, false, false, false, 48},
                      ReleaseCase{"down261LandsHard", {0, 261}, 0, false, false, true, 48},
                      ReleaseCase{"down260DoesNot", {0, 260}, 0, false, false, false, 48}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReleaseAssessment, SplitsVerticalVelocityAndScalesHorizontal)
{
    const auto up =
        DesktopCompanionReleaseAssessment::resolve({{}, QPointF(924, -181)}, 0, kDragStage, kDragAvatar);
    EXPECT_DOUBLE_EQ(up.progressVelocity, 1.0); // available width 1000 - 100 + 24
    EXPECT_DOUBLE_EQ(up.releaseVerticalVelocity, 181);
    EXPECT_DOUBLE_EQ(up.upwardVelocity, 181);
    EXPECT_DOUBLE_EQ(up.downwardVelocity, 0);
    const auto down =
        DesktopCompanionReleaseAssessment::resolve({{}, QPointF(0, 40)}, 0, kDragStage, kDragAvatar);
    EXPECT_DOUBLE_EQ(down.releaseVerticalVelocity, -40);
    EXPECT_DOUBLE_EQ(down.upwardVelocity, 0);
    EXPECT_DOUBLE_EQ(down.downwardVelocity, 40);
    // A stage no wider than 0.76 avatar widths plus a point leaves an available width of 1.
    const auto cramped =
        DesktopCompanionReleaseAssessment::resolve({{}, QPointF(37, 0)}, 0, QSizeF(76.5, 800), kDragAvatar);
    EXPECT_DOUBLE_EQ(cramped.progressVelocity, 37);
}

TEST(DragStartPolicy, OnlyOnTheDesktop)
{
    EXPECT_TRUE(DesktopCompanionDragStartPolicy::canBeginDrag(CompanionPlacement::desktop));
    EXPECT_FALSE(DesktopCompanionDragStartPolicy::canBeginDrag(CompanionPlacement::notch));
}

struct EdgeCase
{
    const char* name;
    std::optional<DesktopCompanionFacing> pressure;
    double progress;
    double velocity;
    int millisecondsSincePush;
    double expected;
};

class EdgeReleasePolicy : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(EdgeReleasePolicy, DampsVelocityAwayFromAFreshPush)
{
    const QDateTime pushedAt(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    const auto& c = GetParam();
    EXPECT_EQ(DesktopCompanionEdgeReleasePolicy::adjustedProgressVelocity(
                  c.velocity, c.progress, c.pressure, pushedAt, pushedAt.addMSecs(c.millisecondsSincePush)),
              c.expected);
}

using Facing = DesktopCompanionFacing;
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeReleasePolicy,
    ::testing::Values(EdgeCase{"rightPushCancelsLeftward", Facing::right, 0.97, -0.8, 100, 0},
                      EdgeCase{"rightPushAtWindowEnd", Facing::right, 0.97, -0.8, 180, 0},
                      EdgeCase{"rightPushTooOld", Facing::right, 0.97, -0.8, 190, -0.8},
                      EdgeCase{"rightPushKeepsRightward", Facing::right, 0.97, 0.5, 100, 0.5},
                      EdgeCase{"rightPushAwayFromEdge", Facing::right, 0.96, -0.8, 100, -0.8},
                      EdgeCase{"leftPushAtExactEdge", Facing::left, 0.035, 0.6, 100, 0},
                      EdgeCase{"leftPushKeepsLeftward", Facing::left, 0.01, -0.6, 100, -0.6},
                      EdgeCase{"noPressure", std::nullopt, 0.99, -0.8, 0, -0.8}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Snap hover

class SnapHover : public ::testing::Test
{
protected:
    // Grip at the avatar frame's top-left and no offset: the pointer is the frame's origin.
    std::optional<WindowSnapHoverDetector::Result>
    hoverWithFeetAt(double feetY, const std::vector<WalkablePlatform>& platforms,
                    std::optional<QString> current = std::nullopt, double centerX = 500) const
    {
        const QPointF pointer(centerX - kDragAvatar.width() / 2, feetY - kDragAvatar.height());
        return WindowSnapHoverDetector::hoverTarget(pointer, {}, {}, kDragStage, kDragAvatar, platforms,
                                                    current, floorOriginY);
    }

    static WalkablePlatform window(const char* id, double height, double leading = 0.2, double trailing = 0.8)
    {
        return {id, height, leading, trailing};
    }

    const double floorOriginY =
        DesktopStageMath::floorOriginY(kDragStage, kDragAvatar); // 700; floor line 800
};

TEST_F(SnapHover, AcquiresWithinTwentyFourAboveAndKeepsWithinThirtySix)
{
    const auto edge = window("w1", 300); // line at y 500
    EXPECT_FALSE(hoverWithFeetAt(470, {edge}).has_value());
    const auto held = hoverWithFeetAt(470, {edge}, QString("w1"));
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->platform.id, "w1");
    EXPECT_DOUBLE_EQ(held->verticalDistance, 30);
    EXPECT_DOUBLE_EQ(held->horizontalAlignment, 1);
    EXPECT_TRUE(hoverWithFeetAt(476, {edge}).has_value());
    EXPECT_FALSE(hoverWithFeetAt(463.9, {edge}, QString("w1")).has_value());
}

TEST_F(SnapHover, BelowTheLineReachesSixtyPercentOrTwelveMoreWhenHeld)
{
    const auto edge = window("w1", 300);
    EXPECT_TRUE(hoverWithFeetAt(560, {edge}).has_value());
    EXPECT_FALSE(hoverWithFeetAt(560.5, {edge}).has_value());
    EXPECT_TRUE(hoverWithFeetAt(572, {edge}, QString("w1")).has_value());
    EXPECT_FALSE(hoverWithFeetAt(572.5, {edge}, QString("w1")).has_value());
}

TEST_F(SnapHover, IgnoresPlatformsOutsideTheProgress)
{
    EXPECT_FALSE(hoverWithFeetAt(500, {window("w1", 300, 0.6, 0.9)}).has_value());
    EXPECT_FALSE(hoverWithFeetAt(500, {}).has_value());
}

TEST_F(SnapHover, TheFrameHangsBelowThePointerByTheGripOffsetAndGripPoint)
{
    // The pointer holds the figure at (40, 60) inside its frame and 10 right of, 20 below its
    // grip: the frame's origin lies (50, 80) up and left of the pointer. Feet 24 above the line
    // at y 500 and centre x 500 (progress 0.5, the middle of a narrow edge).
    const QPointF gripStageOffset(10, 20);
    const QPointF gripPoint(40, 60);
    const QPointF frameOrigin(500 - kDragAvatar.width() / 2, 476 - kDragAvatar.height());
    const auto edge = window("w1", 300, 0.499, 0.501);
    const auto hover = WindowSnapHoverDetector::hoverTarget(frameOrigin + gripStageOffset + gripPoint,
                                                            gripStageOffset, gripPoint, kDragStage,
                                                            kDragAvatar, {edge}, std::nullopt, floorOriginY);
    ASSERT_TRUE(hover.has_value());
    EXPECT_EQ(hover->platform.id, "w1");
    EXPECT_DOUBLE_EQ(hover->verticalDistance, 24);
}

TEST_F(SnapHover, ClosestWinsAndTiesGoToTheEarlier)
{
    const auto near = hoverWithFeetAt(500, {window("far", 310), window("near", 302)});
    ASSERT_TRUE(near.has_value());
    EXPECT_EQ(near->platform.id, "near");
    const auto tie = hoverWithFeetAt(500, {window("first", 310), window("second", 290)});
    ASSERT_TRUE(tie.has_value());
    EXPECT_EQ(tie->platform.id, "first");
}

} // namespace
} // namespace plumora
