#pragma once

#include "PlumoraApp/Menu/Pages/Home/CompanionChooseConfirmRelay.h"
#include "PlumoraApp/Menu/Pages/Home/CompanionHomeCardModel.h"
#include "PlumoraApp/Rendering/Preview/CompanionNormalizedPreviewCache.h"

#include <memory>

namespace plumora {

class NookCustomizationActions;
class NookPresentationModel;

struct AppModelEnvironment;
class AppStatusModel;
class CompanionActivation;
class CompanionPackSelection;
class CompanionSceneModel;
class DailyStreakSession;
class DesktopChatModel;
class DesktopInteractionController;
class MenuRoutingModel;
class PlacementModel;
class RealtimeVoiceController;
class RewardGrantQueue;
class ShopStateModel;
class ShopWalletLoader;
class UserStateModel;
class VoiceSessionSurface;

// The menu's home page: the companion card with its switcher and actions, registered as the
// page of the home route, and the normalised pictures its tiles show.
class MenuHomeParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        const AppModelEnvironment& env;
        MenuRoutingModel& menu;
        AppStatusModel& status;
        ShopStateModel& shop;
        DailyStreakSession& streak;
        RewardGrantQueue& rewardGrants;
        ShopWalletLoader& wallet;
        UserStateModel& userState;
        CompanionSceneModel& companionScene;
        CompanionPackSelection& companionSelection;
        DesktopChatModel& desktopChat;
        CompanionActivation& companionActivation;
        DesktopInteractionController& desktopInteraction;
        PlacementModel& placement;
        NookPresentationModel& nookPresentation;
        NookCustomizationActions& nookActions;
        // None while the voice agent is off.
        RealtimeVoiceController* realtimeVoice = nullptr;
        const VoiceSessionSurface& voiceSession;
    };

    explicit MenuHomeParts(const Needs& needs);
    ~MenuHomeParts();

    MenuHomeParts(const MenuHomeParts&) = delete;
    MenuHomeParts& operator=(const MenuHomeParts&) = delete;

    // The page's URL, registered for the home route with the card as its model.
    static QUrl homePage();

    std::unique_ptr<CompanionNormalizedPreviewCache> normalizedPreviews;
    // The onboarding's choose-confirm as the card asks it; the onboarding's composition joins it.
    std::unique_ptr<CompanionChooseConfirmRelay> chooseConfirm;
    std::unique_ptr<CompanionHomeCardModel> homeCard;
};

} // namespace plumora
