#pragma once

#include "PlumoraApp/AppModel/AmbientCommentaryFactsBridge.h"
#include "PlumoraApp/AppModel/AppSettingsBridges.h"
#include "PlumoraApp/AppModel/BrowserAwarenessPresentationBridge.h"
#include "PlumoraApp/AppModel/DesktopActivityRoutinesBridge.h"
#include "PlumoraApp/AppModel/DesktopAutonomyBridges.h"
#include "PlumoraApp/AppModel/DesktopAutonomyLocomotionBridges.h"
#include "PlumoraApp/AppModel/DesktopStageAutonomyBridges.h"
#include "PlumoraApp/AppModel/LocomotionRequestsBridge.h"
#include "PlumoraApp/AppModel/RenderClockWakeLink.h"
#include "PlumoraApp/AppModel/SnapPerchWiring.h"
#include "PlumoraApp/AppModel/SpeechCaptureBridges.h"
#include "PlumoraApp/Chat/ScreenContextCapture.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorCapture.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopConversationLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopDevTestJump.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopHobbyVenues.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPreview.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenCaptureShareableContentCache.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenContextCapture.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetCatalog.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AppStateParts;
class ChatParts;
class ChatTurnParts;
class CompanionParts;
class DesktopParts;
class MenuParts;
class SettingsParts;
class SpeechParts;

class DesktopLifeParts
{
public:
    DesktopLifeParts(const AppModelEnvironment& env, AppStateParts& state, SettingsParts& settingsParts,
                     MenuParts& menuParts, CompanionParts& companionParts, ChatParts& chatParts,
                     SpeechParts& speechParts, DesktopParts& desktopParts, ChatTurnParts& chatTurnParts);
    ~DesktopLifeParts();

    DesktopLifeParts(const DesktopLifeParts&) = delete;
    DesktopLifeParts& operator=(const DesktopLifeParts&) = delete;

    std::unique_ptr<CompanionDriveStore> driveStore;
    std::unique_ptr<DesktopLocomotionController> desktopLocomotion;
    std::unique_ptr<DesktopContextMonitorCapture> contextCapture;
    std::unique_ptr<DesktopContextMonitor> desktopContext;
    std::unique_ptr<DesktopAutonomyController> autonomy;
    std::unique_ptr<DesktopAutonomyLocomotionBridge> autonomyLocomotion;
    std::unique_ptr<DesktopLocomotionAutonomyFactsBridge> locomotionAutonomyFacts;
    std::unique_ptr<DesktopLocomotionDriveBridge> locomotionDrive;
    std::unique_ptr<DesktopAutonomyHoldsBridge> autonomyHolds;
    std::unique_ptr<DesktopAutonomyPosesBridge> autonomyPoses;
    std::unique_ptr<DesktopAutonomyAnswersBridge> autonomyAnswers;
    std::unique_ptr<DesktopBootstrapBridge> desktopBootstrap;
    std::unique_ptr<AmbientCommentaryFactsBridge> ambientCommentaryFacts;
    std::unique_ptr<CompanionAmbientCommentaryGates> ambientCommentary;
    std::unique_ptr<BrowserAwarenessPresentationBridge> browserAwarenessPresentation;
    std::unique_ptr<WindowSnapTargetCatalog> windowSnapTargetCatalog;
    std::unique_ptr<DesktopSpatialCatalog> desktopSpatialCatalog;
    std::unique_ptr<DesktopSnapPreview> desktopSnapPreview;
    std::unique_ptr<DesktopArcTraversal> desktopArcTraversal;
    std::unique_ptr<DesktopSnapPerchController> desktopSnapPerch;
    std::unique_ptr<SnapPerchSummons> snapPerchSummons;
    std::unique_ptr<DesktopGagBracket> desktopGags;
    std::unique_ptr<DesktopDevTestJump> devTestJump;
    std::unique_ptr<DesktopBrainLocomotion> brainLocomotion;
    std::unique_ptr<DesktopConversationLocomotion> conversationLocomotion;
    std::unique_ptr<DesktopHobbyVenues> hobbyVenues;
    std::unique_ptr<LocomotionRequestsBridge> locomotionRequests;
    std::unique_ptr<MenuSettingsBridge> menuSettings;
    std::unique_ptr<DesktopAutonomyPerchingBridge> autonomyPerching;
    std::unique_ptr<SnapPerchMotionBridge> snapPerchMotion;
    std::unique_ptr<DesktopStageAutonomyBridge> stageAutonomy;
    std::unique_ptr<SnapPerchAutonomyBridge> snapPerchAutonomy;
    std::unique_ptr<RenderClockWakeLink> renderClockWake;
    std::unique_ptr<DesktopActivityStageBridge> activityStage;
    std::unique_ptr<DesktopActivityRoutinesBridge> activityRoutines;
    std::unique_ptr<SpeechCaptureDesktopBridge> speechCaptureDesktop;
    // The chat's screen picture; here because it asks the context monitor's browser policy.
    // None without screen capture.
    std::unique_ptr<PlumoraScreenCaptureShareableContentCache> screenCaptureContent;
    std::unique_ptr<PlumoraScreenContextCapture> screenContextPlatform;
    std::unique_ptr<ScreenContextCapture> screenContext;

private:
    AppStateParts& m_state;
    SettingsParts& m_settingsParts;
    MenuParts& m_menuParts;
    CompanionParts& m_companionParts;
    ChatParts& m_chatParts;
    SpeechParts& m_speechParts;
    DesktopParts& m_desktopParts;
    ChatTurnParts& m_chatTurnParts;
};

} // namespace plumora
