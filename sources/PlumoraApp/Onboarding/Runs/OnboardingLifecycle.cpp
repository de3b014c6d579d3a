#include "PlumoraApp/Onboarding/Runs/OnboardingLifecycle.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingPreAuthIntro.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingStageChoreography.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingRuns.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraApp/Voice/RealtimeVoiceOnboardingHandoff.h"
#include "PlumoraApp/Voice/WakeWordListening.h"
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
    m_parts.speech.pose().setHoldsPoseAcrossSpeechCompletion(false);
    m_parts.voiceHandoff.setQuestion(std::nullopt);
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
    m_parts.wakeWord.scheduleWakeWordSync();
}

void OnboardingLifecycle::startRun(const QString& name, TaskBody run)
{
    // The run listens and speaks; the wake word lets go of the microphone first.
    m_parts.wakeWord.stopWakeWordListening(true);
    TaskHandle started = startTask(m_parts.clock, &m_parts.session, name, std::move(run));
    // A run that ended before its first wait (a guard, or a park with the companion already
    // standing) has already left no run behind; keeping its handle would block the next start.
    m_parts.session.task = started.isFinished() ? TaskHandle() : started;
}

void OnboardingLifecycle::rebuildOverlayForTheRun()
{
    // The overlay takes the screen and frame of the companion the run is about to bring out.
    m_parts.stage.overlayHost().rebuildOverlay();
}

void OnboardingLifecycle::startCompanionOnboarding(PlumoraOnboardingTrigger trigger)
{
    OnboardingSession& session = m_parts.session;
    session.task.cancel();
    const std::uint64_t generation = ++session.generation;
    session.hasUsedRealtimeVoiceHotkey = false;
    session.task = {};
    startRun(QStringLiteral("onboarding run"),
             [runs = &m_parts.runs, trigger, generation](TaskContext context) -> QCoro::Task<> {
                 auto running = runs->runCompanionOnboarding(context, trigger, generation);
                 co_await running;
             });
}

void OnboardingLifecycle::startPostAuthOnboardingContinuation(const CompanionPack& pack,
                                                              const QString& userKey)
{
    OnboardingSession& session = m_parts.session;
    session.task.cancel();
    const std::uint64_t generation = ++session.generation;
    session.task = {};
    startRun(QStringLiteral("onboarding continuation"),
             [runs = &m_parts.runs, pack, userKey, generation](TaskContext context) -> QCoro::Task<> {
                 auto running = runs->runPostAuthOnboardingContinuation(context, pack, userKey, generation);
                 co_await running;
             });
}

void OnboardingLifecycle::restartCompanionOnboarding()
{
    m_parts.session.clearCompanionOnboardingCompletion();
    // The run looks for a selected companion.
    if (!m_parts.scene.selectedPack())
        m_parts.packSelection.loadPreferredCompanionForAuthenticatedSessionIfNeeded();
    startCompanionOnboarding(PlumoraOnboardingTrigger::manualReset);
}

bool OnboardingLifecycle::devReplaySwitchOn() const
{
    const QString variable = QString::fromLatin1(devReplayVariable);
    const std::optional<QString> value = m_parts.environment.contains(variable)
                                             ? std::optional<QString>(m_parts.environment.value(variable))
                                             : std::nullopt;
    return OnboardingSession::parseOnboardingBool(value) == true;
}

bool OnboardingLifecycle::automationScenarioConfigured() const
{
    return ApplicationLifecycle::shouldSuppressPersistedProfileBootstrap(m_parts.environment);
}

void OnboardingLifecycle::maybeStartDevOnboardingReplayAfterProfileLoad()
{
    OnboardingSession& session = m_parts.session;
    if (!devReplaySwitchOn() || session.devReplayScheduled)
        return;
    session.devReplayScheduled = true;
    session.clearCompanionOnboardingCompletion();
    startCompanionOnboarding(PlumoraOnboardingTrigger::devReplayOnLaunch);
}

bool OnboardingLifecycle::preAuthCompanionSelectionActive() const
{
    return m_parts.session.preAuthCompanionSelectionActive();
}

bool OnboardingLifecycle::signInPromptAllowed() const
{
    const OnboardingSession& session = m_parts.session;
    return !automationScenarioConfigured() && !devReplaySwitchOn() && !m_parts.access.isAuthenticated() &&
           !session.preAuthCompanionSelectionActive() &&
           session.preAuthIntroStage() == PreAuthOnboardingIntroStage::inactive && !session.inProgress();
}

void OnboardingLifecycle::maybePresentOnboardingSignInAfterProfileLoad()
{
    if (!signInPromptAllowed())
        return;
    // Start-up may load the profile before the shell listens to this part; the panel opens from
    // the event loop, as long as nothing has changed the answer meanwhile.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (signInPromptAllowed())
                presentOnboardingSignIn();
        },
        Qt::QueuedConnection);
}

