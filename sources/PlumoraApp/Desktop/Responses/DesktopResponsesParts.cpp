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
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

DesktopResponsesParts::DesktopResponsesParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    travelFacts = std::make_unique<DesktopTravelFactsRelay>();
    restInterruption = std::make_unique<CompanionRestInterruptionRelay>();
    wordOfDayLanguage = std::make_unique<WordOfDayLanguageSourceRelay>();
    desktopResponses = std::make_unique<DesktopResponseController>(
        DesktopResponseController::Parts{.stage = m_needs.desktopStage,
                                         .scene = m_needs.companionScene,
                                         .chat = m_needs.desktopChat,
                                         .playback = m_needs.companionPlayback,
                                         .status = m_needs.status,
                                         .conversationComposite = m_needs.conversationComposite,
                                         .settling = m_needs.figureSettling,
                                         .thoughts = m_needs.speechController,
                                         .autonomy = m_needs.autonomy,
                                         .conditions = m_needs.presentationConditions});
    companionRest = std::make_unique<CompanionRestController>(
        CompanionRestController::Parts{.stage = m_needs.desktopStage,
                                       .scene = m_needs.companionScene,
                                       .chat = m_needs.desktopChat,
                                       .playback = m_needs.companionPlayback,
                                       .resolution = m_needs.animationResolution,
                                       .responses = *desktopResponses,
                                       .status = m_needs.status,
                                       .random = env.random,
                                       .speech = m_needs.speechController,
                                       .settling = m_needs.figureSettling,
                                       .listening = m_needs.speechCapture,
                                       .notch = *m_needs.animationParts.notch(),
                                       .autonomy = m_needs.autonomy,
                                       .autonomyRequests = m_needs.autonomyRequests,
                                       .contextMemory = m_needs.contextMemory});
    desktopPickupHold = std::make_unique<DesktopPickupHold>(
        DesktopPickupHold::Parts{.stage = m_needs.desktopStage,
                                 .scene = m_needs.companionScene,
                                 .playback = m_needs.companionPlayback,
                                 .resolution = m_needs.animationResolution,
                                 .rest = *companionRest,
                                 .accessibility = env.platform.accessibility.get()});
    desktopThrowFlight = std::make_unique<DesktopThrowFlight>(
        DesktopThrowFlight::Parts{.stage = m_needs.desktopStage,
                                  .scene = m_needs.companionScene,
                                  .playback = m_needs.companionPlayback,
                                  .random = env.random,
                                  .screens = env.platform.screens.get(),
                                  .transaction = m_needs.animationParts.viewTransaction()});
    desktopLanding = std::make_unique<DesktopLandingController>(
        DesktopLandingController::Parts{.stage = m_needs.desktopStage,
                                        .scene = m_needs.companionScene,
                                        .chat = m_needs.desktopChat,
                                        .playback = m_needs.companionPlayback,
                                        .responses = *desktopResponses,
                                        .status = m_needs.status,
                                        .random = env.random,
                                        .landingChoices = *m_needs.animationParts.landings(),
                                        .conversationComposite = m_needs.conversationComposite,
                                        .settling = m_needs.figureSettling,
                                        .clips = *desktopPickupHold,
                                        .flight = *desktopThrowFlight,
                                        .autonomy = m_needs.autonomy,
                                        .autonomyRequests = m_needs.autonomyRequests});
    talkativeness =
        std::make_unique<TalkativenessModel>(TalkativenessModel::Parts{.stage = m_needs.desktopStage,
                                                                       .scene = m_needs.companionScene,
                                                                       .chat = m_needs.desktopChat,
                                                                       .responses = *desktopResponses,
                                                                       .status = m_needs.status,
                                                                       .defaults = env.defaults,
                                                                       .speech = m_needs.speechController,
                                                                       .registration = m_needs.registration,
                                                                       .language = *wordOfDayLanguage});
    desktopTravelChooser =
        std::make_unique<DesktopTravelChooser>(DesktopTravelChooser::Parts{.stage = m_needs.desktopStage,
                                                                           .scene = m_needs.companionScene,
                                                                           .planner = m_needs.desktopTravel,
                                                                           .random = env.random,
                                                                           .facts = *travelFacts});
    presenceMoments = std::make_unique<CompanionPresenceMoments>(
        CompanionPresenceMoments::Parts{.stage = m_needs.desktopStage,
                                        .scene = m_needs.companionScene,
                                        .chat = m_needs.desktopChat,
                                        .resolution = m_needs.animationResolution,
                                        .animation = m_needs.animationParts,
                                        .responses = *desktopResponses,
                                        .random = env.random,
                                        .registration = m_needs.registration,
                                        .autonomy = m_needs.autonomy,
                                        .contextMemory = m_needs.contextMemory,
                                        .restInterruption = *restInterruption});
    desktopLiveTimeline = std::make_unique<DesktopLiveTimeline>(
        DesktopLiveTimeline::Parts{.stage = m_needs.desktopStage,
                                   .scene = m_needs.companionScene,
                                   .playback = m_needs.companionPlayback});
    animationMomentsJoined = std::make_unique<CompanionContextualMomentsRelay::Joined>(
        m_needs.animationParts.neighbours().moments, *presenceMoments);
    liveActivityJoined = std::make_unique<DesktopStageLiveActivityRelay::Joined>(m_needs.stageLiveActivity,
                                                                                 *desktopLiveTimeline);
    thoughtGenerationJoined = std::make_unique<CompanionThoughtSpeechGenerationRelay::Joined>(
        m_needs.thoughtGeneration, *desktopResponses);
}

DesktopResponsesParts::~DesktopResponsesParts() = default;

} // namespace plumora
