#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Gags/GagsFixture.h"

namespace plumora::testing {
namespace {

using Messages = std::vector<QString>;

TEST(DoruCallLength, TheClipsLengthIsHeldBetweenOneAndTwentySeconds)
{
    struct Row
    {
        const char* name;
        std::optional<double> clip;
        double expected;
    };
    for (const Row& row : {Row{"a short clip still holds a second", 0.4, 1},
                           Row{"a long clip is cut at twenty seconds", 25, 20},
                           Row{"a clip without a readable length ends at the lower bound", 0, 1},
                           Row{"no scene to ask gives four seconds", std::nullopt, 4},
                           Row{"a clip in range plays whole", 6.5, 6.5}})
        EXPECT_DOUBLE_EQ(DoruCallSession::callSeconds(row.clip), row.expected) << row.name;
}

class DoruCall : public GagsOnModel
{
protected:
    void standAtLeftEdge(double progress)
    {
        stage().setDesktopCompanionFacing(DesktopCompanionFacing::left);
        stage().setDesktopCompanionProgress(progress);
    }
};

TEST_F(DoruCall, TheAmbientCallStartsOnlyWithinTheLeftQuarterFacingLeft)
{
    standAtLeftEdge(0.2501);
    call().begin(false);
    EXPECT_FALSE(call().calling());
    standAtLeftEdge(0.25);
    call().begin(false);
    EXPECT_TRUE(call().calling());
    EXPECT_TRUE(playedClip(QStringLiteral("_call_")));
    EXPECT_EQ(gagMessages(), (Messages{QStringLiteral("doru_call_skipped:not_at_left_edge"),
                                       QStringLiteral("doru_call_started:false")}));
}

TEST_F(DoruCall, ACallRunsForItsClipThenHandsTheFigureBack)
{
    standAtLeftEdge(0.1);
    call().begin(true);
    const double clip = model->companionParts().companionScene->companionScene()->duration(played.back());
    run(clip - 0.2);
    EXPECT_TRUE(call().calling());
    EXPECT_TRUE(model->companionParts().animationParts->conversation()->conversationBaseIsExternallyOwned());
    ASSERT_TRUE(runUntil([&] { return !call().calling(); }, 1));
    EXPECT_FALSE(played.back().contains(QStringLiteral("_call_"))) << "back in an idle pose";
    EXPECT_FALSE(model->companionParts().animationParts->conversation()->conversationBaseIsExternallyOwned());
    EXPECT_EQ(gagMessages().back(), QStringLiteral("doru_call_completed:completed"));
}

TEST_F(DoruCall, ABubbleWithVisibleTextBlocksTheCallButWhiteSpaceDoesNot)
{
    standAtLeftEdge(0.1);
    stage().setDesktopPresenceMessage(QStringLiteral("  \n "));
    call().begin(false);
    EXPECT_TRUE(call().calling());
    call().cancelIfActive();
    model->companionParts().desktopChat->setDesktopReplyPreviewMessage(QStringLiteral("hi"));
    call().begin(false);
    EXPECT_FALSE(call().calling());
    EXPECT_EQ(gagMessages().back(), QStringLiteral("doru_call_skipped:bubble_present"));
}

TEST_F(DoruCall, AClickOnTheFigureHangsUpAndOpensNoMenu)
{
    standAtLeftEdge(0.1);
    call().begin(true);
    model->desktopInteractionParts().desktopInteraction->handleDesktopPrimaryTap();
    EXPECT_FALSE(call().calling());
    EXPECT_FALSE(stage().desktopActionMenuVisible());
    EXPECT_EQ(gagMessages().back(), QStringLiteral("doru_call_completed:user_dismissed"));
    // The next click is an ordinary one again (past the double-tap guard).
    run(1);
    model->desktopInteractionParts().desktopInteraction->handleDesktopPrimaryTap();
    EXPECT_TRUE(stage().desktopActionMenuVisible());
}

TEST_F(DoruCall, ADragDuringTheDeveloperTurnCancelsAndTheTurnThenChangesNothing)
{
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::right);
    stage().setDesktopCompanionProgress(0.6);
    call().begin(true);
    ASSERT_TRUE(call().calling());
    EXPECT_FALSE(playedClip(QStringLiteral("_call_"))) << "it turns left first";
    cancelAll();
    EXPECT_FALSE(call().calling());
    run(3);
    EXPECT_FALSE(playedClip(QStringLiteral("_call_")));
    EXPECT_EQ(gagMessages(), (Messages{QStringLiteral("doru_call_started:true"),
                                       QStringLiteral("doru_call_completed:cancelled")}));
}

TEST_F(DoruCall, ADeveloperStartFacingRightTurnsLeftThenCalls)
{
    stage().setDesktopCompanionFacing(DesktopCompanionFacing::right);
    stage().setDesktopCompanionProgress(0.6);
    call().begin(true);
    ASSERT_TRUE(runUntil([&] { return playedClip(QStringLiteral("_call_")); }, 3));
    EXPECT_EQ(stage().desktopCompanionFacing(), DesktopCompanionFacing::left);
    EXPECT_TRUE(call().calling());
}

TEST_F(DoruCall, TheDismissButtonSitsSeventyPercentAcrossAndTwentyEightDownTheFigure)
{
    EXPECT_EQ(call().dismissButtonCenter(QPointF(100, 200), QSizeF(100, 120)), QPointF(170, 233.6));
}

TEST_F(DoruCall, RoamingWaitsWhileTheCallRuns)
{
    standAtLeftEdge(0.1);
    const auto& gates = model->desktopAutonomyParts().autonomy->gates();
    const bool before = gates.shouldSuspendDesktopAutonomy(false);
    call().begin(true);
    EXPECT_TRUE(gates.shouldSuspendDesktopAutonomy(false));
    call().endFromUserTap();
    EXPECT_EQ(gates.shouldSuspendDesktopAutonomy(false), before);
}

} // namespace
} // namespace plumora::testing
