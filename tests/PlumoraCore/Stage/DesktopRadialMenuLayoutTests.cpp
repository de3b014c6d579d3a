#include "PlumoraCore/Stage/DesktopRadialMenuLayout.h"
#include "PlumoraCore/Stage/DesktopStageAnchorGeometry.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

void expectNearPoint(const QPointF& actual, const QPointF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

TEST(RadialMenuLayout, OpensAboveTheAnchorWhereThereIsRoom)
{
    const auto r =
        DesktopCompanionRadialMenuLayout::layout(QPointF(720, 400), 850, QSizeF(1440, 900), QSizeF(500, 560));
    EXPECT_FALSE(r.opensBelow);
    expectNearPoint(r.hub, QPointF(720, 470));
    expectNearPoint(r.chat, QPointF(720, 360));
    EXPECT_LT(r.muteAudio.x(), r.hub.x());
    EXPECT_GT(r.nook.x(), r.hub.x());
    EXPECT_NEAR(DesktopCompanionRadialTooltipLayout::position("chat", r, QSizeF(1440, 900)).y(), 398, 1e-9);
}

TEST(RadialMenuLayout, OpensBelowWhenTheAnchorIsNearTheTop)
{
    const QSizeF stage(1440, 900);
    const auto r = DesktopCompanionRadialMenuLayout::layout(QPointF(720, 50), 400, stage, QSizeF(500, 560));
    EXPECT_TRUE(r.opensBelow);
    EXPECT_DOUBLE_EQ(r.hub.y(), 330);
    EXPECT_GT(r.chat.y(), r.hub.y());
    for (const char* id : {"chat", "camera", "menu", "mute_audio", "nook"}) {
        const QPointF label = DesktopCompanionRadialTooltipLayout::position(id, r, stage);
        EXPECT_LT(label.y(), r.hub.y() + 110) << id;
    }
    EXPECT_DOUBLE_EQ(DesktopCompanionRadialTooltipLayout::position("unknown", r, stage).y(), 330 - 40);
}

TEST(RadialMenuLayout, ButtonsStayInsideATinyStageWithTheUpperBoundWinning)
{
    const auto r =
        DesktopCompanionRadialMenuLayout::layout(QPointF(20, 20), 60, QSizeF(60, 60), QSizeF(100, 100));
    for (const QPointF& p : {r.muteAudio, r.camera, r.chat, r.menu, r.nook}) {
        EXPECT_EQ(p.x(), 22);
        EXPECT_EQ(p.y(), 22);
    }
}

TEST(CursorAttentionExclusion, OneRectanglePerButtonInOrder)
{
    const auto rects = DesktopCursorAttentionExclusionPolicy::actionMenuExclusionRects({{100, 100}, {0, 0}});
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], QRectF(59, 48, 82, 104));
    EXPECT_EQ(rects[1], QRectF(-41, -52, 82, 104));
}

TEST(CornerChatLayout, RestsBottomRightAndStopsAtTheEdgesWhenDragged)
{
    const QSizeF stage(1440, 900);
    EXPECT_EQ(DesktopCornerChatLayout::layout(stage, 368, QSizeF(0, 0)).composerPosition,
              QPointF(1440 - 26 - 184, 850));
    EXPECT_EQ(DesktopCornerChatLayout::layout(stage, 368, QSizeF(-5000, -5000)).composerPosition,
              QPointF(196, 32));
    EXPECT_EQ(DesktopCornerChatLayout::layout(stage, 368, QSizeF(5000, 5000)).composerPosition,
              QPointF(1440 - 196, 868));
}

TEST(ChatTranscriptLayout, KeepsAtLeastItsMinimumAboveTheComposer)
{
    const auto low = DesktopChatTranscriptLayout::layout(QPointF(700, 100), QSizeF(1440, 900), 368);
    EXPECT_EQ(low.height, 72);
    EXPECT_EQ(low.maxVisibleMessages, 6);
    EXPECT_EQ(low.center, QPointF(700, 14 + 36));
    const auto tall = DesktopChatTranscriptLayout::layout(QPointF(1430, 850), QSizeF(1440, 900), 368);
    EXPECT_EQ(tall.height, 758);
    EXPECT_EQ(tall.maxVisibleMessages, 12);
    EXPECT_EQ(tall.center.x(), 1440 - 184 - 12);
    const auto seven = DesktopChatTranscriptLayout::layout(QPointF(700, 92 + 312), QSizeF(1440, 900), 368);
    EXPECT_EQ(seven.maxVisibleMessages, 7);
}

