#pragma once

#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionMenuFacts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"

#include <memory>

namespace plumora {

class AccessModel;
class AccountModel;
struct AppModelEnvironment;
class AppStatusModel;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPackSelection;
class CompanionPlaybackModel;
class CompanionPresenceMoments;
class CompanionSceneModel;
class CompanionSpeechPlaybackController;
class CompanionSpeechStateModel;
class CompanionStatsModel;
class DesktopFigureSettling;
class DesktopChatModel;
class DesktopLandingController;
class DesktopResponseController;
class DesktopStageModel;
class DesktopTravelPlanner;
class MenuRoutingModel;
class PlacementModel;

// Companions coming and going: the swap, activation, removal at sign-out, the inspector and what
// the menu's tabs ask of the active companion.
class CompanionLifecycleParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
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

    std::unique_ptr<CompanionSwapChoreography> companionSwap;
    std::unique_ptr<CompanionActivation> companionActivation;
    std::unique_ptr<CompanionRemoval> companionRemoval;
    std::unique_ptr<CompanionInspector> companionInspector;
    std::unique_ptr<CompanionMenuFacts> companionMenuFacts;

private:
    Needs m_needs;
};

} // namespace plumora
