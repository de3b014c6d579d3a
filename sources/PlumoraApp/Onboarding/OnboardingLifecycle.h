#pragma once

#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Menu/PlumoraOnboardingFlow.h"

#include <QObject>
#include <QProcessEnvironment>

namespace plumora {

class Clock;
class CompanionPackSelection;
class CompanionSceneModel;
class CompanionSpeechController;
class DesktopChatModel;
class DesktopInteractionController;
class DesktopStageModel;
class MenuRoutingModel;
class OnboardingSession;
class OnboardingRuns;
class OnboardingStageChoreography;
class SpeechCaptureSession;
class UserStateModel;

// Starts, restarts and ends onboarding runs. A start supersedes the run before it without
// waiting for it; a cancel stops it and gives the desktop, the panel and the line on screen back.
// Both move the generation on, so whatever the old run does after its next wait is skipped.
// Main thread.
class OnboardingLifecycle : public QObject, public BootstrapOnboarding
{
    Q_OBJECT

public:
    static constexpr auto skippedTitle = "Onboarding skipped";
    static constexpr auto skippedPresenceMessage = "ok skipping the orientation tape";

    static constexpr auto devReplayVariable = "PLUMORA_DEV_ONBOARDING_REPLAY_ON_LAUNCH";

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
    };

    explicit OnboardingLifecycle(const Parts& parts, QObject* parent = nullptr);

    // Stops any run and restores the desktop, the panel (closed, on the home tab) and the line
    // on screen; with `markSkipped` the signed-in user's onboarding is also recorded as done and
    // shown as skipped.
    void cancelCompanionOnboarding(bool markSkipped);
    // Supersedes any run and starts the whole onboarding for the selected companion.
    void startCompanionOnboarding(PlumoraOnboardingTrigger trigger);
    // Forgets the signed-in user's completion and plays the onboarding again.
    void restartCompanionOnboarding();
    // With the developer's replay switch on, forgets the user's completion and replays the
    // onboarding, once per launch.
    void maybeStartDevOnboardingReplayAfterProfileLoad() override;

Q_SIGNALS:
    // The shell closes the menu panel.
    void menuPanelCloseRequested();

private:
    Parts m_parts;
};

} // namespace plumora
