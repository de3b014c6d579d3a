// The onboarding's hand-off to the voice in the production composition: the voice hint, and the
// first conversation after it, which answers the question the companion asked.

#include "PlumoraApp/AppModel/ProductionCompositionWithVoice.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/RealtimeVoiceOnboardingHandoff.h"
#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"
#include "TestSupport/EventLoopWait.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The onboarding parked on the voice hint (the tour has reached its end, which counts as finished):
// a microphone the desktop refuses takes the hint away and leaves the onboarding parked, as does
// a start that never connected; a conversation that connected and ended closes the hand-off.
TEST_F(ProductionCompositionWithVoice,
       TheVoiceHintGoesWithAnUnusableMicrophoneAndOnlyAConversationEndsTheHandOff)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    OnboardingSession& session = *model->onboardingParts().session;
    signInAda();
    ASSERT_TRUE(waitUntil([&] { return mints() == 1; }));
    const auto park = [&] {
        session.setPresentation(
            {.phase = PlumoraOnboardingPhase::chatHandoff,
             .body = QStringLiteral("anyway, this is our little corner now."),
             .instruction = QStringLiteral("Press Ctrl + Alt once so Mochi can hear you")});
        session.setHighlightTarget(PlumoraOnboardingHighlightTarget::desktopCompanion);
        session.hasUsedRealtimeVoiceHotkey = false;
    };

    park();
    permissions().setStatus(PlumoraPrivacyPermission::microphone, SystemPermissionStatus::denied);
    controller.toggle();
    EXPECT_EQ(session.presentation().instruction, std::nullopt);
    EXPECT_EQ(session.presentation().body, QStringLiteral("anyway, this is our little corner now."));
    EXPECT_EQ(session.highlightTarget(), std::nullopt);
    EXPECT_TRUE(session.hasUsedRealtimeVoiceHotkey);
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("I can't hear you right now."))
        << "the voice's own message follows the clearing";

    park();
    permissions().setStatus(PlumoraPrivacyPermission::microphone, SystemPermissionStatus::notDetermined);
    permissions().setPromptAnswer(PlumoraPrivacyPermission::microphone, false);
    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    EXPECT_EQ(session.presentation().instruction, std::nullopt) << "the start itself clears the hint";
    ASSERT_TRUE(waitUntil([&] { return !controller.isActive(); }));
    EXPECT_EQ(session.presentation().phase, PlumoraOnboardingPhase::chatHandoff)
        << "a start refused the microphone leaves the onboarding parked";
    EXPECT_TRUE(session.currentUserCompleted()) << "the tour reached its hand-off";

    Q_EMIT controller.sessionEnded(QStringLiteral("mochi"), true);
    EXPECT_TRUE(session.currentUserCompleted());
    EXPECT_NE(session.presentation().phase, PlumoraOnboardingPhase::chatHandoff);
}

