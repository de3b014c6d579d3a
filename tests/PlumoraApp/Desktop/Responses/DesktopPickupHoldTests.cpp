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

// The sad expression laid over the hold while the figure hangs from the pointer.
class HeldSadExpression : public PickupHold
{
protected:
    HeldSadExpression()
    {
        playback.setCompanionPlayback(kHold, true);
        QObject::connect(&scene, &CompanionSceneModel::companionPlaybackChanged, [this] {
            if (const auto& current = scene.companionPlayback())
                applied.push_back(*current);
        });
    }

    static std::optional<QString> trackClip(const NativeSpinePlayback& playback, int index)
    {
        for (const auto& track : playback.tracks)
            if (track.trackIndex == index)
                return track.animationName;
        return std::nullopt;
    }
    std::optional<QString> currentClip(int index) const
    {
        const auto& current = scene.companionPlayback();
        return current ? trackClip(*current, index) : std::nullopt;
    }

    const QString sad = QStringLiteral("zuva_expression_sad");
    // Every playback applied after the hold loop, in order.
    std::vector<NativeSpinePlayback> applied;
};

TEST_F(HeldSadExpression, LaysTheSadClipOnTrackFourAndTakesItOffAfterThreeSeconds)
{
    pickup.playHeldSadExpressionIfAvailable();
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(trackClip(applied.back(), 0), kHold);
    EXPECT_EQ(trackClip(applied.back(), 4), sad);
    EXPECT_EQ(scene.state().lastEmote, "sad");
    EXPECT_EQ(scene.state().emotion.mood, CompanionEmotionMood::sad);
    EXPECT_EQ(pickup.desktopPickupReactionHoldUntil(), clock.now().addSecs(3));

    advanceSeconds(2.9);
    EXPECT_EQ(applied.size(), 1u);
    advanceSeconds(0.1);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(trackClip(applied.back(), 0), kHold);
    EXPECT_EQ(trackClip(applied.back(), 4), std::nullopt);
}

TEST_F(HeldSadExpression, ALaterHoldInTheSameDragOutlivesTheEarlierOne)
{
    pickup.playHeldSadExpressionIfAvailable();
    advanceSeconds(1);
    pickup.playHeldSadExpressionIfAvailable();
    const auto before = applied.size();
    advanceSeconds(2);
    EXPECT_EQ(applied.size(), before) << "the first hold's end passed but a later hold owns the overlay";
    advanceSeconds(1);
    ASSERT_EQ(applied.size(), before + 1);
    EXPECT_EQ(trackClip(applied.back(), 4), std::nullopt);
}

TEST_F(HeldSadExpression, ADropOrANewDragLeavesThePlaybackToWhoeverPlaysNext)
{
    pickup.playHeldSadExpressionIfAvailable();
    stage.setDesktopIsDragging(false);
    advanceSeconds(3);
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(currentClip(4), sad);

    stage.setDesktopIsDragging(true);
    pickup.playHeldSadExpressionIfAvailable();
    // A new drag: its lift replaces the expression, and the old hold's end leaves it be.
    pickup.startPickupHoldAnimation();
    const auto poses = applied.size();
    advanceSeconds(3);
    EXPECT_EQ(applied.size(), poses);
    EXPECT_EQ(currentClip(0), kLift);
}

TEST_F(HeldSadExpression, DoesNothingUnlessDraggedWithMotionAllowed)
{
    const auto emote = scene.state().lastEmote;
    accessibility.setReduceMotion(true);
    pickup.playHeldSadExpressionIfAvailable();
    accessibility.setReduceMotion(false);
    stage.setDesktopIsDragging(false);
    pickup.playHeldSadExpressionIfAvailable();
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(scene.state().lastEmote, emote);
    EXPECT_FALSE(pickup.desktopPickupReactionHoldUntil());
}

} // namespace
} // namespace plumora::testing
