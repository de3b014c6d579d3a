#include "PlumoraApp/Onboarding/OnboardingLifecycle.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Onboarding/OnboardingRuns.h"
#include "PlumoraApp/Onboarding/OnboardingSession.h"
#include "PlumoraApp/Onboarding/OnboardingStageChoreography.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QPointer>

namespace plumora {

OnboardingLifecycle::OnboardingLifecycle(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

void OnboardingLifecycle::cancelCompanionOnboarding(bool markSkipped)
{
    OnboardingSession& session = m_parts.session;
    session.task.cancel();
    session.task = {};
    ++session.generation;
    session.suppressVoicePlayback = false;
    session.holdsWakeGreetingPoseAcrossSpeechCompletion = false;
    session.realtimeVoiceHandoffQuestion.reset();
    session.setHighlightTarget(std::nullopt);
    m_parts.choreography.clearExtendedOnboardingTransientState();

    // Not waited for: the capture winds down after the cancel, then the draft is emptied.
    startTask(m_parts.clock, &session, QStringLiteral("onboarding cancel capture stop"),
              [capture = &m_parts.speechCapture, chat = &m_parts.desktopChat,
               alive = QPointer<OnboardingSession>(&session)](TaskContext) -> QCoro::Task<> {
                  auto stopping = capture->stopSpeechCapture(false, false);
                  co_await stopping;
                  if (alive)
                      chat->setDesktopChatDraft(QString());
              });
    m_parts.speechCapture.disableContinuousSpeechListening();
    m_parts.speech.stopCompanionSpeechPlayback(false);
    m_parts.interaction.dismissDesktopActionMenu(false);
    Q_EMIT menuPanelCloseRequested();
    m_parts.choreography.clearSeededOnboardingConversation();
    m_parts.menu.setActiveMenuTab(PlumoraMenuTab::home);

    if (markSkipped) {
        const CompanionPack* pack = m_parts.scene.selectedPack();
        session.markCompanionOnboardingComplete(pack ? pack->id()
                                                     : m_parts.userState.activeProgressionCompanionID());
        session.setPresentation({.phase = PlumoraOnboardingPhase::skipped,
                                 .title = QString::fromLatin1(skippedTitle),
                                 .body = QString(),
                                 .instruction = std::nullopt});
    } else {
        session.setPresentation({});
    }
    // Ends any hold a run put on the companion.
    m_parts.stage.setDesktopInteractionHoldUntil(std::nullopt);
    if (markSkipped)
        m_parts.stage.setDesktopPresenceMessage(QString::fromLatin1(skippedPresenceMessage));
}

void OnboardingLifecycle::startCompanionOnboarding(PlumoraOnboardingTrigger trigger)
{
    OnboardingSession& session = m_parts.session;
    session.task.cancel();
    const std::uint64_t generation = ++session.generation;
    session.hasUsedRealtimeVoiceHotkey = false;
    session.task = {};
    TaskHandle run =
        startTask(m_parts.clock, &session, QStringLiteral("onboarding run"),
                  [runs = &m_parts.runs, trigger, generation](TaskContext context) -> QCoro::Task<> {
                      auto running = runs->runCompanionOnboarding(context, trigger, generation);
                      co_await running;
                  });
    // A run that ended before its first wait (a guard, or a park with the companion already
    // standing) has already left no run behind; keeping its handle would block the next start.
    if (!run.isFinished())
        session.task = run;
}

void OnboardingLifecycle::restartCompanionOnboarding()
{
    m_parts.session.clearCompanionOnboardingCompletion();
    // The run looks for a selected companion.
    if (!m_parts.scene.selectedPack())
        m_parts.packSelection.loadPreferredCompanionForAuthenticatedSessionIfNeeded();
    startCompanionOnboarding(PlumoraOnboardingTrigger::manualReset);
}

void OnboardingLifecycle::maybeStartDevOnboardingReplayAfterProfileLoad()
{
    const QString variable = QString::fromLatin1(devReplayVariable);
    const std::optional<QString> value = m_parts.environment.contains(variable)
                                             ? std::optional<QString>(m_parts.environment.value(variable))
                                             : std::nullopt;
    OnboardingSession& session = m_parts.session;
    if (OnboardingSession::parseOnboardingBool(value) != true || session.devReplayScheduled)
        return;
    session.devReplayScheduled = true;
    session.clearCompanionOnboardingCompletion();
    startCompanionOnboarding(PlumoraOnboardingTrigger::devReplayOnLaunch);
}

} // namespace plumora
