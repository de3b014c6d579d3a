#pragma once

#include <QObject>

namespace plumora {

class Clock;
class CompanionSceneModel;
class CompanionSpeechController;
class DesktopChatModel;
class DesktopInteractionController;
class DesktopStageModel;
class MenuRoutingModel;
class OnboardingSession;
class OnboardingStageChoreography;
class SpeechCaptureSession;
class UserStateModel;

// Ends an onboarding: stops its run and gives the desktop, the panel and the line on screen back.
// Main thread.
class OnboardingLifecycle : public QObject
{
    Q_OBJECT

public:
    static constexpr auto skippedTitle = "Onboarding skipped";
    static constexpr auto skippedPresenceMessage = "ok skipping the orientation tape";

    struct Parts
    {
        Clock& clock;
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
    };

    explicit OnboardingLifecycle(const Parts& parts, QObject* parent = nullptr);

    // Stops any run and restores the desktop, the panel (closed, on the home tab) and the line
    // on screen; with `markSkipped` the signed-in user's onboarding is also recorded as done and
    // shown as skipped.
    void cancelCompanionOnboarding(bool markSkipped);

Q_SIGNALS:
    // The shell closes the menu panel.
    void menuPanelCloseRequested();

private:
    Parts m_parts;
};

} // namespace plumora
