#include "PlumoraApp/AppModel/DesktopLifeParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AmbientCommentaryFactsBridge.h"
#include "PlumoraApp/AppModel/AppSettingsBridges.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/AppModel/BrowserAwarenessPresentationBridge.h"
#include "PlumoraApp/AppModel/ChatParts.h"
#include "PlumoraApp/AppModel/ChatTurnParts.h"
#include "PlumoraApp/AppModel/CompanionConversationFlagsBridge.h"
#include "PlumoraApp/AppModel/CompanionFigureBridge.h"
#include "PlumoraApp/AppModel/CompanionParts.h"
#include "PlumoraApp/AppModel/CompanionSwitchBridge.h"
#include "PlumoraApp/AppModel/DesktopActivityRoutinesBridge.h"
#include "PlumoraApp/AppModel/DesktopActivityRoutinesWiring.h"
#include "PlumoraApp/AppModel/DesktopAutonomyBridges.h"
#include "PlumoraApp/AppModel/DesktopAutonomyLocomotionBridges.h"
#include "PlumoraApp/AppModel/DesktopChatTurnBridges.h"
#include "PlumoraApp/AppModel/DesktopLocomotionWiring.h"
#include "PlumoraApp/AppModel/DesktopParts.h"
#include "PlumoraApp/AppModel/DesktopStageAutonomyBridges.h"
#include "PlumoraApp/AppModel/LocomotionRequestsBridge.h"
#include "PlumoraApp/AppModel/MenuParts.h"
#include "PlumoraApp/AppModel/RenderClockWakeLink.h"
#include "PlumoraApp/AppModel/SettingsParts.h"
#include "PlumoraApp/AppModel/SnapPerchWiring.h"
#include "PlumoraApp/AppModel/SpeechCaptureBridges.h"
#include "PlumoraApp/AppModel/SpeechParts.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorCapture.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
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
#include "PlumoraApp/Desktop/Placement/OverlayStageFeed.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace plumora {

