#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraCore/Stage/DockPlatformGeometry.h"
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

// --- Dock detection

DockPreferences preferences(std::vector<std::optional<QString>> apps, int others, bool recentsDisabled,
                            std::optional<int> recents, std::optional<double> tileSize = 48)
{
    return DockPreferences{tileSize, std::move(apps), others, recentsDisabled, recents};
}

struct EstimateCase
{
    const char* name;
    DockContents contents;
    double screenWidth;
    double expectedWidth;
};

class DockWidthEstimate : public ::testing::TestWithParam<EstimateCase>
{
};

TEST_P(DockWidthEstimate, CountsTilesSeparatorsAndClamps)
{
    EXPECT_DOUBLE_EQ(DockPlatformGeometry::estimatedWidth(GetParam().screenWidth, GetParam().contents),
                     GetParam().expectedWidth);
}

const std::vector<std::optional<QString>> kThreeApps = {QString("org.mozilla.firefox"), QString("code"),
                                                        std::nullopt};

INSTANTIATE_TEST_SUITE_P(
    Cases, DockWidthEstimate,
    ::testing::Values(
        // (48 + 4) x (10 + 2 + 3 + 4) + 24 + 32
        EstimateCase{"noPreferencesUsesFallbackCounts", {}, 2000, 1044},
        EstimateCase{"narrowScreenClampsToNinetyFivePercent", {}, 1000, 950},
        EstimateCase{"wideScreenClampsToThirtyFivePercent", {}, 4000, 1400},
        // Three kept apps, one running app not kept: (52) x (3 + 1 + 0 + 1) + 12 + 32
        EstimateCase{"recentsSwitchedOffIgnoreRecentList",
                     {preferences(kThreeApps, 1, true, 7), {"org.mozilla.firefox", "gimp"}},
                     500,
                     52 * 5 + 12 + 32},
        EstimateCase{"tileSizeZeroCountsAsDefault",
                     {preferences(kThreeApps, 0, false, 0, 0.0), {}},
                     500,
                     52 * 3 + 0 + 32},
        EstimateCase{"largerTiles", {preferences(kThreeApps, 2, false, 1, 64), {}}, 1000, 68 * 6 + 24 + 32},
        // No kept apps: a separator only when both others and recents exist.
        EstimateCase{"noAppsBothGroups", {preferences({}, 1, false, 1), {"a"}}, 500, 52 * 3 + 12 + 32},
        EstimateCase{"noAppsOneGroup", {preferences({}, 1, false, 0), {}}, 200, 52 * 1 + 0 + 32},
        // A malformed app list: ten apps assumed, plus 0.4 x 10 = 4 running.
        EstimateCase{"malformedAppListAddsEstimate",
                     {DockPreferences{48.0, std::nullopt, 0, true, std::nullopt}, {"a", "b"}},
                     2000,
                     52 * 14 + 0 + 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockPlatformGeometry, ThicknessMustExceedTenPoints)
{
    const QSizeF stage(2000, 1000);
    EXPECT_FALSE(DockPlatformGeometry::detect(2000, 10, stage, kAvatar, {}).has_value());
    EXPECT_TRUE(DockPlatformGeometry::detect(2000, 10.5, stage, kAvatar, {}).has_value());
}

TEST(DockPlatformGeometry, CentredEstimateBecomesEdgeProgresses)
{
    const QSizeF stage(2000, 1000);
    const auto dock = DockPlatformGeometry::detect(2000, 60, stage, kAvatar, {});
    ASSERT_TRUE(dock.has_value());
    const double left = (2000 - 1044) / 2.0;
    EXPECT_DOUBLE_EQ(dock->height, 60);
    EXPECT_DOUBLE_EQ(dock->leadingEdgeProgress, Stage::progress(left + 50, stage, kAvatar));
    EXPECT_DOUBLE_EQ(dock->trailingEdgeProgress, Stage::progress(left + 1044 - 50, stage, kAvatar));
}

TEST(DockPlatformGeometry, MeasuredPanelSpanReplacesTheEstimate)
{
    const QSizeF stage(2000, 1000);
    DockContents contents;
    contents.measuredSpan = std::pair(300.0, 2400.0); // runs past the screen's right edge
    const auto dock = DockPlatformGeometry::detect(2000, 40, stage, kAvatar, contents);
    ASSERT_TRUE(dock.has_value());
    EXPECT_DOUBLE_EQ(dock->leadingEdgeProgress, Stage::progress(350, stage, kAvatar));
    EXPECT_DOUBLE_EQ(dock->trailingEdgeProgress, Stage::progress(1950, stage, kAvatar));
}

TEST(DockPlatformGeometry, EdgesMustLieMoreThanFiveHundredthsApart)
{
    // 1076 - 100 + 2 x 12 = 1000 points of travel, so the figure's 50 points of walk over a
    // 150-point Dock are exactly 0.05 of progress: leading (38 + 12) / 1000, trailing 100 / 1000.
    const QSizeF stage(1076, 800);
    DockContents contents;
    contents.measuredSpan = std::pair(38.0, 188.0);
    EXPECT_FALSE(DockPlatformGeometry::detect(1076, 60, stage, kAvatar, contents).has_value());
    contents.measuredSpan = std::pair(38.0, 189.0);
    const auto dock = DockPlatformGeometry::detect(1076, 60, stage, kAvatar, contents);
    ASSERT_TRUE(dock.has_value());
    EXPECT_DOUBLE_EQ(dock->leadingEdgeProgress, 0.05);
    EXPECT_DOUBLE_EQ(dock->trailingEdgeProgress, 0.101);
}

TEST(DockPlatformGeometry, TooShortForTheFigureYieldsNothing)
{
    // The stage is barely wider than the figure: both edges clamp close together.
    EXPECT_FALSE(DockPlatformGeometry::detect(103, 60, QSizeF(103, 500), kAvatar, {}).has_value());
}

TEST(WalkablePlatform, ContainsBothEndsAndDockConversion)
{
    const DockPlatformGeometry dock{60, 0.25, 0.75};
    const auto platform = WalkablePlatform::fromDock(dock);
    EXPECT_EQ(platform.id, "dock");
    EXPECT_TRUE(platform.kind.isDock());
    EXPECT_TRUE(platform.contains(0.25));
    EXPECT_TRUE(platform.contains(0.75));
    EXPECT_FALSE(platform.contains(0.7500001));
    EXPECT_TRUE(dock.contains(0.25));
    EXPECT_FALSE(dock.contains(0.2499));
    EXPECT_NE(WalkablePlatform::Kind::windowTopEdge("w1"), WalkablePlatform::Kind::windowTopEdge("w2"));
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
