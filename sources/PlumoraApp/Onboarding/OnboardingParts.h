#pragma once

#include "PlumoraApp/Onboarding/OnboardingLinePresenter.h"
#include "PlumoraApp/Onboarding/OnboardingSession.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionSpeechPlaybackController;
class DesktopChatModel;
class DesktopCompanionStageState;
class DesktopOnboardingCoachmarkLook;
class DesktopStageModel;
class UserStateModel;

// The onboarding: its session, the presenter of its lines, and the line on screen carried to the
// desktop's coachmark card and to the stage, which places the card by the highlight.
class OnboardingParts
{
public:
    struct Needs
    {
        const AppModelEnvironment& env;
        const UserStateModel& userState;
        CompanionSceneModel& companionScene;
        CompanionPlaybackModel& playback;
        DesktopOnboardingCoachmarkLook& coachmark;
        DesktopCompanionStageState& stageState;
        DesktopStageModel& desktopStage;
        AppStatusModel& status;
        const AppSettingsModel& settings;
        const DesktopChatModel& desktopChat;
        CompanionSpeechController& speech;
        const CompanionSpeechPlaybackController* speechPlayer;
    };

    explicit OnboardingParts(const Needs& needs);
    ~OnboardingParts();

    OnboardingParts(const OnboardingParts&) = delete;
    OnboardingParts& operator=(const OnboardingParts&) = delete;

    std::unique_ptr<OnboardingSession> session;
    std::unique_ptr<OnboardingLinePresenter> lines;
};

} // namespace plumora
