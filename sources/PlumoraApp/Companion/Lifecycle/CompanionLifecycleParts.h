#pragma once

#include "PlumoraApp/Account/AccountCompanionStepsRelay.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleRelays.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionMenuFacts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionPickerOnboardingRelay.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Menu/MenuCompanionRelay.h"

#include <memory>

namespace plumora {

class AccessModel;
class AccountModel;
class AccountParts;
struct AppCommonParts;
struct AppModelEnvironment;
class AppStatusModel;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPackSelection;
class CompanionParts;
class CompanionPlaybackModel;
class CompanionPresenceMoments;
class CompanionSceneModel;
class CompanionSpeechPlaybackController;
class CompanionSpeechStateModel;
class CompanionStatsModel;
class DesktopChatModel;
class DesktopFigureSettling;
class DesktopLandingController;
class DesktopPlacementParts;
class DesktopResponseController;
class DesktopResponsesParts;
class DesktopStageModel;
class DesktopStageParts;
class DesktopTravelPlanner;
class MenuParts;
class MenuRoutingModel;
class PlacementModel;
class SettingsParts;
class SpeechParts;

// Companions coming and going: the swap, activation, removal at sign-out, the inspector and what
// the menu's tabs ask of the active companion.
class CompanionLifecycleParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, SettingsParts& settingsParts,
                          CompanionParts& companionParts, SpeechParts& speechParts, MenuParts& menuParts,
                          AccountParts& accountParts, DesktopStageParts& desktopStageParts,
                          DesktopResponsesParts& desktopResponsesParts,
                          DesktopPlacementParts& desktopPlacementParts);
        const AppModelEnvironment& env;
        AccessModel& access;
        CompanionStatsModel& companionStats;
        AppStatusModel& status;
        CompanionAnimationParts& animationParts;
        CompanionAnimationResolution& animationResolution;
        CompanionPlaybackModel& companionPlayback;
        CompanionSceneModel& companionScene;
        CompanionPackSelection& companionSelection;
        DesktopChatModel& desktopChat;
        CompanionSpeechStateModel& companionSpeech;
        CompanionSpeechPlaybackController* speechPlayback;
        MenuRoutingModel& menu;
        AccountModel& account;
        // The chat history's steps the removal takes (the account's relay, which the chat joins).
        AccountChatStepsRelay& accountChat;
        // The account's relay of the companion's steps, which the removal answers.
        AccountCompanionStepsRelay& accountCompanion;
        DesktopStageModel& desktopStage;
        DesktopFigureSettling& figureSettling;
        DesktopTravelPlanner& desktopTravel;
        DesktopLandingController& desktopLanding;
        DesktopResponseController& desktopResponses;
        CompanionPresenceMoments& presenceMoments;
        PlacementModel& placement;
    };

    explicit CompanionLifecycleParts(const Needs& needs);
    ~CompanionLifecycleParts();

    CompanionLifecycleParts(const CompanionLifecycleParts&) = delete;
    CompanionLifecycleParts& operator=(const CompanionLifecycleParts&) = delete;

    // The owners of the swap's and the removal's steps: the autonomy's composition joins the walks,
    // the notch presence and the resets, the camera's the camera.
    std::unique_ptr<CompanionSwapStageRelay> swapWalks;
    std::unique_ptr<CompanionNotchPresenceRelay> notchPresence;
    std::unique_ptr<CompanionSwapResetsRelay> swapResets;
    std::unique_ptr<CompanionRemovalCameraRelay> removalCamera;
    std::unique_ptr<CompanionSwapChoreography> companionSwap;
    // The onboarding's picker as the activation asks it; the onboarding's composition joins it.
    std::unique_ptr<CompanionPickerOnboardingRelay> pickerOnboarding;
    std::unique_ptr<CompanionActivation> companionActivation;
    std::unique_ptr<CompanionRemoval> companionRemoval;
    // The account asks the removal for the companion's steps while it lives.
    std::unique_ptr<AccountCompanionStepsRelay::Joined> accountCompanionJoined;
    std::unique_ptr<CompanionInspector> companionInspector;
    std::unique_ptr<CompanionMenuFacts> companionMenuFacts;
    // The menu asks the companion's facts while they live (last: it leaves first).
    std::unique_ptr<MenuCompanionRelay::Joined> menuCompanionJoined;

private:
    Needs m_needs;
};

} // namespace plumora
