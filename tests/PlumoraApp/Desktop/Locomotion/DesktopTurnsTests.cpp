#include "PlumoraApp/Desktop/Locomotion/LocomotionHarness.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class DesktopTurns : public LocomotionTest
{
protected:
    DesktopTurns() { stage.setDesktopCompanionFacing(DesktopCompanionFacing::right); }

    TaskHandle turnLeft(std::optional<bool>* result)
    {
        const std::uint64_t sequence = stage.beginDesktopMotionSequence();
        return run([this, sequence, result](TaskContext context) -> QCoro::Task<> {
            *result = co_await locomotion.turn().performDesktopTurn(context, DesktopCompanionFacing::left,
                                                                    sequence);
        });
    }
    bool facingLeft() const { return stage.desktopCompanionFacing() == DesktopCompanionFacing::left; }
};

TEST_F(DesktopTurns, WithoutASceneTheFigureFlipsHalfwayThroughTheFallbackTurn)
{
    scene.setCompanionScene(nullptr);
    std::optional<bool> turned;
    turnLeft(&turned);
    EXPECT_TRUE(stage.desktopIsTurning());
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("turn"));
    advanceSeconds(0.23);
    EXPECT_FALSE(facingLeft());
    advanceSeconds(0.02);
    EXPECT_TRUE(facingLeft());
    EXPECT_TRUE(stage.desktopIsTurning());
    EXPECT_EQ(locomotion.desktopLastDirectionChangeAt(), secondsFromNow(-0.01));
    // Without the talkativeness setting the middle level commits the direction for 14 s.
    EXPECT_EQ(locomotion.desktopDirectionCommitUntil(), secondsFromNow(13.99));
    advanceSeconds(0.23);
    EXPECT_EQ(turned, true);
    EXPECT_FALSE(stage.desktopIsTurning());
}

TEST_F(DesktopTurns, ThePacksTurnTakesItsClipsTime)
{
    const auto sceneObject = scene.companionScene();
    const std::optional<QString> clip = resolution.turnAnimationName();
    ASSERT_TRUE(clip);
    const bool flips = locomotion.turn().turnAnimationOwnsFacingFlip(clip);
    const double length = std::max(0.34, std::min(sceneObject->duration(clip), flips ? 1.6 : 0.9));
    const double flipAt = flips ? length : length / 2;
    std::optional<bool> turned;
    turnLeft(&turned);
    EXPECT_EQ(scene.companionAnimationName(), clip);
    EXPECT_FALSE(scene.companionAnimationLoops());
    advanceSeconds(flipAt - 0.01);
    EXPECT_FALSE(facingLeft());
    advanceSeconds(0.02);
    EXPECT_TRUE(facingLeft());
    advanceSeconds(std::max(0.08, length - flipAt));
    EXPECT_EQ(turned, true);
}

TEST_F(DesktopTurns, ADragInTheFirstHalfKeepsTheOldFacing)
{
    scene.setCompanionScene(nullptr);
    std::optional<bool> turned;
    turnLeft(&turned);
    advanceSeconds(0.1);
    stage.setDesktopIsDragging(true);
    advanceSeconds(0.5);
    EXPECT_EQ(turned, false);
    EXPECT_FALSE(facingLeft());
    EXPECT_FALSE(stage.desktopIsTurning());
}

TEST_F(DesktopTurns, ADragInTheSecondHalfKeepsTheNewFacing)
{
    scene.setCompanionScene(nullptr);
    std::optional<bool> turned;
    turnLeft(&turned);
    advanceSeconds(0.3);
    stage.setDesktopIsDragging(true);
    advanceSeconds(0.5);
    EXPECT_EQ(turned, false);
    EXPECT_TRUE(facingLeft());
    EXPECT_FALSE(stage.desktopIsTurning());
}

TEST_F(DesktopTurns, OnlyATurnClipCanOwnTheFlip)
{
    EXPECT_FALSE(locomotion.turn().turnAnimationOwnsFacingFlip(std::nullopt));
    const auto sceneObject = scene.companionScene();
    for (const QString& name : sceneObject->runtimeAnimationNames()) {
        if (!name.toLower().contains(QLatin1String("turn"))) {
            EXPECT_FALSE(locomotion.turn().turnAnimationOwnsFacingFlip(name)) << name.toStdString();
        }
    }
    EXPECT_FALSE(locomotion.turn().turnAnimationOwnsFacingFlip(QStringLiteral("missing_TURN")));
}

TEST_F(DesktopTurns, TheCommitWindowShortensAsTheCompanionGetsChattier)
{
    EXPECT_EQ(DesktopFacingTurn::directionCommitSeconds(0), 18);
    EXPECT_EQ(DesktopFacingTurn::directionCommitSeconds(2), 14);
    EXPECT_EQ(DesktopFacingTurn::directionCommitSeconds(4), 9);
}

// The talkativeness setting sets how long the new direction holds.
TEST_F(DesktopTurns, AChattierSettingCommitsTheNewDirectionForLess)
{
    placementParts.talkativeness.setCompanionTalkativeness(1.0);
    const CompanionTalkativenessLevel level = placementParts.talkativeness.talkativenessLevel();
    ASSERT_NE(level, CompanionTalkativenessLevel::balanced);
    scene.setCompanionScene(nullptr);
    std::optional<bool> turned;
    turnLeft(&turned);
    advanceSeconds(0.5);
    ASSERT_EQ(turned, true);
    ASSERT_TRUE(locomotion.desktopLastDirectionChangeAt());
    EXPECT_EQ(locomotion.desktopDirectionCommitUntil(),
              locomotion.desktopLastDirectionChangeAt()->addMSecs(
                  qint64(DesktopFacingTurn::directionCommitSeconds(int(level)) * 1000)));
}

TEST_F(DesktopTurns, TheDeveloperTurnTurnsAroundAndSettlesIdle)
{
    locomotion.turn().devTriggerDesktopTurn();
    advanceSeconds(2);
    EXPECT_TRUE(facingLeft());
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("idle"));
}

TEST_F(DesktopTurns, TheDeveloperTurnInTheNotchOnlySaysWhy)
{
    placeIn(CompanionPlacement::notch);
    const auto sequence = stage.desktopMotionSequenceID();
    locomotion.turn().devTriggerDesktopTurn();
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Move Zuva to the desktop to test turning"));
    EXPECT_EQ(stage.desktopMotionSequenceID(), sequence);
    advanceSeconds(2);
    EXPECT_FALSE(facingLeft());
}

} // namespace
} // namespace plumora::testing
