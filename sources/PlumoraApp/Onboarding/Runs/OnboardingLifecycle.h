#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Menu/Pages/Home/CompanionChooseConfirmPort.h"
#include "PlumoraApp/Menu/PlumoraOnboardingFlow.h"

#include "PlumoraAppSupport/Task.h"
#include <QObject>

#include <QProcessEnvironment>

namespace plumora {

class AccessModel;
class AccountModel;
class AppStatusModel;
class Clock;
class CompanionActivation;
class CompanionPack;
class CompanionPackSelection;
class CompanionSceneModel;
class CompanionSpeechController;
class DesktopChatModel;
class DesktopInteractionController;
class DesktopStageModel;
class MenuRoutingModel;
class OnboardingCompanionPicker;
class OnboardingPreAuthIntro;
class OnboardingSession;
class OnboardingRuns;
class OnboardingStageChoreography;
class RealtimeVoiceOnboardingHandoff;
class SpeechCaptureSession;
class UserStateModel;
class WakeWordListening;

// Starts, restarts and ends onboarding runs, and decides when one may begin: after start-up has
// loaded the stored profile (the developer's replay, or the sign-in prompt for someone without an
// account) and after a sign-in (the continuation, once per user in a launch). A start supersedes
// the run before it without waiting for it; a cancel stops it and gives the desktop, the panel and
// the line on screen back. Both move the generation on, so whatever the old run does after its
// next wait is skipped. Main thread.
class OnboardingLifecycle : public QObject,
                            public BootstrapOnboarding,
                            public AccountOnboardingSteps,
                            public CompanionChooseConfirmPort
{
    Q_OBJECT

public:
    static constexpr auto skippedTitle = "Onboarding skipped";
    static constexpr auto skippedPresenceMessage = "ok skipping the orientation tape";

    static constexpr auto devReplayVariable = "PLUMORA_DEV_ONBOARDING_REPLAY_ON_LAUNCH";
    static constexpr auto signInPromptMessage = "Sign in or create an account to meet your companion.";
    static constexpr auto signInPromptStatus = "Sign in to start onboarding";

    struct Parts
    {
        Clock& clock;
        // Read for the developer's replay switch.
        const QProcessEnvironment& environment;
        OnboardingSession& session;
        OnboardingStageChoreography& choreography;
        CompanionSceneModel& scene;
        const UserStateModel& userState;
        DesktopStageModel& stage;
        DesktopChatModel& desktopChat;
        CompanionSpeechController& speech;
        SpeechCaptureSession& speechCapture;
        DesktopInteractionController& interaction;
        MenuRoutingModel& menu;
        OnboardingRuns& runs;
        CompanionPackSelection& packSelection;
        AccessModel& access;
        AccountModel& account;
        AppStatusModel& status;
        CompanionActivation& companionActivation;
        WakeWordListening& wakeWord;
        OnboardingCompanionPicker& picker;
        OnboardingPreAuthIntro& preAuthIntro;
        // Holds the question the next voice conversation would answer.
        RealtimeVoiceOnboardingHandoff& voiceHandoff;
    };

    explicit OnboardingLifecycle(const Parts& parts, QObject* parent = nullptr);

    // Stops any run and restores the desktop, the panel (closed, on the home tab) and the line
    // on screen; with `markSkipped` the signed-in user's onboarding is also recorded as done and
    // shown as skipped.
    void cancelCompanionOnboarding(bool markSkipped);
    // A cancel, when a run exists or an onboarding shows; otherwise the sign-out's own steps
    // leave the panel where they put it.
    void endCompanionOnboardingForSignOut() override;
    // Supersedes any run and starts the whole onboarding for the selected companion.
    void startCompanionOnboarding(PlumoraOnboardingTrigger trigger);
    // Forgets the signed-in user's completion and plays the onboarding again.
    void restartCompanionOnboarding();
    // With the developer's replay switch on, forgets the user's completion and replays the
    // onboarding, once per launch.
    void maybeStartDevOnboardingReplayAfterProfileLoad() override;
    // Nobody is signed in and no onboarding shows: the panel opens on the sign-in form with a
    // line that says what it leads to. The panel opens from the event loop, once the shell
    // listens, and only if that still holds then.
    void maybePresentOnboardingSignInAfterProfileLoad() override;
    bool preAuthCompanionSelectionActive() const override;
    // Starts what follows the sign-in for the companion the user met before it, when every
    // guard passes: at most once per user in a launch, never over a run.
    bool maybeStartPostAuthOnboardingContinuationAfterAuthentication() override;
    bool postAuthOnboardingContinuationActiveForCurrentUser() const override;
    // Forgets the signed-in user's completion, then signs them out.
    void redoOnboardingAndSignOut();
    // The user confirmed a companion on the choose-confirm card: in the picker before the
    // sign-in, its intro starts; a signed-in user who has not finished onboarding gets the pack
    // and its onboarding; anyone else simply the companion.
    void selectCompanionForInitialOnboarding(const CompanionPack& pack);

    // CompanionChooseConfirmPort: the home card's choose-confirm card.
    std::optional<QString> companionAwaitingConfirmation() const override;
    void dismissCompanionConfirmation() override;
    void confirmCompanion(const CompanionPack& pack) override;

Q_SIGNALS:
    // The shell closes the menu panel.
    void menuPanelCloseRequested();
    // The shell shows the menu panel.
    void menuPanelShowRequested();

private:
    bool devReplaySwitchOn() const;
    bool automationScenarioConfigured() const;
    bool signInPromptAllowed() const;
    void presentOnboardingSignIn();
    void startPostAuthOnboardingContinuation(const CompanionPack& pack, const QString& userKey);
    void rebuildOverlayForTheRun();
    // Starts `run` as the session's one run, after the wake word has let go of the microphone.
    void startRun(const QString& name, TaskBody run);

    Parts m_parts;
};

} // namespace plumora
