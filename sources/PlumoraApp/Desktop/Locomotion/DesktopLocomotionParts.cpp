#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Locomotion/SnapPlatformLayerRow.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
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
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/CompanionSwitchResets.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetCatalog.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

#include <QCoreApplication>

namespace plumora {

DesktopLocomotionParts::DesktopLocomotionParts(const Needs& needs) : m_needs(needs)
{
    SnapPlatformLayerRow::add(needs.layers, needs.desktopStage);
    const AppModelEnvironment& env = needs.env;

    autonomyFacts = std::make_unique<DesktopLocomotionAutonomyFactsRelay>(
        DesktopLocomotionAutonomyFactsRelay::Parts{.stage = m_needs.desktopStage});
    stagePresenceFacts = std::make_unique<DesktopStagePresenceFactsRelay>();
    perchAutonomy = std::make_unique<DesktopSnapPerchAutonomyRelay>(
        DesktopSnapPerchAutonomyRelay::Parts{.answers = m_needs.autonomy});
    requestAutonomy = std::make_unique<DesktopLocomotionRequestAutonomyRelay>();
    activityPerformer = std::make_unique<DesktopLocomotionActivityPerformerRelay>();
    desktopLocomotion = std::make_unique<DesktopLocomotionController>(DesktopLocomotionController::Parts{
        .stage = m_needs.desktopStage,
        .scene = m_needs.companionScene,
        .chat = m_needs.desktopChat,
        .playback = m_needs.companionPlayback,
        .resolution = m_needs.animationResolution,
        .placement = m_needs.placement,
        .planner = m_needs.desktopTravel,
        .random = env.random,
        .status = m_needs.status,
        .conversationComposite = m_needs.conversationComposite,
        .settling = m_needs.figureSettling,
        .ambientMoments = *m_needs.animationParts.moments(),
        .activities = *m_needs.animationParts.activities(),
        .presenceMoments = m_needs.presenceMoments,
        .responses = m_needs.desktopResponses,
        .autonomy = m_needs.autonomy,
        .conditions = m_needs.presentationConditions,
        .autonomyFacts = *autonomyFacts,
        .stagePresenceFacts = *stagePresenceFacts,
        .talkativeness = m_needs.talkativeness,
        .travelChooser = &m_needs.desktopTravelChooser,
        .screens = env.platform.screens.get(),
        .journal = env.diagnostics,
    });
    // No window catalog on a platform without a window list.
    if (env.platform.windowList && env.platform.applications)
        windowSnapTargetCatalog = std::make_unique<WindowSnapTargetCatalog>(WindowSnapTargetCatalog::Parts{
            .ownProcessIdentifier = std::int32_t(QCoreApplication::applicationPid()),
            .windows = *env.platform.windowList,
            .applications = *env.platform.applications,
            .clock = env.clock});
    desktopSpatialCatalog = std::make_unique<DesktopSpatialCatalog>(
        DesktopSpatialCatalog::Parts{.stage = m_needs.desktopStage,
                                     .stageFacts = *desktopLocomotion,
                                     .clock = env.clock,
                                     .catalog = windowSnapTargetCatalog.get()});
    desktopSnapPreview = std::make_unique<DesktopSnapPreview>(
        DesktopSnapPreview::Parts{.stage = m_needs.desktopStage, .scene = m_needs.companionScene});
    desktopArcTraversal = std::make_unique<DesktopArcTraversal>(
        DesktopArcTraversal::Parts{.stage = m_needs.desktopStage,
                                   .scene = m_needs.companionScene,
                                   .playback = m_needs.companionPlayback,
                                   .conversationComposite = m_needs.conversationComposite,
                                   .motion = *desktopLocomotion,
                                   .locomotion = desktopLocomotion.get(),
                                   .resolution = &m_needs.animationResolution});
    desktopSnapPerch = std::make_unique<DesktopSnapPerchController>(
        DesktopSnapPerchController::Parts{.stage = m_needs.desktopStage,
                                          .scene = m_needs.companionScene,
                                          .chat = m_needs.desktopChat,
                                          .playback = m_needs.companionPlayback,
                                          .resolution = m_needs.animationResolution,
                                          .catalog = *desktopSpatialCatalog,
                                          .flight = *desktopArcTraversal,
                                          .motion = *desktopLocomotion,
                                          .random = env.random,
                                          .settling = m_needs.figureSettling,
                                          .responses = m_needs.desktopResponses,
                                          .landing = m_needs.desktopLanding,
                                          .autonomy = *perchAutonomy,
                                          .status = &m_needs.status,
                                          .accessibility = env.platform.accessibilityTree.get()});
    desktopGags = std::make_unique<DesktopGagBracket>(
        DesktopGagBracket::Parts{.stage = m_needs.desktopStage,
                                 .scene = m_needs.companionScene,
                                 .beats = m_needs.animationParts.conversation(),
                                 .eventAudio = m_needs.spineEventAudio,
                                 .settling = m_needs.figureSettling});
    devTestJump = std::make_unique<DesktopDevTestJump>(DesktopDevTestJump::Parts{
        *desktopLocomotion, m_needs.desktopStage, m_needs.companionScene, m_needs.desktopChat, m_needs.status,
        env.clock, m_needs.conversationComposite, *requestAutonomy});
    brainLocomotion = std::make_unique<DesktopBrainLocomotion>(
        DesktopBrainLocomotion::Parts{*desktopLocomotion, m_needs.desktopTravelChooser, m_needs.desktopTravel,
                                      *m_needs.animationParts.activities(), env.clock, *desktopSnapPerch,
                                      *requestAutonomy, *activityPerformer, env.diagnostics});
    conversationLocomotion =
        std::make_unique<DesktopConversationLocomotion>(DesktopConversationLocomotion::Parts{
            *desktopLocomotion, m_needs.desktopStage, m_needs.companionScene, m_needs.desktopChat,
            m_needs.animationResolution, *m_needs.animationParts.activities(), m_needs.desktopTravelChooser,
            env.random, env.clock, m_needs.conversationComposite, *requestAutonomy, *activityPerformer,
            env.platform.inputIdle.get()});
    hobbyVenues = std::make_unique<DesktopHobbyVenues>(DesktopHobbyVenues::Parts{
        *desktopLocomotion, m_needs.desktopStage, m_needs.companionScene, m_needs.desktopTravel,
        m_needs.status, env.random, env.clock, *desktopSnapPerch, *requestAutonomy, env.diagnostics});
    DesktopLocomotionController& locomotion = *desktopLocomotion;
    figureMotionSegmentsJoined = std::make_unique<CompanionDesktopMotionSegmentsRelay::Joined>(
        m_needs.figureMotionSegments, locomotion);
    figureRoutineGuardJoined =
        std::make_unique<CompanionDesktopRoutineGuardRelay::Joined>(m_needs.figureRoutineGuard, locomotion);
    QObject::connect(&m_needs.companionSwitch, &CompanionSwitchResets::settledOnDesktop, &locomotion,
                     [&locomotion] { locomotion.pauseDesktopMovement(false, false, false); });
    travelFactsJoined.emplace(m_needs.travelFacts, locomotion);
    // Where the window tops fall in stage progress depends on the screens and the companion's size.
    if (const ScreenProvider* screens = env.platform.screens.get())
        QObject::connect(screens, &ScreenProvider::screensChanged, &locomotion,
                         &DesktopLocomotionController::refreshWalkablePlatforms);
    QObject::connect(&m_needs.companionScene, &CompanionSceneModel::selectedPackChanged, &locomotion,
                     &DesktopLocomotionController::refreshWalkablePlatforms);
    QObject::connect(&m_needs.desktopStage, &DesktopStageModel::desktopCompanionScaleChanged, &locomotion,
                     &DesktopLocomotionController::refreshWalkablePlatforms);
    locomotion.refreshWalkablePlatforms();

    QObject::connect(&m_needs.placement, &PlacementModel::summonedOffThePerch, desktopSnapPerch.get(),
                     &DesktopSnapPerchController::cancelActiveSnapPerchForSummons);
    QObject::connect(&m_needs.placement, &PlacementModel::placementTransitionBeginning, desktopGags.get(),
                     &DesktopGagBracket::cancelActiveDesktopGags);

    // The perch parts rebuild the platforms when the walk part measures again; then the catalog
    // starts.
    QObject::connect(&locomotion, &DesktopLocomotionController::walkablePlatformsStale,
                     desktopSpatialCatalog.get(), &DesktopSpatialCatalog::refreshDesktopWalkablePlatforms);
    desktopSpatialCatalog->startSpatialCatalog();
}

DesktopLocomotionParts::~DesktopLocomotionParts() = default;

} // namespace plumora
