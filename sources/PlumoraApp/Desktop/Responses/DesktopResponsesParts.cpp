#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopLiveTimeline.h"
#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/DesktopThrowFlight.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

DesktopResponsesParts::DesktopResponsesParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    desktopResponses = std::make_unique<DesktopResponseController>(
        m_needs.desktopStage, m_needs.companionScene, m_needs.desktopChat, m_needs.companionPlayback,
        m_needs.status);
    desktopLanding = std::make_unique<DesktopLandingController>(
        m_needs.desktopStage, m_needs.companionScene, m_needs.desktopChat, m_needs.companionPlayback,
        *desktopResponses, m_needs.status, env.random);
    talkativeness = std::make_unique<TalkativenessModel>(m_needs.desktopStage, m_needs.companionScene,
                                                         m_needs.desktopChat, *desktopResponses,
                                                         m_needs.status, env.defaults);
    desktopPickupHold = std::make_unique<DesktopPickupHold>(
        m_needs.desktopStage, m_needs.companionScene, m_needs.companionPlayback, m_needs.animationResolution);
    desktopThrowFlight = std::make_unique<DesktopThrowFlight>(
        m_needs.desktopStage, m_needs.companionScene, m_needs.companionPlayback, env.random,
        env.platform.screens.get(), m_needs.animationParts.viewTransaction());
    companionRest = std::make_unique<CompanionRestController>(
        m_needs.desktopStage, m_needs.companionScene, m_needs.desktopChat, m_needs.companionPlayback,
        m_needs.animationResolution, *desktopResponses, m_needs.status, env.random);
    desktopTravelChooser = std::make_unique<DesktopTravelChooser>(
        m_needs.desktopStage, m_needs.companionScene, m_needs.desktopTravel, env.random);
    presenceMoments = std::make_unique<CompanionPresenceMoments>(
        m_needs.desktopStage, m_needs.companionScene, m_needs.desktopChat, m_needs.animationResolution,
        m_needs.animationParts, *desktopResponses, env.random);
    desktopLiveTimeline = std::make_unique<DesktopLiveTimeline>(m_needs.desktopStage, m_needs.companionScene,
                                                                m_needs.companionPlayback);
    m_needs.animationParts.setRestQueue(*companionRest);
    m_needs.animationParts.setDrag(*desktopPickupHold);
    companionRest->setNotchActivities(m_needs.animationParts.notch());
    m_needs.animationParts.setContextualMoments(*presenceMoments);
    m_needs.stageRenderClock.setLiveActivity(desktopLiveTimeline.get());
}

DesktopResponsesParts::~DesktopResponsesParts() = default;

} // namespace plumora
