#include "PlumoraApp/AppModel/DesktopParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AccountParts.h"
#include "PlumoraApp/AppModel/AppSettingsBridges.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/AppModel/ChatParts.h"
#include "PlumoraApp/AppModel/CommunityChatBridges.h"
#include "PlumoraApp/AppModel/CompanionAnimationChoiceBridge.h"
#include "PlumoraApp/AppModel/CompanionAnimationTextBridges.h"
#include "PlumoraApp/AppModel/CompanionFigureBridge.h"
#include "PlumoraApp/AppModel/CompanionOrchestrationBridge.h"
#include "PlumoraApp/AppModel/CompanionParts.h"
#include "PlumoraApp/AppModel/CompanionSpeechBridge.h"
#include "PlumoraApp/AppModel/CompanionSwitchBridge.h"
#include "PlumoraApp/AppModel/MenuParts.h"
#include "PlumoraApp/AppModel/NotchPlacementBridge.h"
#include "PlumoraApp/AppModel/SettingsParts.h"
#include "PlumoraApp/AppModel/SocialParts.h"
#include "PlumoraApp/AppModel/SpeechParts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPreviewImageRefresh.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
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
#include "PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopNookNeighbour.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Desktop/Stage/StageFloatLooks.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraPlatformKit/Power/ScreenInactivityMonitor.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

