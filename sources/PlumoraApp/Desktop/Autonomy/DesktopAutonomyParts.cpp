#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Desktop/Autonomy/AmbientCommentaryConditions.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionAmbientCommentaryGates.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextExcursionPlanner.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitorCapture.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopConversationLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopHobbyVenues.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Placement/OverlayStageFeed.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRequests.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Developer/DevelopmentSwitch.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Progression/ProgressionDisplayModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/SocialParts.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

DesktopAutonomyParts::Needs DesktopAutonomyParts::Needs::from(
    const AppCommonParts& common, SocialParts& socialParts, CompanionParts& companionParts,
    SpeechParts& speechParts, MenuParts& menuParts, DesktopStageParts& desktopStageParts,
    DesktopResponsesParts& desktopResponsesParts, DesktopPlacementParts& desktopPlacementParts,
    DesktopLocomotionParts& desktopLocomotionParts, CompanionLifecycleParts& companionLifecycleParts,
    DesktopAmbientCheckIn& proactivity, DesktopAmbientReminders& breakReminders,
    const DesktopGagHold& gagHold, DesktopAmbientGags& ambientGags, DesktopSpecialEventGag& specialEventGag)
{
    return Needs{.env = common.env,
                 .access = common.access,
                 .progressionDisplay = common.progressionDisplay,
                 .settings = common.settings,
                 .status = common.status,
                 .communityChatController = *socialParts.communityChatController,
                 .animationParts = *companionParts.animationParts,
                 .animationResolution = *companionParts.animationResolution,
                 .companionPlayback = *companionParts.companionPlayback,
                 .companionScene = common.companionScene,
                 .desktopChat = *companionParts.desktopChat,
                 .companionSpeech = *speechParts.companionSpeech,
                 .speechCapture = *speechParts.speechCapture,
                 .speechController = *speechParts.speechController,
                 .speechAutonomy = *speechParts.speechAutonomy,
                 .speechPlayback = speechParts.speechPlayback.get(),
                 .speechRecognizer = speechParts.speechRecognizer.get(),
                 .menu = *menuParts.menu,
                 .desktopStage = *desktopStageParts.desktopStage,
                 .autonomyRelay = *desktopStageParts.autonomy,
                 .autonomyRequests = *desktopStageParts.autonomyRequests,
                 .presentationConditions = *desktopStageParts.presentationConditions,
                 .contextMemory = *desktopStageParts.contextMemory,
                 .renderClock = desktopStageParts.stageRenderClock->renderClock(),
                 .figureSettling = *desktopStageParts.figureSettling,
                 .suppressionTracker = *desktopStageParts.suppressionTracker,
                 .companionRest = *desktopResponsesParts.companionRest,
                 .desktopResponses = *desktopResponsesParts.desktopResponses,
                 .desktopTravelChooser = *desktopResponsesParts.desktopTravelChooser,
                 .presenceMoments = *desktopResponsesParts.presenceMoments,
                 .talkativeness = *desktopResponsesParts.talkativeness,
                 .overlayStageFeed = *desktopPlacementParts.overlayStageFeed,
                 .placement = *desktopPlacementParts.placement,
                 .placementNotchPresence = *desktopPlacementParts.notchPresence,
                 .companionActivation = *companionLifecycleParts.companionActivation,
                 .companionSwap = *companionLifecycleParts.companionSwap,
                 .swapWalks = *companionLifecycleParts.swapWalks,
                 .swapNotchPresence = *companionLifecycleParts.notchPresence,
                 .swapResets = *companionLifecycleParts.swapResets,
                 .brainLocomotion = *desktopLocomotionParts.brainLocomotion,
                 .conversationLocomotion = *desktopLocomotionParts.conversationLocomotion,
                 .desktopArcTraversal = *desktopLocomotionParts.desktopArcTraversal,
                 .desktopGags = *desktopLocomotionParts.desktopGags,
                 .desktopLocomotion = *desktopLocomotionParts.desktopLocomotion,
                 .desktopSnapPerch = *desktopLocomotionParts.desktopSnapPerch,
                 .hobbyVenues = *desktopLocomotionParts.hobbyVenues,
                 .locomotionFacts = *desktopLocomotionParts.autonomyFacts,
                 .stagePresenceFacts = *desktopLocomotionParts.stagePresenceFacts,
                 .perchAutonomy = *desktopLocomotionParts.perchAutonomy,
                 .requestAutonomy = *desktopLocomotionParts.requestAutonomy,
                 .activityPerformer = *desktopLocomotionParts.activityPerformer,
                 .desktopTravel = *desktopStageParts.desktopTravel,
                 .conversationComposite = *companionParts.animationParts->conversation(),
                 .proactivity = proactivity,
                 .breakReminders = breakReminders,
                 .gagHold = gagHold,
                 .ambientGags = ambientGags,
                 .specialEventGag = specialEventGag};
}

