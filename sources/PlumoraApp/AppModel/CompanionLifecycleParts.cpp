#include "PlumoraApp/AppModel/CompanionLifecycleParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/AppModel/AccountParts.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/AppModel/ChatParts.h"
#include "PlumoraApp/AppModel/ChatTurnParts.h"
#include "PlumoraApp/AppModel/CompanionLifecycleBridges.h"
#include "PlumoraApp/AppModel/CompanionParts.h"
#include "PlumoraApp/AppModel/CompanionSwapStageBridge.h"
#include "PlumoraApp/AppModel/CompanionSwitchBridge.h"
#include "PlumoraApp/AppModel/DesktopAutonomyBridges.h"
#include "PlumoraApp/AppModel/DesktopLifeParts.h"
#include "PlumoraApp/AppModel/DesktopParts.h"
#include "PlumoraApp/AppModel/MenuParts.h"
#include "PlumoraApp/AppModel/SettingsParts.h"
#include "PlumoraApp/AppModel/SpeechCaptureBridges.h"
#include "PlumoraApp/AppModel/SpeechParts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatHistorySteps.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

CompanionLifecycleParts::CompanionLifecycleParts(const AppModelEnvironment& env, AppStateParts& state,
                                                 SettingsParts& settingsParts, MenuParts& menuParts,
                                                 AccountParts& accountParts, CompanionParts& companionParts,
                                                 ChatParts& chatParts, SpeechParts& speechParts,
                                                 DesktopParts& desktopParts, ChatTurnParts& chatTurnParts,
                                                 DesktopLifeParts& desktopLifeParts)
    : m_state(state), m_settingsParts(settingsParts), m_menuParts(menuParts), m_accountParts(accountParts),
      m_companionParts(companionParts), m_chatParts(chatParts), m_speechParts(speechParts),
      m_desktopParts(desktopParts), m_chatTurnParts(chatTurnParts), m_desktopLifeParts(desktopLifeParts)
{

    companionSwapStage = std::make_unique<CompanionSwapStageBridge>(
        *m_desktopLifeParts.desktopLocomotion, *m_desktopLifeParts.autonomy, *m_desktopParts.desktopStage);
    companionSwap = std::make_unique<CompanionSwapChoreography>(
        CompanionSwapChoreography::Parts{.clock = env.clock,
                                         .random = env.random,
                                         .scene = *m_companionParts.companionScene,
                                         .selection = *m_companionParts.companionSelection,
                                         .stage = *m_desktopParts.desktopStage,
                                         .placement = *m_desktopParts.placement,
                                         .responses = *m_desktopParts.desktopResponses,
                                         .landing = *m_desktopParts.desktopLanding,
                                         .travel = *m_desktopParts.desktopTravel,
                                         .resolution = *m_companionParts.animationResolution,
                                         .reactions = *m_companionParts.animationParts->reactions(),
                                         .chat = *m_chatParts.desktopChat,
                                         .status = *m_settingsParts.status,
                                         .speech = *m_speechParts.companionSpeech,
                                         .speechAudio = m_speechParts.speechPlayback.get()});
    companionActivationGate = std::make_unique<CompanionActivationGateBridge>(*m_accountParts.account);
    companionActivation = std::make_unique<CompanionActivation>(
        CompanionActivation::Parts{.clock = env.clock,
                                   .scene = *m_companionParts.companionScene,
                                   .selection = *m_companionParts.companionSelection,
                                   .menu = *m_menuParts.menu,
                                   .status = *m_settingsParts.status,
                                   .access = *m_state.access,
                                   .swap = *companionSwap,
                                   .analytics = env.analytics,
                                   .diagnostics = env.diagnostics});
    companionRemoval = std::make_unique<CompanionRemoval>(
        CompanionRemoval::Parts{.clock = env.clock,
                                .defaults = env.defaults,
                                .scene = *m_companionParts.companionScene,
                                .selection = *m_companionParts.companionSelection,
                                .stage = *m_desktopParts.desktopStage,
                                .placement = *m_desktopParts.placement,
                                .chat = *m_chatParts.desktopChat,
                                .landing = *m_desktopParts.desktopLanding,
                                .resolution = *m_companionParts.animationResolution,
                                .swap = *companionSwap,
                                .activation = *companionActivation});
    companionActivationBanner = std::make_unique<CompanionActivationBannerBridge>(*m_desktopParts.placement);
    accountCompanion = std::make_unique<AccountCompanionLifecycleBridge>(
        *companionRemoval, *companionActivation, *m_companionParts.companionScene,
        *m_desktopParts.companionSwitch, env.clock);
    companionInspector = std::make_unique<CompanionInspector>(
        CompanionInspector::Parts{.clock = env.clock,
                                  .random = env.random,
                                  .scene = *m_companionParts.companionScene,
                                  .playback = *m_companionParts.companionPlayback,
                                  .reactions = *m_companionParts.animationParts->reactions(),
                                  .stage = *m_desktopParts.desktopStage,
                                  .placement = *m_desktopParts.placement,
                                  .responses = *m_desktopParts.desktopResponses,
                                  .moments = *m_desktopParts.presenceMoments,
                                  .menu = *m_menuParts.menu,
                                  .status = *m_settingsParts.status});
    companionSwapResets = std::make_unique<CompanionSwapResetsBridge>(
        *m_desktopLifeParts.desktopSnapPerch, *m_desktopLifeParts.autonomy, *m_desktopLifeParts.desktopGags,
        *m_desktopParts.desktopStage);
    companionSwapPresenceFacts = std::make_unique<CompanionSwapPresenceFactsBridge>(*companionSwap);
    companionSuppressionHooks =
        std::make_unique<CompanionSuppressionHooksBridge>(*companionActivation, *m_speechParts.speechCapture);
    companionSwap->neighbours().stage = companionSwapStage.get();
    companionActivation->neighbours().registrationGate = companionActivationGate.get();
    companionRemoval->neighbours() = {.chat = m_chatTurnParts.desktopChatHistory.get(),
                                      .stage = companionSwapStage.get()};
    m_companionParts.companionSelection->setActivationBanner(companionActivationBanner.get());
    m_accountParts.account->setCompanionSteps(accountCompanion.get());
    companionInspector->neighbours().registrationGate = companionActivationGate.get();
    m_desktopLifeParts.autonomyHolds->setSwap(companionSwap.get());
    companionSwap->neighbours().resets = companionSwapResets.get();
    accountCompanion->setStats(m_settingsParts.companionStats.get());
    m_desktopLifeParts.desktopContext->setPorts([&] {
        auto ports = m_desktopLifeParts.desktopContext->ports();
        ports.suppression = companionSuppressionHooks.get();
        return ports;
    }());
    m_desktopLifeParts.desktopLocomotion->setStagePresenceFacts(companionSwapPresenceFacts.get());
    companionMenuFacts = std::make_unique<CompanionMenuFacts>(*m_companionParts.companionScene);
    wireMenuCompanionFacts(*m_menuParts.menu, *m_companionParts.companionScene, *companionMenuFacts);
}

CompanionLifecycleParts::~CompanionLifecycleParts() = default;

} // namespace plumora
