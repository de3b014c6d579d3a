#include "PlumoraApp/Desktop/Interaction/DesktopCursorAttentionGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace plumora::testing {
namespace {

using Pose = DesktopCursorAttentionPose;

// A 200 x 200 figure at the origin: head line at y 56, dead zones 28 across and 20 down.
struct GazeCase
{
    std::string name;
    QPointF pointer;
    double progress;
    Pose expected;
    QSizeF figure = {200, 200};
};

class GazePoses : public ::testing::TestWithParam<GazeCase>
{
};

TEST_P(GazePoses, PickTheRowAndColumnOfThePointer)
{
    const GazeCase& c = GetParam();
    EXPECT_EQ(DesktopCursorAttentionGeometry::pose(c.pointer, {0, 0}, c.figure, c.progress), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GazePoses,
    ::testing::Values(
        // Left half of the stage: looks right and straight ahead, never left.
        GazeCase{"leftHalfRightUp", {300, 0}, 0.3, Pose::rightUp},
        GazeCase{"leftHalfRight", {300, 56}, 0.3, Pose::right},
        GazeCase{"leftHalfRightDown", {300, 150}, 0.3, Pose::rightDown},
        GazeCase{"leftHalfCentreUp", {100, 0}, 0.3, Pose::centerUp},
        GazeCase{"leftHalfCentre", {100, 56}, 0.3, Pose::center},
        GazeCase{"leftHalfCentreDown", {100, 150}, 0.3, Pose::centerDown},
        GazeCase{"leftHalfFarLeftIsLevelCentre", {0, 0}, 0.3, Pose::center},
        // Right half: the mirror image.
        GazeCase{"rightHalfLeftUp", {0, 0}, 0.7, Pose::leftUp},
        GazeCase{"rightHalfLeft", {0, 56}, 0.7, Pose::left},
        GazeCase{"rightHalfLeftDown", {0, 150}, 0.7, Pose::leftDown},
        GazeCase{"rightHalfFarRightIsLevelCentre", {300, 150}, 0.7, Pose::center},
        // Exactly half way counts as the left half.
        GazeCase{"halfWayCountsAsLeft", {0, 56}, 0.5, Pose::center},
        // Boundaries, on a 40 x 60 figure whose dead zones are the floors (20 across, 12 down,
        // head line 18, centre x 20): dx = H opens the right column on the left half only;
        // dx = -H the left column on the right half only; dy = -V is up, dy = V down.
        GazeCase{"dxEqualsHOnLeftHalf", {40, 18}, 0.3, Pose::right, {40, 60}},
        GazeCase{"dxEqualsHOnRightHalf", {40, 18}, 0.7, Pose::center, {40, 60}},
        GazeCase{"dxEqualsMinusHOnLeftHalf", {0, 18}, 0.3, Pose::center, {40, 60}},
        GazeCase{"dxEqualsMinusHOnRightHalf", {0, 18}, 0.7, Pose::left, {40, 60}},
        GazeCase{"dyEqualsMinusVIsUp", {20, 6}, 0.3, Pose::centerUp, {40, 60}},
        GazeCase{"dyJustInsideIsLevel", {20, 6.5}, 0.3, Pose::center, {40, 60}},
        GazeCase{"dyEqualsVIsDown", {20, 30}, 0.3, Pose::centerDown, {40, 60}}),
    [](const auto& info) { return info.param.name; });

TEST(GazeDeadZones, SmallFiguresUseTheFloors)
{
    EXPECT_EQ(DesktopCursorAttentionGeometry::headLine(60), 18);
    EXPECT_EQ(DesktopCursorAttentionGeometry::horizontalDeadZone(40), 20);
    EXPECT_EQ(DesktopCursorAttentionGeometry::verticalDeadZone(60), 12);
    // A 40 x 60 figure at the origin: centre x 20, head line 18.
    EXPECT_EQ(DesktopCursorAttentionGeometry::pose({39.5, 18}, {0, 0}, {40, 60}, 0.3), Pose::center);
    EXPECT_EQ(DesktopCursorAttentionGeometry::pose({40, 18}, {0, 0}, {40, 60}, 0.3), Pose::right);
    EXPECT_EQ(DesktopCursorAttentionGeometry::pose({20, 6}, {0, 0}, {40, 60}, 0.3), Pose::centerUp);
}

} // namespace
} // namespace plumora::testing