DesktopLifeParts::DesktopLifeParts(const AppModelEnvironment& env, AppStateParts& state,
                                   SettingsParts& settingsParts, MenuParts& menuParts,
                                   CompanionParts& companionParts, ChatParts& chatParts,
                                   SpeechParts& speechParts, DesktopParts& desktopParts,
                                   ChatTurnParts& chatTurnParts)
    : m_state(state), m_settingsParts(settingsParts), m_menuParts(menuParts),
      m_companionParts(companionParts), m_chatParts(chatParts), m_speechParts(speechParts),
      m_desktopParts(desktopParts), m_chatTurnParts(chatTurnParts)
{

    driveStore = std::make_unique<CompanionDriveStore>(env.clock, env.defaults,
                                                       resolveV1StateUserKey(m_state.access->userProfile()));
    desktopLocomotion = std::make_unique<DesktopLocomotionController>(
        DesktopLocomotionController::Parts{.stage = *m_desktopParts.desktopStage,
                                           .scene = *m_companionParts.companionScene,
                                           .playback = *m_companionParts.companionPlayback,
                                           .resolution = *m_companionParts.animationResolution,
                                           .placement = *m_desktopParts.placement,
                                           .planner = *m_desktopParts.desktopTravel,
                                           .random = env.random,
                                           .status = *m_settingsParts.status});
    if (env.platform.applications && env.platform.windowList && env.platform.accessibilityTree)
        contextCapture = std::make_unique<DesktopContextMonitorCapture>(
            *env.platform.applications, *env.platform.windowList, *env.platform.accessibilityTree, env.clock);
    desktopContext = std::make_unique<DesktopContextMonitor>(
        DesktopContextMonitor::Parts{.clock = env.clock,
                                     .random = env.random,
                                     .stage = *m_desktopParts.desktopStage,
                                     .scene = *m_companionParts.companionScene,
                                     .placement = *m_desktopParts.placement,
                                     .chat = *m_chatParts.desktopChat,
                                     .status = *m_settingsParts.status,
                                     .talkativeness = *m_desktopParts.talkativeness,
                                     .applications = env.platform.applications.get(),
                                     .browserObserver = env.platform.browserObserver.get()});
    autonomy = std::make_unique<DesktopAutonomyController>(
        DesktopAutonomyController::Parts{.clock = env.clock,
                                         .random = env.random,
                                         .stage = *m_desktopParts.desktopStage,
                                         .scene = *m_companionParts.companionScene,
                                         .chat = *m_chatParts.desktopChat,
                                         .speech = *m_speechParts.companionSpeech,
                                         .menu = *m_menuParts.menu,
                                         .talkativeness = *m_desktopParts.talkativeness,
                                         .responses = *m_desktopParts.desktopResponses,
                                         .travel = *m_desktopParts.desktopTravelChooser,
                                         .speechPlayback = m_speechParts.speechPlayback.get(),
                                         .animations = m_companionParts.animationResolution.get(),
                                         .mixedBeats = m_companionParts.animationParts->mixedBeats(),
                                         .inputIdle = env.platform.inputIdle.get(),
                                         .screens = env.platform.screens.get(),
                                         .diagnostics = env.diagnostics});
    autonomyHolds = std::make_unique<DesktopAutonomyHoldsBridge>(*m_chatParts.conversationFlags);
    autonomyPoses = std::make_unique<DesktopAutonomyPosesBridge>(
        *m_companionParts.animationParts,
        CompanionAnimationServices{*m_companionParts.companionScene, *m_companionParts.companionPlayback,
                                   *m_companionParts.animationResolution, env.clock, env.random,
                                   m_companionParts.animationParts->neighbours()});
    autonomyAnswers = std::make_unique<DesktopAutonomyAnswersBridge>(*autonomy, *driveStore);
    desktopBootstrap = std::make_unique<DesktopBootstrapBridge>(*autonomy, *driveStore);
    autonomyLocomotion = std::make_unique<DesktopAutonomyLocomotionBridge>(*desktopLocomotion, env.clock);
    locomotionAutonomyFacts = std::make_unique<DesktopLocomotionAutonomyFactsBridge>(
        *autonomy, *m_menuParts.menu, *m_chatParts.desktopChat, *m_speechParts.companionSpeech);
    locomotionDrive = std::make_unique<DesktopLocomotionDriveBridge>(*driveStore);
    ambientCommentaryFacts = std::make_unique<AmbientCommentaryFactsBridge>(
        AmbientCommentaryFactsBridge::Parts{.settings = *m_settingsParts.settings,
                                            .speech = *m_speechParts.speechController,
                                            .scene = *m_companionParts.companionScene,
                                            .placement = *m_desktopParts.placement,
                                            .chat = *m_chatParts.desktopChat,
                                            .recognizer = m_speechParts.speechRecognizer.get(),
                                            .player = m_speechParts.speechPlayback.get()});
    ambientCommentary = std::make_unique<CompanionAmbientCommentaryGates>(env.clock, env.random,
                                                                          *m_desktopParts.talkativeness);
    browserAwarenessPresentation = std::make_unique<BrowserAwarenessPresentationBridge>(
        *desktopContext, *m_companionParts.companionScene, *m_desktopParts.desktopStage);
    windowSnapTargetCatalog = makeWindowSnapTargetCatalog(env.platform, env.clock);
    desktopSpatialCatalog = std::make_unique<DesktopSpatialCatalog>(*m_desktopParts.desktopStage, env.clock,
                                                                    windowSnapTargetCatalog.get());
    desktopSnapPreview =
        std::make_unique<DesktopSnapPreview>(*m_desktopParts.desktopStage, *m_companionParts.companionScene);
    desktopArcTraversal = std::make_unique<DesktopArcTraversal>(
        *m_desktopParts.desktopStage, *m_companionParts.companionScene, *m_companionParts.companionPlayback);
    desktopSnapPerch = std::make_unique<DesktopSnapPerchController>(
        *m_desktopParts.desktopStage, *m_companionParts.companionScene, *m_companionParts.companionPlayback,
        *m_companionParts.animationResolution, *desktopSpatialCatalog, *desktopArcTraversal, env.random,
        m_settingsParts.status.get());
    snapPerchSummons = std::make_unique<SnapPerchSummons>(*desktopSnapPerch);
    desktopGags = std::make_unique<DesktopGagBracket>(
        *m_desktopParts.desktopStage, *m_companionParts.companionScene,
        m_companionParts.animationParts->conversation(), m_state.spineEventAudio.get());
    devTestJump = std::make_unique<DesktopDevTestJump>(DesktopDevTestJump::Parts{
        *desktopLocomotion, *m_desktopParts.desktopStage, *m_companionParts.companionScene,
        *m_desktopParts.desktopTravel, *m_settingsParts.status, env.clock});
    brainLocomotion = std::make_unique<DesktopBrainLocomotion>(DesktopBrainLocomotion::Parts{
        *desktopLocomotion, *m_desktopParts.desktopTravelChooser, *m_desktopParts.desktopTravel,
        *m_companionParts.animationParts->activities(), env.clock});
    conversationLocomotion =
        std::make_unique<DesktopConversationLocomotion>(DesktopConversationLocomotion::Parts{
            *desktopLocomotion, *m_desktopParts.desktopStage, *m_companionParts.companionScene,
            *m_companionParts.animationResolution, *m_companionParts.animationParts->activities(),
            *m_desktopParts.desktopTravelChooser, env.random, env.clock});
    hobbyVenues = std::make_unique<DesktopHobbyVenues>(DesktopHobbyVenues::Parts{
        *desktopLocomotion, *m_desktopParts.desktopStage, *m_companionParts.companionScene,
        *m_desktopParts.desktopTravel, *m_settingsParts.status, env.random, env.clock});
    locomotionRequests = std::make_unique<LocomotionRequestsBridge>(
        LocomotionRequestsBridge::Parts{*autonomy, *m_menuParts.menu, *brainLocomotion,
                                        *conversationLocomotion, *desktopSnapPerch, env.clock});
    menuSettings = std::make_unique<MenuSettingsBridge>(
        *m_settingsParts.settingsController, *m_desktopParts.desktopStage, *m_companionParts.companionScene,
        *m_desktopParts.companionFigure, env.clock);
    autonomyPerching = std::make_unique<DesktopAutonomyPerchingBridge>(*desktopSnapPerch);
    snapPerchMotion = std::make_unique<SnapPerchMotionBridge>(*desktopLocomotion);
    speechCaptureDesktop = std::make_unique<SpeechCaptureDesktopBridge>(*m_desktopParts.desktopStage,
                                                                        *m_chatTurnParts.desktopInteraction);
    stageAutonomy = std::make_unique<DesktopStageAutonomyBridge>(*m_desktopParts.desktopStage, *autonomy,
                                                                 *desktopLocomotion, *ambientCommentary);
    snapPerchAutonomy = std::make_unique<SnapPerchAutonomyBridge>(*autonomy, *driveStore, *desktopSnapPerch);
    renderClockWake = std::make_unique<RenderClockWakeLink>(*m_companionParts.companionPlayback,
                                                            *m_desktopParts.stageRenderClock);
    activityStage = std::make_unique<DesktopActivityStageBridge>(DesktopActivityStageBridge::Parts{
        CompanionAnimationServices{*m_companionParts.companionScene, *m_companionParts.companionPlayback,
                                   *m_companionParts.animationResolution, env.clock, env.random,
                                   m_companionParts.animationParts->neighbours()},
        *m_companionParts.animationParts->activities(), *m_companionParts.animationParts->conversation(),
        *desktopLocomotion, *hobbyVenues, *m_desktopParts.desktopTravel, *m_chatTurnParts.desktopInteraction,
        *m_settingsParts.status});
    activityRoutines = std::make_unique<DesktopActivityRoutinesBridge>(*autonomy);
    if (env.platform.screenCapture && env.platform.permissions && env.platform.screens &&
        env.platform.pointer) {
        screenCaptureContent =
            std::make_unique<PlumoraScreenCaptureShareableContentCache>(*env.platform.screenCapture);
        screenContextPlatform = std::make_unique<PlumoraScreenContextCapture>(
            *screenCaptureContent, *env.platform.permissions,
            PlumoraScreenContextCapture::Identity{QCoreApplication::applicationPid(),
                                                  QGuiApplication::desktopFileName()},
            [context = desktopContext.get()] { return context->browserAwarenessOutcome(); });
        screenContext = std::make_unique<ScreenContextCapture>(*screenContextPlatform, *env.platform.screens,
                                                               *env.platform.pointer);
    }
    m_chatTurnParts.chatTurnContext->setScreenContext(screenContext.get());
    m_chatTurnParts.systemPrompt->setDesktopContext(desktopContext.get());
    m_chatTurnParts.desktopInteraction->setPorts({.host = m_chatTurnParts.chatTurnHost.get(),
                                                  .autonomy = autonomyAnswers.get(),
                                                  .engagement = m_chatTurnParts.chatTurnEngagement.get(),
                                                  .context = m_chatTurnParts.chatTurnContext.get()});
    wireDesktopLocomotion(*desktopLocomotion,
                          DesktopLocomotionWiring{.stage = *m_desktopParts.desktopStage,
                                                  .scene = *m_companionParts.companionScene,
                                                  .animation = *m_companionParts.animationParts,
                                                  .figure = *m_desktopParts.companionFigure,
                                                  .companionSwitch = *m_desktopParts.companionSwitch,
                                                  .renderClock = *m_desktopParts.stageRenderClock,
                                                  .travelChooser = *m_desktopParts.desktopTravelChooser,
                                                  .responses = *m_desktopParts.desktopResponses,
                                                  .presenceMoments = m_desktopParts.presenceMoments.get(),
                                                  .talkativeness = m_desktopParts.talkativeness.get(),
                                                  .screens = env.platform.screens.get(),
                                                  .diagnostics = env.diagnostics});
    // The new user's needs load in the same turn as the profile switch.
    QObject::connect(m_state.access.get(), &AccessModel::userProfileChanged, driveStore.get(), [this] {
        driveStore->setStateUserKey(resolveV1StateUserKey(m_state.access->userProfile()));
    });
    autonomy->neighbours().drive = driveStore.get();
    autonomy->neighbours().holds = autonomyHolds.get();
    autonomy->neighbours().poses = autonomyPoses.get();
    m_companionParts.animationParts->neighbours().autonomy = autonomyAnswers.get();
    autonomy->neighbours().locomotion = autonomyLocomotion.get();
    desktopContext->setPorts({.capture = contextCapture.get(),
                              .drive = driveStore.get(),
                              .stageMetrics = desktopLocomotion.get()});
    autonomy->neighbours().context = desktopContext.get();
    desktopLocomotion->setAutonomyFacts(locomotionAutonomyFacts.get());
    desktopLocomotion->setDrive(locomotionDrive.get());
    ambientCommentary->setFacts(ambientCommentaryFacts.get());
    m_desktopParts.desktopStage->neighbours().conditions = browserAwarenessPresentation.get();
    m_desktopParts.suppressionTracker->setPromotion(desktopContext.get());
    // The tracker outlives the monitor.
    QObject::connect(desktopContext.get(), &QObject::destroyed, m_desktopParts.suppressionTracker.get(),
                     [tracker = m_desktopParts.suppressionTracker.get()] { tracker->setPromotion(nullptr); });
    QObject::connect(desktopContext.get(), &DesktopContextMonitor::browserAwarenessOutcomeChanged,
                     m_desktopParts.overlayStageFeed.get(), &OverlayStageFeed::refresh);
    m_desktopParts.presenceMoments->setContextMemory(desktopContext.get());
    m_desktopParts.companionRest->setContextMemory(desktopContext.get());
    m_desktopParts.desktopTravelChooser->setContextMemory(desktopContext.get());
    wireSnapPerch({.perch = *desktopSnapPerch,
                   .landing = *m_desktopParts.desktopLanding,
                   .responses = *m_desktopParts.desktopResponses,
                   .accessibility = env.platform.accessibilityTree.get()});
    m_desktopParts.placement->setNeighbours([&] {
        auto n = m_desktopParts.placement->neighbours();
        n.perching = snapPerchSummons.get();
        n.gags = desktopGags.get();
        return n;
    }());
    devTestJump->setAutonomy(locomotionRequests.get());
    brainLocomotion->setAutonomy(locomotionRequests.get());
    brainLocomotion->setPerching(locomotionRequests.get());
    brainLocomotion->setActivityPerformer(locomotionRequests.get());
    brainLocomotion->setDiagnostics(env.diagnostics);
    conversationLocomotion->setAutonomy(locomotionRequests.get());
    conversationLocomotion->setActivityPerformer(locomotionRequests.get());
    conversationLocomotion->setInputIdle(env.platform.inputIdle.get());
    hobbyVenues->setAutonomy(locomotionRequests.get());
    hobbyVenues->setPerching(locomotionRequests.get());
    hobbyVenues->setDiagnostics(env.diagnostics);
    autonomy->neighbours().requests = locomotionRequests.get();
    {
        MenuRoutingPorts menuPorts = m_menuParts.menu->ports();
        menuPorts.launchAtLogin = menuSettings.get();
        menuPorts.desktop = menuSettings.get();
        m_menuParts.menu->setPorts(menuPorts);
        MenuSurfaceLifecyclePorts lifecyclePorts = m_menuParts.menu->lifecycle()->ports();
        lifecyclePorts.launchAtLogin = menuSettings.get();
        m_menuParts.menu->lifecycle()->setPorts(lifecyclePorts);
    }
    autonomy->neighbours().perching = autonomyPerching.get();
    wireSnapPerchLocomotion(*desktopLocomotion, *snapPerchMotion, *desktopSpatialCatalog,
                            *desktopArcTraversal, *desktopSnapPerch);
    m_speechParts.speechCapture->setPorts({.desktop = speechCaptureDesktop.get()});
    locomotionAutonomyFacts->setBrainLocomotion(brainLocomotion.get());
    autonomy->setActivityStage(activityStage.get());
    autonomy->neighbours().routines = activityRoutines.get();
    wireDesktopActivityRoutines({*autonomy, *desktopLocomotion, *desktopArcTraversal,
                                 *m_companionParts.companionPlayback, *m_companionParts.animationResolution,
                                 *m_companionParts.animationParts, *m_desktopParts.presenceMoments,
                                 *m_desktopParts.companionRest, *ambientCommentary, *m_settingsParts.status});
}

DesktopLifeParts::~DesktopLifeParts() = default;

} // namespace plumora
