#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraCore/Stage/StageCoordinates.h"
#include "PlumoraCore/Stage/WalkablePlatform.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

namespace Stage = DesktopStageMath;

const QSizeF kStage(1000, 800);
const QSizeF kAvatar(100, 120);

TEST(DesktopStageMath, AvailableWidthNeverDropsBelowOne)
{
    EXPECT_DOUBLE_EQ(Stage::availableWidth(kStage, kAvatar), 1000 - 100 + 24);
    EXPECT_DOUBLE_EQ(Stage::availableWidth(QSizeF(100, 100), QSizeF(100, 100)), 24); // 2 x reach
    EXPECT_DOUBLE_EQ(Stage::availableWidth(QSizeF(77, 100), QSizeF(100, 100)), 1);   // 77 - 76 = 1
    EXPECT_DOUBLE_EQ(Stage::availableWidth(QSizeF(10, 100), QSizeF(100, 100)), 1);
}

TEST(DesktopStageMath, OriginAndProgressAreInverse)
{
    EXPECT_DOUBLE_EQ(Stage::originX(0, kStage, kAvatar), -12);
    EXPECT_DOUBLE_EQ(Stage::originX(1, kStage, kAvatar), 1000 - 100 + 12);
    for (double progress : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        const double centerX = Stage::originX(progress, kStage, kAvatar) + kAvatar.width() / 2;
        EXPECT_NEAR(Stage::progress(centerX, kStage, kAvatar), progress, 1e-12);
    }
}

TEST(DesktopStageMath, ProgressClampsButUnclampedDoesNot)
{
    EXPECT_EQ(Stage::progress(-5000, kStage, kAvatar), 0);
    EXPECT_EQ(Stage::progress(5000, kStage, kAvatar), 1);
    EXPECT_LT(Stage::unclampedProgress(-5000, kStage, kAvatar), 0);
    EXPECT_GT(Stage::unclampedProgress(5000, kStage, kAvatar), 1);
}

TEST(DesktopStageMath, VerticalPlacementWithPackOffsetsAndLift)
{
    EXPECT_DOUBLE_EQ(Stage::floorOriginY(kStage, kAvatar), 680);
    EXPECT_DOUBLE_EQ(Stage::avatarOriginY(kStage, kAvatar, 0, QString("doru")), 680 + 45);
    EXPECT_DOUBLE_EQ(Stage::avatarOriginY(kStage, kAvatar, 30, std::nullopt), 650);
}

struct PackCase
{
    const char* pack; // nullptr: no pack
    double floorOffset;
    double courierDrop;
};

class PackCorrections : public ::testing::TestWithParam<PackCase>
{
};

TEST_P(PackCorrections, FirstMatchingRowWins)
{
    const auto id = GetParam().pack ? std::optional<QString>(GetParam().pack) : std::nullopt;
    EXPECT_EQ(Stage::floorVisualOffset(id), GetParam().floorOffset);
    EXPECT_EQ(Stage::courierWalkLineDrop(id), GetParam().courierDrop);
    EXPECT_EQ(Stage::courierFigureScale(id), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Packs, PackCorrections,
    ::testing::Values(PackCase{nullptr, 0, 12}, PackCase{"waddlo", 16, 12}, PackCase{"waddlo_winter", 16, 12},
                      PackCase{"xwaddlo", 0, 12}, PackCase{"pelli_wob", 12, 12}, PackCase{"roodle", 12, 12},
                      PackCase{"mibbet", 12, 12}, PackCase{"quobi", 12, 12}, PackCase{"vavad", 26, 12},
                      PackCase{"nubo", 24, 1}, PackCase{"doru", 45, 1}, PackCase{"mopwell", 16, 12},
                      PackCase{"doge", 26, 12}, PackCase{"zuva", 29, 1}, PackCase{"dizo", 29, 1},
                      PackCase{"tavik", 8, 9}, PackCase{"Doru", 0, 12}, PackCase{"", 0, 12}));

TEST(DesktopStageMath, TurnCorrectionOnlyForDoruFacingRight)
{
    EXPECT_EQ(Stage::turnFacingHorizontalCorrection(QString("doru"), true), -11);
    EXPECT_EQ(Stage::turnFacingHorizontalCorrection(QString("doru"), false), 0);
    EXPECT_EQ(Stage::turnFacingHorizontalCorrection(QString("nubo"), true), 0);
    EXPECT_EQ(Stage::turnFacingHorizontalCorrection(std::nullopt, true), 0);
}

TEST(WalkablePlatform, ContainsBothEnds)
{
    const WalkablePlatform platform{"w1", 60, 0.25, 0.75};
    EXPECT_TRUE(platform.contains(0.25));
    EXPECT_TRUE(platform.contains(0.75));
    EXPECT_FALSE(platform.contains(0.2499));
    EXPECT_FALSE(platform.contains(0.7500001));
}

} // namespace
} // namespace plumora

namespace plumora {
namespace {

TEST(StageCoordinates, GlobalToStageIsATranslationOnEveryScreen)
{
    // A secondary screen left of and above the primary one: negative global coordinates.
    const QRectF stage(-1920, -300, 1920, 1080);
    EXPECT_EQ(StageCoordinates::toStage(QPointF(-1920, -300), stage), QPointF(0, 0));
    EXPECT_EQ(StageCoordinates::toStage(QPointF(-960, 780), stage), QPointF(960, 1080));
    EXPECT_EQ(StageCoordinates::toGlobal(QPointF(960, 1080), stage), QPointF(-960, 780));
    // A window whose top edge lies 200 points below the stage's top stands 880 above its floor.
    const QRectF window(-1500, -100, 600, 400);
    EXPECT_EQ(StageCoordinates::toStage(window, stage), QRectF(420, 200, 600, 400));
    EXPECT_EQ(StageCoordinates::heightAboveFloor(window.top(), stage), 880);
}

} // namespace
} // namespace plumora