// The first conversation after the onboarding's hand-off answers the question the companion
// asked: its start is minted for the onboarding prompt, the agent's prompt carries the hand-off
// and the question goes with that one conversation. The onboarding's debug summary says how the
// prompt went out. Once the onboarding is done the next conversation is an ordinary one.
TEST_F(ProductionCompositionWithVoice, TheFirstConversationAfterTheHandOffAnswersTheCompanionsQuestion)
{
    RealtimeVoiceController& controller = *model->voiceParts().controller;
    RealtimeVoiceOnboardingHandoff& handoff = *model->voiceParts().onboardingHandoff;
    OnboardingSession& session = *model->onboardingParts().session;
    const auto lastMintIsForOnboarding = [&] {
        return backend.requestsTo(QStringLiteral("/functions/v1/realtime-voice"))
                   .back()
                   .json()
                   .at("is_onboarding") == true;
    };
    // The prompt the agent is sent, read while the session reports (it may close soon after).
    QString sent;
    QObject::connect(&controller, &RealtimeVoiceController::sessionEvent, &controller, [&] {
        if (controller.service() && sent.isEmpty())
            sent = controller.service()->conversationOverrides().prompt.value_or(QString());
    });
    EXPECT_FALSE(handoff.standing().usesOnboardingPrompt) << "a guest with no onboarding showing";
    session.setPresentation({.phase = PlumoraOnboardingPhase::chatHandoff});
    EXPECT_TRUE(handoff.standing().usesOnboardingPrompt) << "a guest while an onboarding shows";
    session.setPresentation({});

    signInAda();
    ASSERT_TRUE(
        waitUntil([&] { return mints() == 1 && model->voiceParts().descriptorBroker->refreshPending(); }));
    EXPECT_TRUE(handoff.standing().usesOnboardingPrompt) << "Ada has not finished onboarding";
    EXPECT_TRUE(lastMintIsForOnboarding()) << "the start held for her is the onboarding prompt's";

    QStringList summaries;
    QObject::connect(&session, &OnboardingSession::realtimeVoicePromptDebugSummaryChanged, &session,
                     [&] { summaries.append(session.realtimeVoicePromptDebugSummary()); });
    handoff.setQuestion(QStringLiteral("  what should we do first?  "));
    controller.toggle();
    ASSERT_TRUE(controller.isActive());
    ASSERT_TRUE(waitUntil([&] { return !sent.isEmpty(); }));
    ASSERT_EQ(summaries.size(), 2);
    EXPECT_EQ(summaries.front(),
              QStringLiteral("voice prompt: onboarding (start requested)\n"
                             "completed flag: false \u00b7 selected matches: yes\n"
                             "final prompt has onboarding: pending\nfinal prompt chars: pending"));
    EXPECT_EQ(mints(), 1u) << "the start took the held descriptor";
    const QString prompt = sent;
    // The local backend mints no base prompt: the companion speaks as it chats, by its name.
    const QString companionPrompt = model->speechParts().systemPrompt->companionVoiceBasePrompt();
    EXPECT_TRUE(
        companionPrompt.startsWith(QStringLiteral("You are Mochi, a lovable persistent Linux companion")))
        << companionPrompt.toStdString();
    EXPECT_TRUE(
        prompt.startsWith(companionPrompt + QStringLiteral("\n\nCurrent onboarding handoff context:\n")))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("Mochi asked: \"what should we do first?\"\n"
                                               "- The user's first voice reply is answering that question.")))
        << prompt.toStdString();
    EXPECT_EQ(handoff.question(), std::nullopt) << "the question goes with one conversation";
    EXPECT_EQ(session.realtimeVoicePromptDebugSummary(),
              QStringLiteral("voice prompt: onboarding (sent to provider)\n"
                             "completed flag: false \u00b7 selected matches: yes\n"
                             "final prompt has onboarding: no\nfinal prompt chars: ") +
                  QString::number(prompt.size()));
    EXPECT_TRUE(session.onboardingDebugStateSummary().endsWith(session.realtimeVoicePromptDebugSummary()));
    controller.end();

    session.markCompanionOnboardingComplete(QStringLiteral("mochi"));
    EXPECT_FALSE(handoff.standing().usesOnboardingPrompt);
    ASSERT_TRUE(waitUntil([&] {
        return !lastMintIsForOnboarding() && model->voiceParts().descriptorBroker->refreshPending();
    })) << "the next start is held for the ordinary prompt";
    const std::size_t held = mints();
    sent.clear();
    controller.toggle();
    ASSERT_TRUE(waitUntil([&] { return !sent.isEmpty(); }));
    EXPECT_EQ(mints(), held);
    EXPECT_FALSE(sent.contains(QStringLiteral("onboarding handoff"))) << sent.toStdString();
    EXPECT_TRUE(session.realtimeVoicePromptDebugSummary().startsWith(
        QStringLiteral("voice prompt: normal (sent to provider)\ncompleted flag: true")));
    controller.end();
}

} // namespace
} // namespace plumora::testing
