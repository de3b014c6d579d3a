#pragma once

#include "PlumoraApp/AppModel/AppSettingsBridges.h"
#include "PlumoraApp/AppModel/CommunityChatBridges.h"
#include "PlumoraApp/AppModel/CompanionAnimationChoiceBridge.h"
#include "PlumoraApp/AppModel/CompanionAnimationTextBridges.h"
#include "PlumoraApp/AppModel/CompanionFigureBridge.h"
#include "PlumoraApp/AppModel/CompanionOrchestrationBridge.h"
#include "PlumoraApp/AppModel/CompanionSpeechBridge.h"
#include "PlumoraApp/AppModel/CompanionSwitchBridge.h"
#include "PlumoraApp/AppModel/NotchPlacementBridge.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/OverlayStageFeed.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopLiveTimeline.h"
#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/DesktopThrowFlight.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"
#include "PlumoraApp/Desktop/Stage/DesktopChatNeighbour.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopNookNeighbour.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Desktop/Stage/StageFloatLooks.h"

#include <memory>

namespace plumora {

class AccountParts;
struct AppModelEnvironment;
class AppStateParts;
class ChatParts;
class CompanionParts;
class MenuParts;
class SettingsParts;
class SocialParts;
class SpeechParts;

class DesktopParts
{
public:
    DesktopParts(const AppModelEnvironment& env, AppStateParts& state, SettingsParts& settingsParts,
                 SocialParts& socialParts, MenuParts& menuParts, AccountParts& accountParts,
                 CompanionParts& companionParts, ChatParts& chatParts, SpeechParts& speechParts);
    ~DesktopParts();

    DesktopParts(const DesktopParts&) = delete;
    DesktopParts& operator=(const DesktopParts&) = delete;

    std::unique_ptr<DesktopStageModel> desktopStage;
    std::unique_ptr<DesktopTravelPlanner> desktopTravel;
    std::unique_ptr<DesktopChatNeighbour> desktopChatNeighbour;
    std::unique_ptr<DesktopNookNeighbour> desktopNookNeighbour;
    std::unique_ptr<PlacementModel> placement;
    std::unique_ptr<DesktopOverlayPlacement> desktopOverlay;
    std::unique_ptr<DesktopInteractionGuard> desktopInteractionGuard;
    std::unique_ptr<DesktopResponseController> desktopResponses;
    std::unique_ptr<DesktopLandingController> desktopLanding;
    std::unique_ptr<TalkativenessModel> talkativeness;
    std::unique_ptr<OverlayRootState> overlayRoot;
    std::unique_ptr<BrowserAwarenessSuppressionTracker> suppressionTracker;
    std::unique_ptr<DesktopCompanionStageState> desktopStageState;
    std::unique_ptr<OverlayStageFeed> overlayStageFeed;
    std::unique_ptr<NotchOverlayDashboardModel> notchDashboard;
    std::unique_ptr<SleepZBurstSource> sleepZBursts;
    std::unique_ptr<DesktopStageRenderClock> stageRenderClock;
    std::unique_ptr<CompanionFigureBridge> companionFigure;
    std::unique_ptr<CompanionCommentaryLinesBridge> companionCommentary;
    std::unique_ptr<CompanionSwitchBridge> companionSwitch;
    std::unique_ptr<CompanionAnimationChoiceBridge> animationChoice;
    std::unique_ptr<DesktopPickupHold> desktopPickupHold;
    std::unique_ptr<DesktopThrowFlight> desktopThrowFlight;
    std::unique_ptr<CompanionRestController> companionRest;
    std::unique_ptr<DesktopTravelChooser> desktopTravelChooser;
    std::unique_ptr<CompanionOrchestrationBridge> companionOrchestration;
    std::unique_ptr<ReminderRestInterruptionBridge> reminderRestInterruption;
    std::unique_ptr<CompanionPresenceMoments> presenceMoments;
    std::unique_ptr<CompanionSpeechSurroundingsBridge> speechSurroundings;
    std::unique_ptr<CompanionSpeechControlBridge> speechControl;
    std::unique_ptr<DesktopLiveTimeline> desktopLiveTimeline;
    std::unique_ptr<NotchPlacementBridge> notchPlacement;
    std::unique_ptr<CompanionVoiceOutputGateBridge> voiceOutputGate;
    std::unique_ptr<CommunityChatCompanionBridge> communityChatCompanion;
    std::unique_ptr<SettingsAccessGateBridge> settingsGate;

private:
    AppStateParts& m_state;
    SettingsParts& m_settingsParts;
    SocialParts& m_socialParts;
    MenuParts& m_menuParts;
    AccountParts& m_accountParts;
    CompanionParts& m_companionParts;
    ChatParts& m_chatParts;
    SpeechParts& m_speechParts;
};

} // namespace plumora