DesktopAutonomyParts::DesktopAutonomyParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    driveStore = std::make_unique<CompanionDriveStore>(
        CompanionDriveStore::Parts{.clock = env.clock,
                                   .defaults = env.defaults,
                                   .stateUserKey = resolveV1StateUserKey(m_needs.access.userProfile())});
    if (env.platform.applications && env.platform.windowList && env.platform.accessibilityTree)
        contextCapture = std::make_unique<DesktopContextMonitorCapture>(
            DesktopContextMonitorCapture::Parts{.applications = *env.platform.applications,
                                                .windows = *env.platform.windowList,
                                                .accessibility = *env.platform.accessibilityTree,
                                                .clock = env.clock});
    desktopContext = std::make_unique<DesktopContextMonitor>(
        DesktopContextMonitor::Parts{.clock = env.clock,
                                     .stage = m_needs.desktopStage,
                                     .autonomyRequests = m_needs.autonomyRequests,
                                     .renderClock = m_needs.renderClock,
                                     .scene = m_needs.companionScene,
                                     .placement = m_needs.placement,
                                     .chat = m_needs.desktopChat,
                                     .status = m_needs.status,
                                     .speechCapture = m_needs.speechCapture,
                                     .speech = m_needs.speechController,
                                     .settling = m_needs.figureSettling,
                                     .applications = env.platform.applications.get(),
                                     .windows = env.platform.windowList.get(),
                                     .browserObserver = env.platform.browserObserver.get(),
                                     .menu = &m_needs.menu,
                                     .diagnostics = env.diagnostics,
                                     .ports = {.capture = contextCapture.get(), .drive = driveStore.get()}});
    contextExcursions = std::make_unique<DesktopContextExcursionPlanner>(
        DesktopContextExcursionPlanner::Parts{.random = env.random,
                                              .talkativeness = m_needs.talkativeness,
                                              .chat = m_needs.desktopChat,
                                              .stage = m_needs.desktopLocomotion,
                                              .memory = *desktopContext});
    ambientCommentaryFacts = std::make_unique<AmbientCommentaryConditions>(
        AmbientCommentaryConditions::Parts{.settings = m_needs.settings,
                                           .speech = m_needs.speechController,
                                           .scene = m_needs.companionScene,
                                           .placement = m_needs.placement,
                                           .chat = m_needs.desktopChat,
                                           .autonomy = m_needs.speechAutonomy,
                                           .recognizer = m_needs.speechRecognizer,
                                           .player = m_needs.speechPlayback});
    ambientCommentary = std::make_unique<CompanionAmbientCommentaryGates>(
        CompanionAmbientCommentaryGates::Parts{.clock = env.clock,
                                               .random = env.random,
                                               .talkativeness = m_needs.talkativeness,
                                               .facts = ambientCommentaryFacts.get()});
    replyThinking = std::make_unique<DesktopReplyThinkingRelay>();
    const bool holdsStill = DevelopmentSwitch::resolveHoldsStill(env.processEnvironment);
    if (holdsStill)
        m_needs.companionPlayback.idleMemory().holdToIdle(
            DevelopmentSwitch::resolveHeldIdle(env.processEnvironment));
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
        .commentary = *ambientCommentary,
        .collaborators = {.locomotion = m_needs.desktopLocomotion,
                          .perch = m_needs.desktopSnapPerch,
                          .brainLocomotion = m_needs.brainLocomotion,
                          .conversationLocomotion = m_needs.conversationLocomotion,
                          .rest = m_needs.companionRest,
                          .context = *desktopContext,
                          .excursions = *contextExcursions,
                          .drive = *driveStore,
                          .gags = m_needs.desktopGags,
                          .checkIn = m_needs.proactivity,
                          .reminders = m_needs.breakReminders,
                          .gagHold = m_needs.gagHold,
                          .ambientGags = m_needs.ambientGags,
                          .specialEventGag = m_needs.specialEventGag},
        .swap = m_needs.companionSwap,
        .conversationComposite = m_needs.conversationComposite,
        .animation = m_needs.animationParts.services(),
        .activityQueries = *m_needs.animationParts.activities(),
        .conversation = *m_needs.animationParts.conversation(),
        .venues = m_needs.hobbyVenues,
        .travelPlans = m_needs.desktopTravel,
        .replyThinking = *replyThinking,
        .status = m_needs.status,
        .speechPlayback = m_needs.speechPlayback,
        .animations = &m_needs.animationResolution,
        .mixedBeats = m_needs.animationParts.mixedBeats(),
        .inputIdle = env.platform.inputIdle.get(),
        .diagnostics = env.diagnostics,
        .holdsStill = holdsStill,
        .walkRoute = DevelopmentSwitch::resolveWalkRoute(env.processEnvironment),
        .routineParts = {.locomotion = &m_needs.desktopLocomotion,
                         .flight = &m_needs.desktopArcTraversal,
                         .playback = &m_needs.companionPlayback,
                         .resolution = &m_needs.animationResolution,
                         .reactions = m_needs.animationParts.reactions(),
                         .ambientMoments = m_needs.animationParts.moments(),
                         .presenceMoments = &m_needs.presenceMoments,
                         .rest = &m_needs.companionRest,
                         .commentary = ambientCommentary.get(),
                         .status = &m_needs.status},
        .notchRest = {.placement = &m_needs.placement,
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
    m_autonomyJoined.emplace(m_needs.autonomyRelay, *autonomy);
    connectRequests();
    // The speech controller, and the conditions read by the gates autonomy holds, ask it while it lives.
    m_speechAutonomyJoined.emplace(m_needs.speechAutonomy, *autonomy);
    m_perchAutonomyJoined.emplace(m_needs.perchAutonomy, *autonomy);
    // The new user's needs load in the same turn as the profile switch.
    QObject::connect(&m_needs.access, &AccessModel::userProfileChanged, driveStore.get(), [this] {
        driveStore->setStateUserKey(resolveV1StateUserKey(m_needs.access.userProfile()));
    });
    m_animationContextJoined.emplace(m_needs.animationParts.neighbours().autonomy, autonomy->context());
    m_locomotionFactsJoined.emplace(m_needs.locomotionFacts, autonomy->gates());
    QObject::connect(&m_needs.desktopLocomotion, &DesktopLocomotionController::locomotionOutcomeRecorded,
                     driveStore.get(), &CompanionDriveStore::recordLocomotionOutcome);
    m_conditionsJoined.emplace(m_needs.presentationConditions, *desktopContext);
    // The monitor is built from the render clock, which follows the overlay root reading the tracker.
    QObject::connect(&m_needs.suppressionTracker,
                     &BrowserAwarenessSuppressionTracker::overlayPromotionRequested, desktopContext.get(),
                     &DesktopContextMonitor::setBrowserAwarenessSuppressionOverlayPromoted);
    QObject::connect(desktopContext.get(), &DesktopContextMonitor::browserAwarenessOutcomeChanged,
                     &m_needs.overlayStageFeed, &OverlayStageFeed::refresh);
    QObject::connect(desktopContext.get(), &DesktopContextMonitor::companionHiddenOnSensitiveContent,
                     &m_needs.companionActivation, &CompanionActivation::dismissCompanionSelectorImmediately);
    m_contextMemoryJoined.emplace(m_needs.contextMemory, *desktopContext);
    m_swapWalksJoined.emplace(m_needs.swapWalks, *autonomy);
    // The test jump, the tools' requests, the conversation's moves and the hobby venues.
    m_requestAutonomyJoined.emplace(m_needs.requestAutonomy, *autonomy);
    m_activityPerformerJoined.emplace(m_needs.activityPerformer, autonomy->reviewedActivities());
    m_swapResetsJoined.emplace(m_needs.swapResets, *autonomy);
    m_stagePresenceFactsJoined.emplace(m_needs.stagePresenceFacts, autonomy->gates());
    // The notch presence and the rests, as the placement, the rest, the community chat's mentions,
    // the companion swap and the sign-out ask them.
    m_placementNotchPresenceJoined.emplace(m_needs.placementNotchPresence, *autonomy);
    CompanionRestController& rest = m_needs.companionRest;
    QObject::connect(&rest, &CompanionRestController::screensaverTasksCancelRequested,
                     &autonomy->restAndWake(), &DesktopRestAndWake::cancelScreensaverTasks);
    QObject::connect(&rest, &CompanionRestController::notchSleepCommentaryClearRequested,
                     &autonomy->notchPresence(), &DesktopNotchPresence::clearNotchSleepCommentaryCycle);
    QObject::connect(&rest, &CompanionRestController::desktopSleepCommentaryClearRequested,
                     &autonomy->restAndWake(), &DesktopRestAndWake::clearDesktopSleepCommentaryCycle);
    QObject::connect(&rest, &CompanionRestController::notchPresenceLoopStartRequested,
                     &autonomy->notchPresence(), &DesktopNotchPresence::startNotchPresenceLoop);
    m_communityChatNotchJoined.emplace(m_needs.communityChatController.relays().notch,
                                       autonomy->notchPresence());
    m_swapNotchPresenceJoined.emplace(m_needs.swapNotchPresence, autonomy->notchPresence());
}

