#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class DesktopResponses : public DesktopPartsTest
{
protected:
    DesktopResponses() { selectPack(desktopTestPack("mossy", "Mossy")); }

    static CompanionAnimationPlayback oneShot(const QString& name,
                                              const QString& emote = QStringLiteral("excited"))
    {
        return {name, false, {}, {}, emote};
    }
    static NativeSpineTrackPlayback loopingOverlay(int track, const QString& name)
    {
        return {track, name, true, 1, {}};
    }

    DesktopResponseController responses{{stage, scene, chat, playback, status, fakes.animationChoice,
                                         fakes.locomotion, fakes.performances, fakes.autonomy,
                                         fakes.conditions}};
};

TEST_F(DesktopResponses, AOneShotBaseKeepsTheResponseALittlePastItsEnd)
{
    stage.setDesktopActionMenuVisible(true);
    chat.setDesktopChatExpanded(true);
    stage.stageDesktopCursorAttentionPose(DesktopCursorAttentionPose::left, clock.now());
    const auto before = stage.desktopMotionSequenceID();

    // Without a loaded scene a one-shot base counts 1.2 s: the response lasts 1.2 + 0.35 s.
    responses.triggerDesktopResponse(oneShot(QStringLiteral("wave")), QStringLiteral("Pip waves"),
                                     QStringLiteral("Hello!"), 1.0, true);

    EXPECT_EQ(stage.desktopMotionSequenceID(), before + 1);
    EXPECT_EQ(fakes.journal.first(), QStringLiteral("holdDesktopPosition"));
    EXPECT_FALSE(chat.desktopChatExpanded());
    EXPECT_FALSE(stage.desktopActionMenuVisible());
    EXPECT_FALSE(stage.desktopCursorAttentionStagedPose());
    EXPECT_EQ(stage.desktopPresenceMessage(), QStringLiteral("Hello!"));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Pip waves"));
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("excited"));
    EXPECT_EQ(scene.state().emotion.mood, CompanionEmotionMood::excited);
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("wave"));
    EXPECT_EQ(stage.desktopResponseAnimationExpiresAt(), secondsFromNow(1.55));
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(1.55));
}

TEST_F(DesktopResponses, LoopingOverlaysAloneExpireWithinTheirRangeWhileAutonomyWaitsTheFullHold)
{
    CompanionAnimationPlayback playback{
        QStringLiteral("idle_loop"), true, {}, {loopingOverlay(1, "sparkle")}, "calm"};
    chat.setDesktopChatExpanded(true);
    responses.triggerDesktopResponse(playback, QStringLiteral("status"), std::nullopt, 5.0, false);
    EXPECT_EQ(stage.desktopResponseAnimationExpiresAt(), secondsFromNow(2.4));
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(5));
    EXPECT_TRUE(chat.desktopChatExpanded());
}

TEST_F(DesktopResponses, ALoopingBaseAloneHoldsAutonomyButNeverExpires)
{
    CompanionAnimationPlayback playback{QStringLiteral("idle_loop"), true, {}, {}, "calm"};
    responses.triggerDesktopResponse(playback, QStringLiteral("status"), std::nullopt, 5.0, false);
    EXPECT_FALSE(stage.desktopResponseAnimationExpiresAt());
    EXPECT_EQ(stage.desktopInteractionHoldUntil(), secondsFromNow(5));
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("idle_loop"));
}

TEST_F(DesktopResponses, AnEmptyPlaybackFallsBackToAnIdleLoopWithoutExpiry)
{
    stage.setDesktopResponseAnimationExpiresAt(secondsFromNow(9));
    responses.triggerDesktopResponse(CompanionAnimationPlayback{std::nullopt, false, {}, {}, "idle"},
                                     QStringLiteral("status"), std::nullopt, 2.0, false);
    EXPECT_FALSE(stage.desktopResponseAnimationExpiresAt());
    EXPECT_TRUE(scene.companionAnimationLoops());
}

class FinishingResponses : public DesktopResponses
{
protected:
    FinishingResponses()
    {
        responses.triggerDesktopResponse(oneShot(QStringLiteral("wave")), QStringLiteral("status"),
                                         std::nullopt, 1.0, false);
        fakes.journal.clear();
    }
};

TEST_F(FinishingResponses, NothingHappensBeforeTheExpiry)
{
    advanceSeconds(1.5);
    responses.finishDesktopResponseIfNeeded();
    EXPECT_TRUE(fakes.journal.isEmpty());
}