TEST(StageAnchorGeometry, TheBubbleAvoidsTheRadialMenuOnlyWhileTheOnboardingPointsAtIt)
{
    const auto r =
        DesktopCompanionRadialMenuLayout::layout(QPointF(720, 400), 850, QSizeF(1440, 900), QSizeF(500, 560));
    DesktopStageAnchorGeometry::BubbleAvoidanceState state{true, true, false, false};
    ASSERT_TRUE(DesktopStageAnchorGeometry::bubbleAvoidBottomY(r, state));
    EXPECT_NEAR(*DesktopStageAnchorGeometry::bubbleAvoidBottomY(r, state), 360 - 48, 1e-9);
    state.composerOpen = true;
    EXPECT_FALSE(DesktopStageAnchorGeometry::bubbleAvoidBottomY(r, state));
    state = {true, true, true, false};
    EXPECT_FALSE(DesktopStageAnchorGeometry::bubbleAvoidBottomY(r, state));
}

TEST(StageAnchorGeometry, ControlsGoToTheRoomierSide)
{
    const QSizeF stage(1000, 800);
    const auto centre = DesktopStageAnchorGeometry::controlPositions(stage, QSizeF(168, 188), 500, 400);
    EXPECT_EQ(centre.side, DesktopCompanionControlPositions::Side::leftOfCompanion);
    EXPECT_DOUBLE_EQ(centre.petPosition.x(), 500 - (46 + 41));
    EXPECT_DOUBLE_EQ(centre.petPosition.y(), 400 - 10 + 48);
    // A tall avatar low on the stage: the pet control is lifted so the block below still fits.
    const auto low = DesktopStageAnchorGeometry::controlPositions(stage, QSizeF(168, 500), 100, 780);
    EXPECT_EQ(low.side, DesktopCompanionControlPositions::Side::rightOfCompanion);
    EXPECT_DOUBLE_EQ(low.petPosition.y(), 800 - 74 - 48);
}

TEST(StageAnchorGeometry, TheVoicePillSpawnsRightWhenItFitsElseLeft)
{
    const QSizeF avatar(168, 188);
    const auto layout = DesktopStageLayout::make(0.2, 0, QSizeF(1000, 800), avatar, 22, std::nullopt);
    const auto right = DesktopStageAnchorGeometry::voicePillSpawnPlacement(layout, avatar, QSizeF(1000, 800));
    EXPECT_TRUE(right.growsTrailing);
    const auto edge = DesktopStageLayout::make(1, 0, QSizeF(1000, 800), avatar, 22, std::nullopt);
    const auto left = DesktopStageAnchorGeometry::voicePillSpawnPlacement(edge, avatar, QSizeF(1000, 800));
    EXPECT_FALSE(left.growsTrailing);
    const auto tiny = DesktopStageAnchorGeometry::voicePillSpawnPlacement(layout, avatar, QSizeF(150, 800));
    EXPECT_EQ(tiny.base.x(), 150 - 92);
    EXPECT_EQ(DesktopStageAnchorGeometry::cornerBubbleAnchor(QSizeF(1000, 800)), QPointF(865, 628));
}

TEST(StageAnchorGeometry, TheCoachmarkNeedsAnInstructionAndPointsAtItsTarget)
{
    const QSizeF stage(1440, 900);
    const auto layout = DesktopStageLayout::make(0.5, 0, stage, QSizeF(168, 188), 22, std::nullopt);
    const auto r = DesktopCompanionRadialMenuLayout::layout(layout.actionAnchor, layout.footAnchorY, stage,
                                                            QSizeF(168, 188));
    const QPointF composer(1000, 850);
    using Target = DesktopStageHighlightTarget;
    EXPECT_FALSE(DesktopStageAnchorGeometry::onboardingCoachmarkPosition(layout, r, composer, stage, {},
                                                                         std::nullopt));
    EXPECT_FALSE(DesktopStageAnchorGeometry::onboardingCoachmarkPosition(layout, r, composer, stage, {},
                                                                         Target::radialChat))
        << "a target without an instruction";
    const auto head = DesktopStageAnchorGeometry::onboardingCoachmarkPosition(
        layout, r, composer, stage, QStringLiteral("Tap"), std::nullopt);
    ASSERT_TRUE(head);
    EXPECT_DOUBLE_EQ(head->y(), layout.headAnchor.y() - 88);
    const auto chat = DesktopStageAnchorGeometry::onboardingCoachmarkPosition(
        layout, r, composer, stage, QStringLiteral("Tap"), Target::radialChat);
    EXPECT_DOUBLE_EQ(chat->y(), std::max(40.0, r.chat.y() - 66));
    const auto composerMark = DesktopStageAnchorGeometry::onboardingCoachmarkPosition(
        layout, r, composer, QSizeF(150, 900), QStringLiteral("Type"), Target::chatComposer);
    EXPECT_EQ(*composerMark, QPointF(150 - 96, 850 - 68));
}

} // namespace
} // namespace plumora