DesktopAutonomyParts::~DesktopAutonomyParts() = default;

// What the parts built before autonomy tell it.
void DesktopAutonomyParts::connectRequests()
{
    DesktopAutonomyRequests& requests = m_needs.autonomyRequests;
    DesktopAutonomyController* controller = autonomy.get();
    QObject::connect(&requests, &DesktopAutonomyRequests::userHotspotProgressSet, controller,
                     [controller](double progress) { controller->setUserHotspotProgress(progress); });
    QObject::connect(&requests, &DesktopAutonomyRequests::desktopSleepCommentaryCycleRequested,
                     &controller->restAndWake(), &DesktopRestAndWake::applyDesktopSleepCommentaryCycle);
    QObject::connect(&requests, &DesktopAutonomyRequests::notchSleepPresenceRequested,
                     &controller->notchPresence(), &DesktopNotchPresence::applyNotchSleepPresence);
    QObject::connect(&requests, &DesktopAutonomyRequests::notchPresenceCrownRequested,
                     &controller->notchPresence(), &DesktopNotchPresence::showNotchPresenceCrown);
    QObject::connect(&requests, &DesktopAutonomyRequests::walkablePlatformsRefreshRequested, controller,
                     &DesktopAutonomyController::refreshWalkablePlatforms);
    // The panel opening over the walking companion stops the walk at once rather than at the
    // roaming loop's next look; the panel put back in its place quiets the notch figure.
    MenuRoutingModel& menu = m_needs.menu;
    QObject::connect(&menu, &MenuRoutingModel::desktopAutonomyMovementSettleRequested, controller,
                     &DesktopAutonomyController::settleDesktopAutonomyMovementIfNeeded);
    QObject::connect(&menu, &MenuRoutingModel::notchPresenceSuspendRequested, controller,
                     &DesktopAutonomyController::suspendNotchPresenceIfNeeded);
}

} // namespace plumora