DesktopParts::DesktopParts(const AppModelEnvironment& env, AppStateParts& state, SettingsParts& settingsParts,
                           SocialParts& socialParts, MenuParts& menuParts, AccountParts& accountParts,
                           CompanionParts& companionParts, ChatParts& chatParts, SpeechParts& speechParts)
    : m_state(state), m_settingsParts(settingsParts), m_socialParts(socialParts), m_menuParts(menuParts),
      m_accountParts(accountParts), m_companionParts(companionParts), m_chatParts(chatParts),
      m_speechParts(speechParts)
{

    desktopStage = std::make_unique<DesktopStageModel>(env.clock, m_settingsParts.settings.get());
    desktopTravel =
        std::make_unique<DesktopTravelPlanner>(*desktopStage, *m_companionParts.companionScene, env.random);
    desktopChatNeighbour = std::make_unique<DesktopChatNeighbour>(*m_chatParts.desktopChat);
    desktopNookNeighbour = std::make_unique<DesktopNookNeighbour>(*m_state.nook);
    placement = std::make_unique<PlacementModel>(*desktopStage, *m_companionParts.companionScene,
                                                 m_companionParts.companionPlayback.get(),
                                                 *m_settingsParts.status, env.defaults);
    desktopOverlay = std::make_unique<DesktopOverlayPlacement>(
        *desktopStage, *placement, *m_companionParts.companionScene, m_settingsParts.settings.get());
    desktopInteractionGuard = std::make_unique<DesktopInteractionGuard>(
        *desktopStage, *desktopOverlay, m_companionParts.companionSelection->companionAvailabilityPolicy(),
        *m_settingsParts.status);
    desktopResponses = std::make_unique<DesktopResponseController>(
        *desktopStage, *m_companionParts.companionScene, *m_companionParts.companionPlayback,
        *m_settingsParts.status);
    desktopLanding = std::make_unique<DesktopLandingController>(
        *desktopStage, *m_companionParts.companionScene, *m_companionParts.companionPlayback,
        *desktopResponses, *m_settingsParts.status, env.random);
    talkativeness =
        std::make_unique<TalkativenessModel>(*desktopStage, *m_companionParts.companionScene,
                                             *desktopResponses, *m_settingsParts.status, env.defaults);
    overlayRoot = std::make_unique<OverlayRootState>();
    suppressionTracker = std::make_unique<BrowserAwarenessSuppressionTracker>(env.clock, nullptr);
    desktopStageState = std::make_unique<DesktopCompanionStageState>(*desktopStage, env.clock);
    overlayStageFeed = std::make_unique<OverlayStageFeed>(*m_companionParts.companionScene, *placement,
                                                          *desktopOverlay, *overlayRoot, *desktopStageState);
    notchDashboard = std::make_unique<NotchOverlayDashboardModel>(*m_companionParts.companionScene,
                                                                  env.platform.screens.get());
    sleepZBursts = std::make_unique<SleepZBurstSource>(env.random);
    companionFigure = std::make_unique<CompanionFigureBridge>(*desktopStage, *placement,
                                                              *m_companionParts.companionScene, env.clock);
    companionCommentary = std::make_unique<CompanionCommentaryLinesBridge>();
    companionSwitch = std::make_unique<CompanionSwitchBridge>(
        CompanionSwitchBridge::Parts{.scene = *m_companionParts.companionScene,
                                     .stage = *desktopStage,
                                     .animation = *m_companionParts.animationParts,
                                     .preview = *m_companionParts.companionPreview,
                                     .shop = *m_state.shop,
                                     .nook = *m_state.nook,
                                     .menu = *m_menuParts.menu,
                                     .settings = *m_settingsParts.settings,
                                     .access = *m_state.access});
    animationChoice = std::make_unique<CompanionAnimationChoiceBridge>(*m_companionParts.animationParts,
                                                                       *m_companionParts.animationResolution,
                                                                       *m_companionParts.companionScene);
    stageRenderClock = std::make_unique<DesktopStageRenderClock>(env.clock, *desktopStage, *desktopStageState,
                                                                 overlayRoot.get());
    communityChatCompanion = std::make_unique<CommunityChatCompanionBridge>(
        CommunityChatCompanionParts{.scene = *m_companionParts.companionScene,
                                    .placement = *placement,
                                    .desktopChat = *m_chatParts.desktopChat,
                                    .stage = *desktopStage,
                                    .speech = *m_speechParts.companionSpeech,
                                    .speechPlayback = m_speechParts.speechPlayback.get(),
                                    .recognizer = m_speechParts.speechRecognizer.get(),
                                    .responses = *desktopResponses,
                                    .animations = *m_companionParts.animationResolution});
    desktopPickupHold = std::make_unique<DesktopPickupHold>(*desktopStage, *m_companionParts.companionScene,
                                                            *m_companionParts.companionPlayback,
                                                            *m_companionParts.animationResolution);
    desktopThrowFlight = std::make_unique<DesktopThrowFlight>(
        *desktopStage, *m_companionParts.companionScene, *m_companionParts.companionPlayback, env.random,
        env.platform.screens.get(), m_companionParts.animationParts->viewTransaction());
    companionRest = std::make_unique<CompanionRestController>(
        *desktopStage, *m_companionParts.companionScene, *m_companionParts.companionPlayback,
        *m_companionParts.animationResolution, *desktopResponses, *m_settingsParts.status, env.random);
    desktopTravelChooser = std::make_unique<DesktopTravelChooser>(
        *desktopStage, *m_companionParts.companionScene, *desktopTravel, env.random);
    companionOrchestration = std::make_unique<CompanionOrchestrationBridge>(
        CompanionOrchestrationBridge::Parts{.flight = *desktopThrowFlight,
                                            .pickup = *desktopPickupHold,
                                            .rest = *companionRest,
                                            .travel = *desktopTravelChooser});
    reminderRestInterruption = std::make_unique<ReminderRestInterruptionBridge>(*placement);
    presenceMoments = std::make_unique<CompanionPresenceMoments>(
        *desktopStage, *m_companionParts.companionScene, *m_companionParts.animationResolution,
        *m_companionParts.animationParts, *desktopResponses, env.random);
    speechSurroundings = std::make_unique<CompanionSpeechSurroundingsBridge>(*placement, *desktopResponses);
    speechControl = std::make_unique<CompanionSpeechControlBridge>(*m_speechParts.speechController,
                                                                   *m_chatParts.desktopChat);
    desktopLiveTimeline = std::make_unique<DesktopLiveTimeline>(
        *desktopStage, *m_companionParts.companionScene, *m_companionParts.companionPlayback);
    notchPlacement = std::make_unique<NotchPlacementBridge>(*placement, *m_speechParts.speechController,
                                                            *m_settingsParts.settings);
    voiceOutputGate = std::make_unique<CompanionVoiceOutputGateBridge>(*m_state.access, *desktopStage);
    settingsGate = std::make_unique<SettingsAccessGateBridge>(*m_state.access, *desktopStage);
    desktopStage->neighbours().naming = desktopChatNeighbour.get();
    desktopStage->neighbours().chat = desktopChatNeighbour.get();
    desktopStage->neighbours().access = m_state.access.get();
    desktopStage->neighbours().nook = desktopNookNeighbour.get();
    desktopStage->renderPlayback()->follow(*m_companionParts.companionScene);
    if (ScreenInactivityMonitor* inactivity = env.platform.screenInactivity.get()) {
        overlayRoot->setScreensaverSystemActive(inactivity->isInactive());
        QObject::connect(inactivity, &ScreenInactivityMonitor::inactiveChanged, overlayRoot.get(),
                         &OverlayRootState::setScreensaverSystemActive);
    }
    overlayRoot->setSuppressionTracker(suppressionTracker.get());
    QObject::connect(placement.get(), &PlacementModel::placementTransitionChanged, notchDashboard.get(),
                     [this] { notchDashboard->setPortalTransition(placement->placementTransition()); });
    QObject::connect(m_state.access.get(), &AccessModel::companionFeaturesUnlockedChanged,
                     overlayStageFeed.get(), &OverlayStageFeed::refresh);
    notchDashboard->setSuppressionTracker(suppressionTracker.get());
    m_companionParts.animationParts->neighbours().figure = companionFigure.get();
    m_companionParts.animationParts->neighbours().commentary = companionCommentary.get();
    m_companionParts.companionSelection->setSwitchHooks(companionSwitch.get());
    desktopStage->neighbours().animationChoice = animationChoice.get();
    desktopStage->setRenderClock(&stageRenderClock->renderClock());
    desktopStageState->setEmotion(m_companionParts.companionScene->state().emotion);
    QObject::connect(
        m_companionParts.companionScene.get(), &CompanionSceneModel::stateChanged, desktopStageState.get(),
        [this] { desktopStageState->setEmotion(m_companionParts.companionScene->state().emotion); });
    m_socialParts.communityChatController->setPorts(
        {.page = m_accountParts.communityChatMenu.get(), .companion = communityChatCompanion.get()});
    desktopStage->neighbours().orchestration = companionOrchestration.get();
    m_companionParts.animationParts->neighbours().rest = companionRest.get();
    m_companionParts.animationParts->neighbours().drag = desktopPickupHold.get();
    companionRest->setNotchActivities(m_companionParts.animationParts->notch());
    companionOrchestration->setSpeech(m_speechParts.speechController.get());
    companionOrchestration->setPlacement(placement.get());
    m_companionParts.animationParts->neighbours().moments = presenceMoments.get();
    presenceMoments->setRestInterruption(reminderRestInterruption.get());
    m_speechParts.speechController->neighbours().surroundings = speechSurroundings.get();
    desktopStage->neighbours().speech = speechControl.get();
    stageRenderClock->setLiveActivity(desktopLiveTimeline.get());
    placement->setNeighbours({.screens = env.platform.screens.get(),
                              .random = &env.random,
                              .resolution = m_companionParts.animationResolution.get(),
                              .animation = m_companionParts.animationParts.get(),
                              .landing = desktopLanding.get(),
                              .responses = desktopResponses.get(),
                              .talkativeness = talkativeness.get(),
                              .chat = m_chatParts.desktopChat.get(),
                              .nook = m_state.nook.get(),
                              .notchSurface = notchPlacement.get()});
    notchDashboard->setFacts(notchPlacement.get());
    companionSwitch->neighbours().notchGreeting = notchPlacement.get();
    m_speechParts.voiceOutput->setGate(voiceOutputGate.get());
    m_settingsParts.settingsController->setPorts(
        {.gate = settingsGate.get(), .menu = m_menuParts.settingsMenu.get()});
    m_settingsParts.inventoryFeeding->setPorts(
        {.gate = settingsGate.get(), .companion = m_speechParts.bugReportFacts.get()});
    companionOrchestration->setSpeechCapture(m_speechParts.speechCapture.get());
}

DesktopParts::~DesktopParts() = default;

} // namespace plumora