TEST_F(FinishingResponses, AfterTheExpiryTheCompanionReturnsToItsIdlePose)
{
    advanceSeconds(1.6);
    responses.finishDesktopResponseIfNeeded();
    EXPECT_EQ(fakes.journal, (QStringList{"restoreDesktopIdlePose(0,0)",
                                          "refreshConversationCompositeForBaseChangeIfActive"}));
}

TEST_F(FinishingResponses, APerchedCompanionReturnsToItsQuietPerch)
{
    stage.setDesktopActivePerchPlatformID(QStringLiteral("window-7"));
    advanceSeconds(2);
    responses.finishDesktopResponseIfNeeded();
    EXPECT_EQ(scene.companionAnimationName(), QStringLiteral("perch_quiet"));
    EXPECT_EQ(scene.state().lastEmote, QStringLiteral("calm"));
    EXPECT_FALSE(stage.desktopResponseAnimationExpiresAt());
    EXPECT_FALSE(fakes.journal.contains("restoreDesktopIdlePose(0,0)"));
}

TEST_F(FinishingResponses, AMovingOrRemindedCompanionIsLeftAloneEvenAfterTheExpiry)
{
    advanceSeconds(10);
    stage.setDesktopIsWalking(true);
    responses.finishDesktopResponseIfNeeded();
    stage.setDesktopIsWalking(false);
    scene.updateState([this](CompanionRuntimeState& state) {
        state.queuedReminder =
            ReminderItem{QUuid::createUuid(), QStringLiteral("Water"), std::nullopt, clock.now()};
    });
    responses.finishDesktopResponseIfNeeded();
    EXPECT_TRUE(fakes.journal.isEmpty());
    EXPECT_TRUE(stage.desktopResponseAnimationExpiresAt().has_value());
}

using ThoughtSpeech = DesktopResponses;

TEST_F(ThoughtSpeech, SpeaksOnALaterTurnWithTheRequestsGenerationAndPack)
{
    responses.queueDesktopThoughtSpeechIfAvailable(QStringLiteral("  What a view.\n"), true);
    EXPECT_TRUE(fakes.performances.spokenThoughts.empty());
    clock.runDue();
    ASSERT_EQ(fakes.performances.spokenThoughts.size(), 1u);
    const auto& thought = fakes.performances.spokenThoughts.front();
    EXPECT_EQ(thought.line, QStringLiteral("What a view."));
    EXPECT_EQ(thought.generation, 1u);
    EXPECT_EQ(thought.packID, QStringLiteral("mossy"));
    EXPECT_TRUE(thought.marks);
}

TEST_F(ThoughtSpeech, OfTwoLinesQueuedInOneTurnOnlyTheSecondIsStillCurrentWhenSpoken)
{
    responses.queueDesktopThoughtSpeechIfAvailable(QStringLiteral("first"), false);
    responses.queueDesktopThoughtSpeechIfAvailable(QStringLiteral("second"), false);
    clock.runDue();
    ASSERT_EQ(fakes.performances.spokenThoughts.size(), 2u);
    const auto current = responses.desktopThoughtSpeechGeneration();
    EXPECT_NE(fakes.performances.spokenThoughts[0].generation, current);
    EXPECT_EQ(fakes.performances.spokenThoughts[1].generation, current);
    EXPECT_EQ(fakes.performances.spokenThoughts[1].line, QStringLiteral("second"));
}

TEST_F(ThoughtSpeech, BlankLinesAndSensitiveBrowserContentSpeakNothingAndTakeNoGeneration)
{
    responses.queueDesktopThoughtSpeechIfAvailable(QStringLiteral(" \n\t "), false);
    responses.queueDesktopThoughtSpeechIfAvailable(std::nullopt, false);
    fakes.conditions.suppressed = true;
    responses.queueDesktopThoughtSpeechIfAvailable(QStringLiteral("hidden"), false);
    clock.runDue();
    EXPECT_TRUE(fakes.performances.spokenThoughts.empty());
    EXPECT_EQ(responses.desktopThoughtSpeechGeneration(), 0u);
}

TEST_F(ThoughtSpeech, APartDestroyedWithSpeechPendingIsClean)
{
    auto doomed = std::make_unique<DesktopResponseController>(DesktopResponseController::Parts{
        stage, scene, chat, playback, status, fakes.animationChoice, fakes.locomotion, fakes.performances,
        fakes.autonomy, fakes.conditions});
    doomed->queueDesktopThoughtSpeechIfAvailable(QStringLiteral("later"), false);
    doomed.reset();
    clock.runDue();
    EXPECT_TRUE(fakes.performances.spokenThoughts.empty());
}

} // namespace
} // namespace plumora::testing
