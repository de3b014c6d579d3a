#include "PlumoraApp/Desktop/Responses/DesktopMotionRestHarness.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"

#include <QFile>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString kLift = QStringLiteral("zuva_picking_up_A_lift");
const QString kHold = QStringLiteral("zuva_picking_up_A_idle_loop");
const QString kLeft = QStringLiteral("zuva_held_drag_left_loop");
const QString kRight = QStringLiteral("zuva_held_drag_right_loop");
const QString kSwing = QStringLiteral("zuva_held_swing");

// The test pack with its first pickup variant changed by `edit`, over the same skeleton.
CompanionPack zuvaWithPickup(const std::function<void(Json&)>& edit)
{
    const QString folder = testPackCatalogFolder() + QStringLiteral("/Zuva");
    QFile file(folder + QStringLiteral("/manifest.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    Json manifest = parseJson(file.readAll());
    edit(manifest["animations"]["pickup"][0]);
    return CompanionPack(CompanionPackManifest::decode(QByteArray::fromStdString(manifest.dump())),
                         CompanionPackSource::bundled, QUrl::fromLocalFile(folder));
}

class PickupHold : public MotionRestTest
{
protected:
    PickupHold()
    {
        loadPackWithScene(scene, zuvaPack());
        stage.setDesktopIsDragging(true);
    }
    double clipSeconds(const QString& name) const { return scene.companionScene()->duration(name); }
};

TEST_F(PickupHold, TheHoldLiftsThenLoopsAndResolvesTheSwingClips)
{
    const auto epoch = pickup.desktopDragEpoch();
    stage.setDesktopResponseAnimationExpiresAt(secondsFromNow(5));
    pickup.startPickupHoldAnimation();
    EXPECT_EQ(scene.companionAnimationName(), kLift);
    EXPECT_FALSE(scene.companionAnimationLoops());
    ASSERT_EQ(scene.companionPlayback()->tracks.front().queued.size(), 1u);
    EXPECT_EQ(scene.companionPlayback()->tracks.front().queued.front().animationName, kHold);
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("pickup"));
    EXPECT_FALSE(stage.desktopResponseAnimationExpiresAt());
    EXPECT_EQ(pickup.desktopDragEpoch(), epoch + 1);
    EXPECT_EQ(pickup.desktopPickupDirectionalClips(), (DesktopPickupDirectionalClips{kLeft, kRight}));
    EXPECT_EQ(pickup.desktopPickupMoveClip(), kSwing);
}

struct SwingCase
{
    const char* name;
    double velocity;
    std::optional<QString> clip;
};

class SwingThresholds : public PickupHold, public ::testing::WithParamInterface<SwingCase>
{
};

TEST_P(SwingThresholds, SwingOnlyBeyondNinetyPointsPerSecond)
{
    const auto& row = GetParam();
    pickup.startPickupHoldAnimation();
    pickup.updatePickupHoldDirection(row.velocity);
    pickup.updatePickupMoveAnimation(row.velocity);
    EXPECT_EQ(scene.companionAnimationName(), row.clip.value_or(kLift));
    if (row.clip) {
        ASSERT_EQ(scene.companionPlayback()->tracks.front().queued.size(), 1u);
        EXPECT_EQ(scene.companionPlayback()->tracks.front().queued.front().animationName, kHold);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SwingThresholds,
                         ::testing::Values(SwingCase{"exactlyNinetyRight", 90, std::nullopt},
                                           SwingCase{"exactlyNinetyLeft", -90, std::nullopt},
                                           SwingCase{"justOverNinety", 90.01, kRight},
                                           SwingCase{"fastLeft", -400, kLeft}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickupHold, AFastDragReplaysItsSwingOnlyOnceItEndedButSwitchesSidesAtOnce)
{
    pickup.startPickupHoldAnimation();
    pickup.updatePickupHoldDirection(300);
    EXPECT_EQ(pickup.desktopPickupHoldSwingEndsAt(), secondsFromNow(clipSeconds(kRight)));
    const auto firstEnd = pickup.desktopPickupHoldSwingEndsAt();
    advanceSeconds(clipSeconds(kRight) / 2);
    pickup.updatePickupHoldDirection(300);
    pickup.updatePickupMoveAnimation(300);
    EXPECT_EQ(pickup.desktopPickupHoldSwingEndsAt(), firstEnd);

    advanceSeconds(clipSeconds(kRight));
    pickup.updatePickupHoldDirection(300);
    EXPECT_EQ(pickup.desktopPickupHoldSwingEndsAt(), secondsFromNow(clipSeconds(kRight)));

    pickup.updatePickupHoldDirection(-300);
    EXPECT_EQ(scene.companionAnimationName(), kLeft);
    EXPECT_EQ(pickup.desktopPickupHoldDirection(), DesktopPickupHoldDirection::left);
}

TEST_F(PickupHold, NoSwingWhileAPickupReactionHoldsOrWithoutADrag)
{
    pickup.startPickupHoldAnimation();
    pickup.setDesktopPickupReactionHoldUntil(secondsFromNow(1));
    pickup.updatePickupHoldDirection(300);
    EXPECT_EQ(scene.companionAnimationName(), kLift);
    advanceSeconds(1);
    stage.setDesktopIsDragging(false);
    pickup.updatePickupHoldDirection(300);
    EXPECT_EQ(scene.companionAnimationName(), kLift);
    stage.setDesktopIsDragging(true);
    pickup.updatePickupHoldDirection(300);
    EXPECT_EQ(scene.companionAnimationName(), kRight);
}

TEST_F(PickupHold, APackWithOnlyOneSideSwingsItsMoveClip)
{
    loadPackWithScene(scene, zuvaWithPickup([](Json& variant) { variant.erase("right"); }));
    pickup.startPickupHoldAnimation();
    EXPECT_FALSE(pickup.desktopPickupDirectionalClips());
    pickup.updatePickupHoldDirection(-300);
    pickup.updatePickupMoveAnimation(-300);
    EXPECT_EQ(scene.companionAnimationName(), kSwing);
    EXPECT_EQ(pickup.desktopPickupHoldDirection(), DesktopPickupHoldDirection::left);
}

TEST_F(PickupHold, EndingTheHoldClearsTheSwingStateAndPlaysNothing)
{
    pickup.startPickupHoldAnimation();
    pickup.updatePickupHoldDirection(300);
    pickup.setDesktopPickupReactionHoldUntil(secondsFromNow(3));
    const auto before = played.size();
    pickup.endPickupHoldDirection();
    EXPECT_EQ(played.size(), before);
    EXPECT_EQ(pickup.desktopPickupHoldDirection(), DesktopPickupHoldDirection::neutral);
    EXPECT_FALSE(pickup.desktopPickupDirectionalClips());
    EXPECT_FALSE(pickup.desktopPickupMoveClip());
    EXPECT_FALSE(pickup.desktopPickupHoldSwingEndsAt());
    EXPECT_FALSE(pickup.desktopPickupReactionHoldUntil());
}

TEST_F(MotionRestTest, WithoutAPickupVariantTheHoldLoopsAnIdleAndNeverSwings)
{
    selectPack(desktopTestPack("mossy", "Mossy",
                               desktopTestAnimations({{"idle", Json::array({{{"name", "calm"},
                                                                             {"weight", 1.0},
                                                                             {"animation", "idle_calm"},
                                                                             {"minSeconds", 1.0},
                                                                             {"maxSeconds", 2.0},
                                                                             {"loops", true}}})}})));
    stage.setDesktopIsDragging(true);
    pickup.startPickupHoldAnimation();
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("idle_calm"));
    EXPECT_TRUE(scene.companionAnimationLoops());
    pickup.updatePickupHoldDirection(500);
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("idle_calm"));
}

} // namespace
} // namespace plumora::testing
