#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"

namespace plumora {

DesktopSubsystemParts::DesktopSubsystemParts(const Needs& needs)
{
    stage = std::make_unique<DesktopStageParts>(
        DesktopStageParts::Needs{.env = needs.env,
                                 .access = needs.access,
                                 .nook = needs.nook,
                                 .shop = needs.shop,
                                 .settings = needs.settings,
                                 .animationParts = needs.animationParts,
                                 .animationResolution = needs.animationResolution,
                                 .companionPlayback = needs.companionPlayback,
                                 .companionPreview = needs.companionPreview,
                                 .companionScene = needs.companionScene,
                                 .companionSelection = needs.companionSelection,
                                 .menu = needs.menu});
    responses = std::make_unique<DesktopResponsesParts>(
        DesktopResponsesParts::Needs{.env = needs.env,
                                     .status = needs.status,
                                     .desktopChat = needs.desktopChat,
                                     .animationParts = needs.animationParts,
                                     .animationResolution = needs.animationResolution,
                                     .companionPlayback = needs.companionPlayback,
                                     .companionScene = needs.companionScene,
                                     .desktopStage = *stage->desktopStage,
                                     .autonomy = *stage->autonomy,
                                     .autonomyRequests = *stage->autonomyRequests,
                                     .presentationConditions = *stage->presentationConditions,
                                     .contextMemory = *stage->contextMemory,
                                     .figureSettling = *stage->figureSettling,
                                     .desktopTravel = *stage->desktopTravel,
                                     .stageRenderClock = *stage->stageRenderClock,
                                     .animationChoice = *stage->animationChoice,
                                     .speechController = needs.speechController,
                                     .speechCapture = needs.speechCapture,
                                     .registration = needs.account});
    placement = std::make_unique<DesktopPlacementParts>(
        DesktopPlacementParts::Needs{.env = needs.env,
                                     .access = needs.access,
                                     .nook = needs.nook,
                                     .userState = needs.userState,
                                     .progression = needs.progression,
                                     .bugReport = needs.bugReport,
                                     .settings = needs.settings,
                                     .settingsController = needs.settingsController,
                                     .status = needs.status,
                                     .communityChat = needs.communityChat,
                                     .communityChatController = needs.communityChatController,
                                     .animationParts = needs.animationParts,
                                     .animationResolution = needs.animationResolution,
                                     .companionPlayback = needs.companionPlayback,
                                     .companionScene = needs.companionScene,
                                     .companionSelection = needs.companionSelection,
                                     .desktopChat = needs.desktopChat,
                                     .companionSpeech = needs.companionSpeech,
                                     .speechCapture = needs.speechCapture,
                                     .speechController = needs.speechController,
                                     .speechPlayback = needs.speechPlayback,
                                     .speechRecognizer = needs.speechRecognizer,
                                     .voiceOutput = needs.voiceOutput,
                                     .menu = needs.menu,
                                     .account = needs.account,
                                     .companionSwitch = *stage->companionSwitch,
                                     .desktopStage = *stage->desktopStage,
                                     .autonomyRequests = *stage->autonomyRequests,
                                     .presentationConditions = *stage->presentationConditions,
                                     .renderClock = stage->stageRenderClock->renderClock(),
                                     .figureSettling = *stage->figureSettling,
                                     .desktopStageState = *stage->desktopStageState,
                                     .notchDashboard = *stage->notchDashboard,
                                     .overlayRoot = *stage->overlayRoot,
                                     .companionRest = *responses->companionRest,
                                     .desktopLanding = *responses->desktopLanding,
                                     .desktopResponses = *responses->desktopResponses,
                                     .presenceMoments = *responses->presenceMoments,
                                     .talkativeness = *responses->talkativeness,
                                     .speechControl = *responses->speechControl});
    locomotion = std::make_unique<DesktopLocomotionParts>(
        DesktopLocomotionParts::Needs{.env = needs.env,
                                      .spineEventAudio = needs.spineEventAudio,
                                      .status = needs.status,
                                      .desktopChat = needs.desktopChat,
                                      .animationParts = needs.animationParts,
                                      .animationResolution = needs.animationResolution,
                                      .companionPlayback = needs.companionPlayback,
                                      .companionScene = needs.companionScene,
                                      .companionSwitch = *stage->companionSwitch,
                                      .desktopStage = *stage->desktopStage,
                                      .autonomy = *stage->autonomy,
                                      .presentationConditions = *stage->presentationConditions,
                                      .figureSettling = *stage->figureSettling,
                                      .desktopTravel = *stage->desktopTravel,
                                      .stageRenderClock = *stage->stageRenderClock,
                                      .desktopLanding = *responses->desktopLanding,
                                      .desktopResponses = *responses->desktopResponses,
                                      .desktopTravelChooser = *responses->desktopTravelChooser,
                                      .presenceMoments = *responses->presenceMoments,
                                      .talkativeness = *responses->talkativeness,
                                      .companionFigure = *placement->companionFigure,
                                      .placement = *placement->placement,
                                      .animationChoice = *stage->animationChoice});
}

DesktopSubsystemParts::~DesktopSubsystemParts() = default;

} // namespace plumora
