#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Speech/CompanionSpeechFixture.h"
#include "PlumoraApp/Voice/VoiceParts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>

namespace plumora::testing {
namespace {

// The cloud drop and the stage's clean-ups, with the default pack's scene loaded.
class OnboardingCloudDrop : public CompanionSpeechOnTheModel
{
protected:
    OnboardingSession& session() { return *model->onboardingParts().session; }
    OnboardingStageChoreography& choreography() { return *model->onboardingParts().choreography; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    double since(Duration at) const { return std::chrono::duration<double>(at - started).count(); }

    void drop(std::optional<double> startLift, bool fast)
    {
        done = false;
        started = clock.monotonicNow();
        const std::uint64_t generation = session().generation;
        startTask(clock, nullptr, QStringLiteral("drop under test"),
                  [this, startLift, fast, generation](TaskContext context) -> QCoro::Task<> {
                      auto dropping =
                          choreography().playExtendedArrivalCloudDrop(context, generation, startLift, fast);
                      co_await dropping;
                      done = true;
                  });
    }
    // Advances in 2 ms steps until `until` holds (at most 5 s); when it first held.
    Duration stepUntil(const std::function<bool()>& until)
    {
        for (int step = 0; !until() && step < 2500; ++step)
            advanceSeconds(0.002);
        return clock.monotonicNow();
    }

    bool done = false;
    Duration started{0};
};

TEST_F(OnboardingCloudDrop, TheCompanionFallsFromTheSkyAndFallsAsleepOnTheFloor)
{
    stage().setDesktopCompanionProgress(0.2);
    drop(std::nullopt, false);
    EXPECT_EQ(stage().desktopCompanionLift(), 620);
    EXPECT_TRUE(stage().desktopIsAirborne());
    EXPECT_TRUE(session().windGustAt());
    stepUntil([&] { return done; });
    ASSERT_TRUE(done);
    EXPECT_EQ(stage().desktopCompanionLift(), 0);
    EXPECT_FALSE(stage().desktopIsAirborne());
    EXPECT_NEAR(stage().desktopCompanionProgress(), 0.5, 1e-9) << "the wind carried it to the middle";
    EXPECT_TRUE(session().heroCloudFellAt());
    EXPECT_TRUE(session().autumnLeafFallAt());
    EXPECT_EQ(model->companionParts().companionScene->state().lastEmote, QStringLiteral("sleep"));
}

TEST_F(OnboardingCloudDrop, ACompanionAlreadyHighKeepsItsHeight)
{
    stage().setDesktopCompanionLift(300);
    drop(std::nullopt, true);
    EXPECT_EQ(stage().desktopCompanionLift(), 300);
}

TEST_F(OnboardingCloudDrop, TheAutomationRunDropsInAFewHundredthsOfASecond)
{
    session().suppressVoicePlayback = true;
    stage().setDesktopCompanionProgress(0.2);
    drop(std::nullopt, false);
    const Duration fell = stepUntil([&] { return session().heroCloudFellAt().has_value(); });
    EXPECT_NEAR(since(fell), 0.03 + 0.112, 0.02) << "gust wait and drift";
    const Duration landed = stepUntil([&] { return !stage().desktopIsAirborne(); });
    EXPECT_NEAR(since(landed) - since(fell), 0.136, 0.02);
}

TEST_F(OnboardingCloudDrop, ASupersededDriftStopsBetweenFrames)
{
    stage().setDesktopCompanionProgress(0.1);
    drop(std::nullopt, false);
    stepUntil([&] { return stage().desktopCompanionProgress() > 0.2; });
    ++session().generation;
    advanceSeconds(0.05);
    const double stopped = stage().desktopCompanionProgress();
    advanceSeconds(1);
    EXPECT_EQ(stage().desktopCompanionProgress(), stopped);
    EXPECT_LT(stopped, 0.5);
    EXPECT_FALSE(session().heroCloudFellAt()) << "no clean-up and no drop after the supersession";
}

TEST_F(OnboardingCloudDrop, TheTransientStateIsClearedAndTheCompanionLanded)
{
    stage().setDesktopIsAirborne(true);
    stage().setDesktopCompanionLift(400);
    session().setCloudsVisible(true);
    session().setCloudOpacity(0.8);
    session().setCloudPerchLift(200);
    session().setAutumnLeafFallAt(clock.now());
    session().setNarratorSubtitle(QStringLiteral("Once upon a time"));
    stage().setDesktopPresenceMessage(QStringLiteral("zzz"));
    QSignalSpy introStage(&session(), &OnboardingSession::preAuthIntroStageChanged);
    choreography().clearExtendedOnboardingTransientState();
    EXPECT_FALSE(stage().desktopIsAirborne());
    EXPECT_EQ(stage().desktopCompanionLift(), 0);
    EXPECT_FALSE(session().cloudsVisible());
    EXPECT_EQ(session().cloudOpacity(), 0);
    EXPECT_EQ(session().cloudPerchLift(), 200) << "kept";
    EXPECT_FALSE(session().autumnLeafFallAt());
    EXPECT_FALSE(session().narratorSubtitle());
    EXPECT_FALSE(stage().desktopPresenceMessage());
    EXPECT_EQ(introStage.count(), 0) << "already inactive";
}

TEST_F(OnboardingCloudDrop, OnlyTheSeededCompanionLineLeavesTheChat)
{
    DesktopChatModel& chat = *model->companionParts().desktopChat;
    DesktopChatTurnController& turn = *model->chatTurnParts().turn;
    const QString seeded = QStringLiteral("What should we do first?");
    using Role = DesktopChatBubble::Role;
    chat.setDesktopChatBubbles({{.role = Role::companion, .text = seeded},
                                {.role = Role::user, .text = seeded},
                                {.role = Role::companion, .text = QStringLiteral("Hi!")}});
    turn.transcript().setConversationHistory({{QStringLiteral("assistant"), seeded},
                                              {QStringLiteral("user"), seeded},
                                              {QStringLiteral("assistant"), QStringLiteral("Hi!")}});
    choreography().clearSeededOnboardingConversation();
    EXPECT_EQ(chat.desktopChatBubbles().size(), 3u) << "nothing seeded, nothing removed";

    session().seededChatPrompt = seeded;
    choreography().clearSeededOnboardingConversation();
    ASSERT_EQ(chat.desktopChatBubbles().size(), 2u);
    EXPECT_EQ(chat.desktopChatBubbles()[0].role, Role::user);
    EXPECT_EQ(chat.desktopChatBubbles()[1].text, QStringLiteral("Hi!"));
    const std::vector<CompanionChatTurn> left{{QStringLiteral("user"), seeded},
                                              {QStringLiteral("assistant"), QStringLiteral("Hi!")}};
    EXPECT_EQ(turn.transcript().conversationHistory(), left);
    EXPECT_FALSE(session().seededChatPrompt);
}

} // namespace
} // namespace plumora::testing

namespace plumora::testing {
namespace {

// A cancel on the production composition, with a run and its effects under way.
class OnboardingCancel : public CompanionSpeechOnTheModel
{
protected:
    OnboardingSession& session() { return *model->onboardingParts().session; }
    OnboardingLifecycle& lifecycle() { return *model->onboardingParts().lifecycle; }
    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }

