#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Desktop/Autonomy/AmbientCommentaryFactsBridge.h"
#include "PlumoraApp/Desktop/Autonomy/BrowserAwarenessPresentationBridge.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionSwapStageBridge.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopActivityRoutinesWiring.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyLocomotionBridges.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorCapture.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopStageAutonomyBridges.h"
#include "PlumoraApp/Desktop/Autonomy/LocomotionRequestsBridge.h"
#include "PlumoraApp/Desktop/Autonomy/NotchPresenceBridges.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopConversationLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopDevTestJump.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopHobbyVenues.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Placement/OverlayStageFeed.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Progression/ProgressionDisplayModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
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

namespace plumora {

DesktopAutonomyParts::DesktopAutonomyParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    driveStore = std::make_unique<CompanionDriveStore>(env.clock, env.defaults,
                                                       resolveV1StateUserKey(m_needs.access.userProfile()));
    if (env.platform.applications && env.platform.windowList && env.platform.accessibilityTree)
        contextCapture = std::make_unique<DesktopContextMonitorCapture>(
            *env.platform.applications, *env.platform.windowList, *env.platform.accessibilityTree, env.clock);
    desktopContext = std::make_unique<DesktopContextMonitor>(
        DesktopContextMonitor::Parts{.clock = env.clock,
                                     .random = env.random,
                                     .stage = m_needs.desktopStage,
                                     .scene = m_needs.companionScene,
                                     .placement = m_needs.placement,
                                     .chat = m_needs.desktopChat,
                                     .status = m_needs.status,
                                     .talkativeness = m_needs.talkativeness,
                                     .applications = env.platform.applications.get(),
                                     .browserObserver = env.platform.browserObserver.get()});
    autonomy = std::make_unique<DesktopAutonomyController>(DesktopAutonomyController::Parts{
        .clock = env.clock,
        .random = env.random,
        .stage = m_needs.desktopStage,
        .scene = m_needs.companionScene,
        .chat = m_needs.desktopChat,
        .speech = m_needs.companionSpeech,
        .menu = m_needs.menu,
        .talkativeness = m_needs.talkativeness,
        .responses = m_needs.desktopResponses,
        .travel = m_needs.desktopTravelChooser,
        .landings = m_needs.desktopLocomotion,
        .listening = m_needs.conversationFlags,
        .swap = m_needs.companionSwap,
        .animation = CompanionAnimationServices{m_needs.companionScene, m_needs.companionPlayback,
                                                m_needs.animationResolution, env.clock, env.random,
                                                m_needs.animationParts.neighbours()},
        .activityQueries = *m_needs.animationParts.activities(),
        .speechPlayback = m_needs.speechPlayback,
        .animations = &m_needs.animationResolution,
        .mixedBeats = m_needs.animationParts.mixedBeats(),
        .inputIdle = env.platform.inputIdle.get(),
        .screens = env.platform.screens.get(),
        .diagnostics = env.diagnostics});
    autonomyLocomotion =
        std::make_unique<DesktopAutonomyLocomotionBridge>(m_needs.desktopLocomotion, env.clock);
    locomotionAutonomyFacts = std::make_unique<DesktopLocomotionAutonomyFactsBridge>(
        *autonomy, m_needs.menu, m_needs.desktopChat, m_needs.companionSpeech);
    locomotionDrive = std::make_unique<DesktopLocomotionDriveBridge>(*driveStore);
    ambientCommentaryFacts = std::make_unique<AmbientCommentaryFactsBridge>(
        AmbientCommentaryFactsBridge::Parts{.settings = m_needs.settings,
                                            .speech = m_needs.speechController,
                                            .scene = m_needs.companionScene,
                                            .placement = m_needs.placement,
                                            .chat = m_needs.desktopChat,
                                            .recognizer = m_needs.speechRecognizer,
                                            .player = m_needs.speechPlayback});
    ambientCommentary =
        std::make_unique<CompanionAmbientCommentaryGates>(env.clock, env.random, m_needs.talkativeness);
    browserAwarenessPresentation = std::make_unique<BrowserAwarenessPresentationBridge>(
        *desktopContext, m_needs.companionScene, m_needs.desktopStage);
    companionSwapStage = std::make_unique<CompanionSwapStageBridge>(m_needs.desktopLocomotion, *autonomy,
                                                                    m_needs.desktopStage);
    locomotionRequests = std::make_unique<LocomotionRequestsBridge>(
        LocomotionRequestsBridge::Parts{*autonomy, m_needs.menu, m_needs.brainLocomotion,
                                        m_needs.conversationLocomotion, m_needs.desktopSnapPerch, env.clock});
    autonomyPerching = std::make_unique<DesktopAutonomyPerchingBridge>(m_needs.desktopSnapPerch);
    companionSwapResets = std::make_unique<CompanionSwapResetsBridge>(
        m_needs.desktopSnapPerch, *autonomy, m_needs.desktopGags, m_needs.desktopStage);
    companionSwapPresenceFacts = std::make_unique<CompanionSwapPresenceFactsBridge>(m_needs.companionSwap);
    stageAutonomy = std::make_unique<DesktopStageAutonomyBridge>(
        m_needs.desktopStage, *autonomy, m_needs.desktopLocomotion, *ambientCommentary);
    snapPerchAutonomy =
        std::make_unique<SnapPerchAutonomyBridge>(*autonomy, *driveStore, m_needs.desktopSnapPerch);
    notchPresence = std::make_unique<NotchPresenceBridge>(NotchPresenceBridge::Parts{
        *autonomy, *ambientCommentary, m_needs.companionSpeech, m_needs.desktopChat, desktopContext.get(),
        &m_needs.companionRest, &m_needs.placement});
    companionNotchPresence = std::make_unique<CompanionNotchPresenceBridge>(*autonomy);
    queuedRestReminders = std::make_unique<QueuedRestRemindersBridge>(m_needs.companionRest);
    // The new user's needs load in the same turn as the profile switch.
    QObject::connect(&m_needs.access, &AccessModel::userProfileChanged, driveStore.get(), [this] {
        driveStore->setStateUserKey(resolveV1StateUserKey(m_needs.access.userProfile()));
    });
    autonomy->neighbours().drive = driveStore.get();
    autonomy->neighbours().locomotion = autonomyLocomotion.get();
    desktopContext->setPorts({.capture = contextCapture.get(),
                              .drive = driveStore.get(),
                              .stageMetrics = &m_needs.desktopLocomotion});
    autonomy->neighbours().context = desktopContext.get();
    m_needs.animationParts.neighbours().autonomy = &autonomy->context();
    m_needs.desktopLocomotion.setAutonomyFacts(locomotionAutonomyFacts.get());
    m_needs.desktopLocomotion.setDrive(locomotionDrive.get());
    ambientCommentary->setFacts(ambientCommentaryFacts.get());
    m_needs.desktopStage.neighbours().conditions = browserAwarenessPresentation.get();
    m_needs.suppressionTracker.setPromotion(desktopContext.get());
    // The tracker outlives the monitor.
    QObject::connect(desktopContext.get(), &QObject::destroyed, &m_needs.suppressionTracker,
                     [tracker = &m_needs.suppressionTracker] { tracker->setPromotion(nullptr); });
    QObject::connect(desktopContext.get(), &DesktopContextMonitor::browserAwarenessOutcomeChanged,
                     &m_needs.overlayStageFeed, &OverlayStageFeed::refresh);
    m_needs.presenceMoments.setContextMemory(desktopContext.get());
    m_needs.companionRest.setContextMemory(desktopContext.get());
    m_needs.desktopTravelChooser.setContextMemory(desktopContext.get());
    m_needs.companionSwap.neighbours().stage = companionSwapStage.get();
    m_needs.companionRemoval.neighbours().stage = companionSwapStage.get();
    m_needs.devTestJump.setAutonomy(locomotionRequests.get());
    m_needs.brainLocomotion.setAutonomy(locomotionRequests.get());
    m_needs.brainLocomotion.setPerching(locomotionRequests.get());
    m_needs.brainLocomotion.setActivityPerformer(locomotionRequests.get());
    m_needs.conversationLocomotion.setAutonomy(locomotionRequests.get());
    m_needs.conversationLocomotion.setActivityPerformer(locomotionRequests.get());
    m_needs.hobbyVenues.setAutonomy(locomotionRequests.get());
    m_needs.hobbyVenues.setPerching(locomotionRequests.get());
    autonomy->neighbours().requests = locomotionRequests.get();
    autonomy->neighbours().perching = autonomyPerching.get();
    autonomy->neighbours().perch = &m_needs.desktopSnapPerch;
    m_needs.companionSwap.neighbours().resets = companionSwapResets.get();
    m_needs.desktopLocomotion.setStagePresenceFacts(companionSwapPresenceFacts.get());
    locomotionAutonomyFacts->setBrainLocomotion(&m_needs.brainLocomotion);
    wireDesktopActivityRoutines({*autonomy, m_needs.desktopLocomotion, m_needs.desktopArcTraversal,
                                 m_needs.companionPlayback, m_needs.animationResolution,
                                 m_needs.animationParts, m_needs.presenceMoments, m_needs.companionRest,
                                 *ambientCommentary, m_needs.status});
    wireNotchPresence(NotchPresenceWiring{.autonomy = *autonomy,
                                          .bridge = *notchPresence,
                                          .companionPresence = *companionNotchPresence,
                                          .placement = m_needs.placement,
                                          .rest = m_needs.companionRest,
                                          .community = m_needs.communityChatController,
                                          .swap = m_needs.companionSwap,
                                          .removal = m_needs.companionRemoval,
                                          .reminders = *queuedRestReminders,
                                          .parts = {.placement = &m_needs.placement,
                                                    .notch = m_needs.animationParts.notch(),
                                                    .rest = &m_needs.companionRest,
                                                    .playback = &m_needs.companionPlayback,
                                                    .resolution = &m_needs.animationResolution,
                                                    .speaker = &m_needs.speechController,
                                                    .speechCapture = &m_needs.speechCapture,
                                                    .locomotion = &m_needs.desktopLocomotion,
                                                    .status = &m_needs.status,
                                                    .settings = &m_needs.settings,
                                                    .floats = &m_needs.progressionDisplay}});
}

DesktopAutonomyParts::~DesktopAutonomyParts() = default;

} // namespace plumora
