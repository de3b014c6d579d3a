#include "PlumoraApp/Camera/CameraParts.h"

#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Camera/DesktopCameraLayerRows.h"
#include "PlumoraApp/Camera/QtMediaVideoPlayer.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Friends/FriendDirectChat.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "PlumoraPlatformKit/PlatformServices.h"

#include <QGuiApplication>

namespace plumora {

CameraParts::Needs CameraParts::Needs::from(
    const AppCommonParts& common, SettingsParts& settingsParts, CompanionParts& companionParts,
    ProgressionParts& progressionParts, SpeechParts& speechParts, AccountParts& accountParts,
    DesktopStageParts& desktopStageParts, DesktopPlacementParts& desktopPlacementParts,
    DesktopLocomotionParts& desktopLocomotionParts, CompanionLifecycleParts& companionLifecycleParts,
    DesktopAutonomyParts& desktopAutonomyParts, FriendsParts& friendsParts,
    DesktopInteractionParts& desktopInteractionParts)
{
    return Needs{.env = common.env,
                 .status = common.status,
                 .stage = *desktopStageParts.desktopStage,
                 .scene = common.companionScene,
                 .guard = *desktopPlacementParts.desktopInteractionGuard,
                 .access = common.access,
                 .account = *accountParts.account,
                 .placement = *desktopPlacementParts.placement,
                 .interaction = *desktopInteractionParts.desktopInteraction,
                 .locomotion = *desktopLocomotionParts.desktopLocomotion,
                 .chat = *companionParts.desktopChat,
                 .speech = *speechParts.speechCapture,
                 .context = *desktopAutonomyParts.desktopContext,
                 .overlay = *desktopPlacementParts.desktopOverlay,
                 .stageState = *desktopStageParts.desktopStageState,
                 .overlayRoot = *desktopStageParts.overlayRoot,
                 .nook = *desktopInteractionParts.desktopChatNook,
                 .progression = *progressionParts.progression,
                 .settings = *settingsParts.settingsController,
                 .friends = *friendsParts.directChat,
                 .removalCamera = *companionLifecycleParts.removalCamera,
                 .radialCamera = *desktopInteractionParts.radialCamera};
}

CameraParts::CameraParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    PlatformServices& platform = env.platform;
    const QString saveDirectory = plumoraCaptureSaveDirectory(env.paths.pictures());
    captureContent = std::make_unique<PlumoraScreenCaptureShareableContentCache>(*platform.screenCapture);
    photoCapture = std::make_unique<PlumoraDesktopPhotoCapture>(
        PlumoraDesktopPhotoCapture::Parts{.cache = *captureContent,
                                          .permissions = *platform.permissions,
                                          .clock = env.clock,
                                          .saveDirectory = saveDirectory});
    videoCapture = std::make_unique<PlumoraDesktopVideoCapture>(
        PlumoraDesktopVideoCapture::Parts{.cache = *captureContent,
                                          .permissions = *platform.permissions,
                                          .clock = env.clock,
                                          .saveDirectory = saveDirectory});
    trimExport = std::make_unique<PlumoraDesktopVideoTrimExport>(env.clock, saveDirectory);

    brand = std::make_unique<PlumoraBrandAssets>(ResourceBundle(env.paths.resources()),
                                                 PlumoraBrandAssets::ApplicationIcon{});

    framingState =
        std::make_unique<DesktopCameraFraming>(DesktopCameraFraming::Parts{.clock = env.clock,
                                                                           .status = needs.status,
                                                                           .stage = needs.stage,
                                                                           .scene = needs.scene,
                                                                           .context = needs.context,
                                                                           .chat = needs.chat,
                                                                           .speech = needs.speech,
                                                                           .locomotion = needs.locomotion,
                                                                           .overlay = needs.overlay,
                                                                           .settings = needs.settings,
                                                                           .screens = *platform.screens});
    reviewState =
        std::make_unique<DesktopCameraReview>(DesktopCameraReview::Parts{.framing = *framingState,
                                                                         .locomotion = needs.locomotion,
                                                                         .progression = needs.progression,
                                                                         .trimExport = *trimExport,
                                                                         .pasteboard = *platform.pasteboard,
                                                                         .fileManager = *platform.fileManager,
                                                                         .share = *platform.shareServices});
    photo = std::make_unique<DesktopCameraPhoto>(DesktopCameraPhoto::Parts{.clock = env.clock,
                                                                           .framing = *framingState,
                                                                           .review = *reviewState,
                                                                           .access = needs.access,
                                                                           .account = needs.account,
                                                                           .guard = needs.guard,
                                                                           .interaction = needs.interaction,
                                                                           .locomotion = needs.locomotion,
                                                                           .progression = needs.progression,
                                                                           .photoCapture = *photoCapture,
                                                                           .brand = *brand});
    recording = std::make_unique<DesktopCameraRecording>(
        DesktopCameraRecording::Parts{.clock = env.clock,
                                      .framing = *framingState,
                                      .review = *reviewState,
                                      .access = needs.access,
                                      .account = needs.account,
                                      .guard = needs.guard,
                                      .interaction = needs.interaction,
                                      .locomotion = needs.locomotion,
                                      .progression = needs.progression,
                                      .stage = needs.stage,
                                      .scene = needs.scene,
                                      .placement = needs.placement,
                                      .overlay = needs.overlay,
                                      .video = *videoCapture});
    camera = std::make_unique<DesktopCameraController>(
        DesktopCameraController::Parts{.clock = env.clock,
                                       .framing = *framingState,
                                       .photo = *photo,
                                       .recording = *recording,
                                       .review = *reviewState,
                                       .stage = needs.stage,
                                       .scene = needs.scene,
                                       .guard = needs.guard,
                                       .access = needs.access,
                                       .account = needs.account,
                                       .placement = needs.placement,
                                       .interaction = needs.interaction,
                                       .locomotion = needs.locomotion,
                                       .context = needs.context,
                                       .overlay = needs.overlay,
                                       .stageState = needs.stageState,
                                       .overlayRoot = needs.overlayRoot,
                                       .nook = needs.nook,
                                       .captureContent = *captureContent,
                                       .permissions = *platform.permissions,
                                       .ownApplicationID = QGuiApplication::desktopFileName()});
    framing = std::make_unique<DesktopCameraFramingModel>(DesktopCameraFramingModel::Parts{
        .framing = *framingState, .camera = *camera, .stage = needs.stage, .clock = env.clock});
    review = std::make_unique<DesktopCameraReviewModel>(
        DesktopCameraReviewModel::Parts{.review = *reviewState,
                                        .framing = *framingState,
                                        .clock = env.clock,
                                        .player = std::make_unique<QtMediaVideoPlayer>()});
    recordingHud = std::make_unique<DesktopCameraRecordingHudModel>(
        DesktopCameraRecordingHudModel::Parts{.recording = *recording, .clock = env.clock});
    removalCameraJoined = std::make_unique<CompanionRemovalCameraRelay::Joined>(needs.removalCamera, *camera);
    radialCameraJoined = std::make_unique<DesktopRadialCameraRelay::Joined>(needs.radialCamera, *framing);
    DesktopCameraLayerRows::add(needs.stageState.layers(), *camera, *framing, *review, *photo);
}

CameraParts::~CameraParts() = default;

} // namespace plumora
