#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"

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
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionWiring.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPreview.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Locomotion/SnapPerchWiring.h"
#include "PlumoraApp/Desktop/Placement/CompanionFigureBridge.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/CompanionSwitchBridge.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

DesktopLocomotionParts::DesktopLocomotionParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    desktopLocomotion = std::make_unique<DesktopLocomotionController>(
        DesktopLocomotionController::Parts{.stage = m_needs.desktopStage,
                                           .scene = m_needs.companionScene,
                                           .playback = m_needs.companionPlayback,
                                           .resolution = m_needs.animationResolution,
                                           .placement = m_needs.placement,
                                           .planner = m_needs.desktopTravel,
                                           .random = env.random,
                                           .status = m_needs.status});
    windowSnapTargetCatalog = makeWindowSnapTargetCatalog(env.platform, env.clock);
    desktopSpatialCatalog = std::make_unique<DesktopSpatialCatalog>(m_needs.desktopStage, env.clock,
                                                                    windowSnapTargetCatalog.get());
    desktopSnapPreview = std::make_unique<DesktopSnapPreview>(m_needs.desktopStage, m_needs.companionScene);
    desktopArcTraversal = std::make_unique<DesktopArcTraversal>(m_needs.desktopStage, m_needs.companionScene,
                                                                m_needs.companionPlayback);
    desktopSnapPerch = std::make_unique<DesktopSnapPerchController>(
        m_needs.desktopStage, m_needs.companionScene, m_needs.companionPlayback, m_needs.animationResolution,
        *desktopSpatialCatalog, *desktopArcTraversal, env.random, &m_needs.status);
    desktopGags =
        std::make_unique<DesktopGagBracket>(m_needs.desktopStage, m_needs.companionScene,
                                            m_needs.animationParts.conversation(), m_needs.spineEventAudio);
    devTestJump = std::make_unique<DesktopDevTestJump>(
        DesktopDevTestJump::Parts{*desktopLocomotion, m_needs.desktopStage, m_needs.companionScene,
                                  m_needs.desktopTravel, m_needs.status, env.clock});
    brainLocomotion = std::make_unique<DesktopBrainLocomotion>(
        DesktopBrainLocomotion::Parts{*desktopLocomotion, m_needs.desktopTravelChooser, m_needs.desktopTravel,
                                      *m_needs.animationParts.activities(), env.clock});
    conversationLocomotion =
        std::make_unique<DesktopConversationLocomotion>(DesktopConversationLocomotion::Parts{
            *desktopLocomotion, m_needs.desktopStage, m_needs.companionScene, m_needs.animationResolution,
            *m_needs.animationParts.activities(), m_needs.desktopTravelChooser, env.random, env.clock});
    hobbyVenues = std::make_unique<DesktopHobbyVenues>(
        DesktopHobbyVenues::Parts{*desktopLocomotion, m_needs.desktopStage, m_needs.companionScene,
                                  m_needs.desktopTravel, m_needs.status, env.random, env.clock});
    snapPerchMotion = std::make_unique<SnapPerchMotionBridge>(*desktopLocomotion);
    wireDesktopLocomotion(*desktopLocomotion,
                          DesktopLocomotionWiring{.stage = m_needs.desktopStage,
                                                  .scene = m_needs.companionScene,
                                                  .animation = m_needs.animationParts,
                                                  .figure = m_needs.companionFigure,
                                                  .companionSwitch = m_needs.companionSwitch,
                                                  .renderClock = m_needs.stageRenderClock,
                                                  .travelChooser = m_needs.desktopTravelChooser,
                                                  .responses = m_needs.desktopResponses,
                                                  .presenceMoments = &m_needs.presenceMoments,
                                                  .talkativeness = &m_needs.talkativeness,
                                                  .screens = env.platform.screens.get(),
                                                  .diagnostics = env.diagnostics});
    wireSnapPerch({.perch = *desktopSnapPerch,
                   .landing = m_needs.desktopLanding,
                   .responses = m_needs.desktopResponses,
                   .accessibility = env.platform.accessibilityTree.get()});
    m_needs.placement.setPerching(*desktopSnapPerch);
    m_needs.placement.setGagEvents(*desktopGags);
    brainLocomotion->setDiagnostics(env.diagnostics);
    conversationLocomotion->setInputIdle(env.platform.inputIdle.get());
    hobbyVenues->setDiagnostics(env.diagnostics);
    wireSnapPerchLocomotion(*desktopLocomotion, *snapPerchMotion, *desktopSpatialCatalog,
                            *desktopArcTraversal, *desktopSnapPerch);
}

DesktopLocomotionParts::~DesktopLocomotionParts() = default;

} // namespace plumora
