#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Nook/NookCustomizationActions.h"
#include "PlumoraApp/Nook/NookParts.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Community/SocialParts.h"
#include "PlumoraApp/Speech/SpeechParts.h"

namespace plumora {

DesktopSubsystemParts::Needs
DesktopSubsystemParts::Needs::from(const AppCommonParts& common, SettingsParts& settingsParts,
                                   SocialParts& socialParts, CompanionParts& companionParts,
                                   ProgressionParts& progressionParts, SpeechParts& speechParts,
                                   NookParts& nookParts, MenuParts& menuParts, AccountParts& accountParts)
{
    return Needs{.env = common.env,
                 .access = common.access,
                 .nook = common.nook,
                 .shop = common.shop,
                 .userState = common.userState,
                 .spineEventAudio = common.spineEventAudio,
                 .settings = common.settings,
                 .status = common.status,
                 .reportFacts = *settingsParts.bugReportFacts,
                 .communityChat = *socialParts.communityChat,
                 .communityChatController = *socialParts.communityChatController,
                 .progression = *progressionParts.progression,
                 .animationParts = *companionParts.animationParts,
                 .animationResolution = *companionParts.animationResolution,
                 .companionPlayback = *companionParts.companionPlayback,
                 .companionPreview = *companionParts.companionPreview,
                 .companionScene = common.companionScene,
                 .companionSelection = *companionParts.companionSelection,
                 .desktopChat = *companionParts.desktopChat,
                 .companionSpeech = *speechParts.companionSpeech,
                 .speechCapture = *speechParts.speechCapture,
                 .speechController = *speechParts.speechController,
                 .speechPlacement = *speechParts.speechPlacement,
                 .thoughtGeneration = *speechParts.thoughtGeneration,
                 .speechPlayback = speechParts.speechPlayback.get(),
                 .speechRecognizer = speechParts.speechRecognizer.get(),
                 .voiceOutput = *speechParts.voiceOutput,
                 .menu = *menuParts.menu,
                 .account = *accountParts.account,
                 .nookActions = *nookParts.actions,
                 .progressionDisplay = common.progressionDisplay,
                 .nookOverlay = *nookParts.overlay};
}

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
                                 .menu = needs.menu,
                                 .progressionDisplay = needs.progressionDisplay,
                                 .nookOverlay = needs.nookOverlay});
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
                                     .stageLiveActivity = *stage->stageLiveActivity,
                                     .conversationComposite = *needs.animationParts.conversation(),
                                     .speechController = needs.speechController,
                                     .thoughtGeneration = needs.thoughtGeneration,
                                     .speechCapture = needs.speechCapture,
                                     .registration = needs.account});
    placement = std::make_unique<DesktopPlacementParts>(
        DesktopPlacementParts::Needs{.env = needs.env,
                                     .access = needs.access,
                                     .nook = needs.nook,
                                     .userState = needs.userState,
                                     .progression = needs.progression,
                                     .reportFacts = needs.reportFacts,
                                     .settings = needs.settings,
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
                                     .speechPlacement = needs.speechPlacement,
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
                                     .notchFacts = *stage->notchFacts,
                                     .motionSegments = *stage->motionSegments,
                                     .overlayRoot = *stage->overlayRoot,
                                     .companionRest = *responses->companionRest,
                                     .desktopLanding = *responses->desktopLanding,
                                     .desktopResponses = *responses->desktopResponses,
                                     .restInterruption = *responses->restInterruption,
                                     .talkativeness = *responses->talkativeness});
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
                                      .layers = *stage->overlayLayers,
                                      .desktopLanding = *responses->desktopLanding,
                                      .desktopResponses = *responses->desktopResponses,
                                      .desktopTravelChooser = *responses->desktopTravelChooser,
                                      .travelFacts = *responses->travelFacts,
                                      .presenceMoments = *responses->presenceMoments,
                                      .talkativeness = *responses->talkativeness,
                                      .figureMotionSegments = *stage->motionSegments,
                                      .figureRoutineGuard = *placement->figureRoutineGuard,
                                      .placement = *placement->placement,
                                      .conversationComposite = *needs.animationParts.conversation()});
    // A companion sent to the nook for editing opens the editor as it arrives.
    QObject::connect(placement->placement.get(), &PlacementModel::nookEditEntryArrived, &needs.nookActions,
                     &NookCustomizationActions::startNookEditing);
}

DesktopSubsystemParts::~DesktopSubsystemParts() = default;

} // namespace plumora
