#include "PlumoraApp/Camera/CameraParts.h"

#include "PlumoraApp/Camera/QtMediaVideoPlayer.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/DesignSystem/PlumoraBrandAssets.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "PlumoraPlatformKit/PlatformServices.h"

#include <QGuiApplication>

namespace plumora {

CameraParts::CameraParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    PlatformServices& platform = env.platform;
    const QString saveDirectory = plumoraCaptureSaveDirectory(env.paths.pictures());
    captureContent = std::make_unique<PlumoraScreenCaptureShareableContentCache>(*platform.screenCapture);
    photoCapture = std::make_unique<PlumoraDesktopPhotoCapture>(*captureContent, *platform.permissions,
                                                                env.clock, saveDirectory);
    videoCapture = std::make_unique<PlumoraDesktopVideoCapture>(*captureContent, *platform.permissions,
                                                                env.clock, saveDirectory);
    trimExport = std::make_unique<PlumoraDesktopVideoTrimExport>(env.clock, saveDirectory);

    camera = std::make_unique<DesktopCameraController>(DesktopCameraController::Parts{
        .clock = env.clock,
        .status = needs.status,
        .stage = needs.stage,
        .scene = needs.scene,
        .guard = needs.guard,
        .access = needs.access,
        .account = needs.account,
        .placement = needs.placement,
        .interaction = needs.interaction,
        .locomotion = needs.locomotion,
        .chat = needs.chat,
        .speech = needs.speech,
        .context = needs.context,
        .overlay = needs.overlay,
        .stageState = needs.stageState,
        .nook = needs.nook,
        .progression = needs.progression,
        .settings = needs.settings,
        .friends = needs.friends,
        .platform = {.captureContent = *captureContent,
                     .photo = *photoCapture,
                     .video = *videoCapture,
                     .trim = *trimExport,
                     .permissions = *platform.permissions,
                     .screens = *platform.screens,
                     .pasteboard = *platform.pasteboard,
                     .fileManager = *platform.fileManager,
                     .share = *platform.shareServices},
        // Decoded at each photo, not at launch.
        .brandMark =
            [brand = PlumoraBrandAssets(ResourceBundle(env.paths.resources()), {})] { return brand.logo(); },
        .ownApplicationID = QGuiApplication::desktopFileName()});
    framing = std::make_unique<DesktopCameraFramingModel>(*camera, needs.stage, env.clock);
    review = std::make_unique<DesktopCameraReviewModel>(*camera, needs.status, env.clock,
                                                        std::make_unique<QtMediaVideoPlayer>());
    recordingHud = std::make_unique<DesktopCameraRecordingHudModel>(*camera, env.clock);
    needs.companionRemoval.setCamera(*camera);
}

CameraParts::~CameraParts() = default;

} // namespace plumora