void OnboardingLifecycle::presentOnboardingSignIn()
{
    // The panel first: showing it to a guest puts up the registration gate, whose mode and line
    // the onboarding's own then replace.
    Q_EMIT menuPanelShowRequested();
    m_parts.access.presentProfileEditor(PlumoraProfileAuthMode::signIn);
    m_parts.account.profileAuth()->setStatusMessage(QString::fromLatin1(signInPromptMessage));
    m_parts.status.setStatusMessage(QString::fromLatin1(signInPromptStatus));
}

bool OnboardingLifecycle::maybeStartPostAuthOnboardingContinuationAfterAuthentication()
{
    OnboardingSession& session = m_parts.session;
    if (automationScenarioConfigured() || devReplaySwitchOn())
        return false;
    if (session.preAuthIntroStage() != PreAuthOnboardingIntroStage::inactive ||
        session.preAuthCompanionSelectionActive())
        return false;
    if (!m_parts.access.isAuthenticated() || !m_parts.access.companionFeaturesUnlocked() || session.task)
        return false;
    const std::optional<QString> userKey = m_parts.userState.stateUserKey();
    if (!userKey || session.postAuthContinuationStartedUserKey == userKey)
        return false;
    const std::optional<QString> storedIntro = session.persistedPreAuthCompletedIntroCompanionID();
    const bool finishedIntro = session.preAuthCompletedIntroCompanionID || storedIntro;
    const std::optional<QString> companionID =
        session.preAuthCompletedIntroCompanionID
            ? session.preAuthCompletedIntroCompanionID
            : (storedIntro ? storedIntro : session.preAuthSelectedCompanionID);
    if (!companionID)
        return false;
    const CompanionPack* found = session.packForOnboarding(*companionID);
    if (!found || !m_parts.companionActivation.isCompanionPackAvailable(*found))
        return false;
    // Who only picked a companion before signing in and has finished onboarding before is done;
    // who has just played the intro before the sign-in goes on with it.
    if (!finishedIntro && session.currentUserCompleted())
        return false;

    const CompanionPack pack = *found;
    session.postAuthContinuationStartedUserKey = userKey;
    session.setChooseConfirmPackID(std::nullopt);
    m_parts.menu.setMenuCompanionSwitcherExpanded(false);
    const CompanionPack* selected = m_parts.scene.selectedPack();
    if (!selected || selected->id() != pack.id())
        m_parts.packSelection.setSelectedPack(pack, std::nullopt, true);
    rebuildOverlayForTheRun();
    startPostAuthOnboardingContinuation(pack, *userKey);
    return true;
}

void OnboardingLifecycle::endCompanionOnboardingForSignOut()
{
    if (m_parts.session.task || m_parts.session.inProgress())
        cancelCompanionOnboarding(false);
}

bool OnboardingLifecycle::postAuthOnboardingContinuationActiveForCurrentUser() const
{
    // Started for this user in this launch is not enough: after a Log Out ended it, the next
    // sign-in says who is signed in again.
    const OnboardingSession& session = m_parts.session;
    return session.postAuthOnboardingContinuationActiveForCurrentUser() &&
           (session.task || session.inProgress());
}

void OnboardingLifecycle::redoOnboardingAndSignOut()
{
    m_parts.session.clearCompanionOnboardingCompletion();
    // The sign-out ends the onboarding on its way.
    m_parts.account.signOutProfile();
}

void OnboardingLifecycle::selectCompanionForInitialOnboarding(const CompanionPack& pack)
{
    OnboardingSession& session = m_parts.session;
    if (session.preAuthCompanionSelectionActive()) {
        m_parts.preAuthIntro.startPreAuthOnboardingIntroFromSelection(pack);
        return;
    }
    if (!m_parts.access.companionFeaturesUnlocked() || !m_parts.userState.stateUserKey() ||
        session.currentUserCompleted()) {
        m_parts.companionActivation.activateCompanion(pack.id());
        return;
    }
    if (!m_parts.companionActivation.isCompanionPackAvailable(pack)) {
        m_parts.status.setStatusMessage(pack.displayName() + QStringLiteral(" is unavailable in this build"));
        return;
    }
    m_parts.menu.setMenuCompanionSwitcherExpanded(false);
    m_parts.packSelection.setSelectedPack(pack, std::nullopt, true);
    rebuildOverlayForTheRun();
    startCompanionOnboarding(PlumoraOnboardingTrigger::manualReset);
}

std::optional<QString> OnboardingLifecycle::companionAwaitingConfirmation() const
{
    return m_parts.session.chooseConfirmPackID();
}

void OnboardingLifecycle::dismissCompanionConfirmation()
{
    m_parts.session.setChooseConfirmPackID(std::nullopt);
}

void OnboardingLifecycle::confirmCompanion(const CompanionPack& pack)
{
    // Cleared first, so the card is already leaving when the first run begins.
    m_parts.session.setChooseConfirmPackID(std::nullopt);
    selectCompanionForInitialOnboarding(pack);
}

} // namespace plumora