    // A run in its tour: a line with a highlight, clouds, a hold, a seeded line and a task.
    void startTour()
    {
        session().task = startTask(
            clock, nullptr, QStringLiteral("run under test"),
            [](TaskContext context) -> QCoro::Task<> { co_await context.sleep(std::chrono::hours(1)); });
        session().setPresentation(
            {.phase = PlumoraOnboardingPhase::radialTour, .title = QStringLiteral("Chat")});
        session().setHighlightTarget(PlumoraOnboardingHighlightTarget::radialChat);
        session().setCloudsVisible(true);
        session().suppressVoicePlayback = true;
        model->voiceParts().onboardingHandoff->setQuestion(QStringLiteral("What do you like?"));
        session().seededChatPrompt = QStringLiteral("What do you like?");
        model->companionParts().desktopChat->setDesktopChatBubbles(
            {{.role = DesktopChatBubble::Role::companion, .text = QStringLiteral("What do you like?")}});
        stage().setDesktopInteractionHoldUntil(clock.now().addSecs(60));
        model->menuParts().menu->setActiveMenuTab(PlumoraMenuTab::settings);
        model->companionParts().desktopChat->setDesktopChatDraft(QStringLiteral("half a thought"));
    }
};

TEST_F(OnboardingCancel, ACancelStopsTheRunAndGivesTheDesktopBack)
{
    startTour();
    const TaskHandle run = session().task;
    const std::uint64_t generation = session().generation;
    lifecycle().cancelCompanionOnboarding(false);
    EXPECT_TRUE(run.isCancelled());
    EXPECT_FALSE(session().task);
    EXPECT_EQ(session().generation, generation + 1);
    EXPECT_FALSE(session().suppressVoicePlayback);
    EXPECT_FALSE(model->voiceParts().onboardingHandoff->question());
    EXPECT_EQ(session().presentation(), PlumoraOnboardingPresentation{});
    EXPECT_FALSE(session().highlightTarget());
    EXPECT_FALSE(session().cloudsVisible());
    EXPECT_FALSE(session().seededChatPrompt);
    EXPECT_TRUE(model->companionParts().desktopChat->desktopChatBubbles().empty());
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::home);
    EXPECT_FALSE(stage().desktopInteractionHoldUntil());
    EXPECT_FALSE(stage().desktopPresenceMessage());
    advanceSeconds(0.1);
    EXPECT_TRUE(model->companionParts().desktopChat->desktopChatDraft().isEmpty()) << "emptied shortly after";
    EXPECT_FALSE(session().currentUserCompleted()) << "a plain cancel records nothing";
}

TEST_F(OnboardingCancel, ASkipRecordsTheOnboardingAndSaysSo)
{
    startTour();
    lifecycle().cancelCompanionOnboarding(true);
    EXPECT_TRUE(session().currentUserCompleted());
    EXPECT_EQ(session().lastCompanionByUserKey().at(QStringLiteral("user-1")), packID());
    EXPECT_EQ(session().presentation().phase, PlumoraOnboardingPhase::skipped);
    EXPECT_EQ(session().presentation().title, QStringLiteral("Onboarding skipped"));
    EXPECT_EQ(session().onboardingStatusSummary(), QStringLiteral("Completed"));
    EXPECT_EQ(stage().desktopPresenceMessage(), QStringLiteral("ok skipping the orientation tape"));
}

} // namespace
} // namespace plumora::testing
