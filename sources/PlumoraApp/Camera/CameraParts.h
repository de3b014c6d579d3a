#pragma once

#include "PlumoraApp/Camera/DesktopCameraController.h"
#include "PlumoraApp/Camera/DesktopCameraFraming.h"
#include "PlumoraApp/Camera/DesktopCameraFramingModel.h"
#include "PlumoraApp/Camera/DesktopCameraPhoto.h"
#include "PlumoraApp/Camera/DesktopCameraRecording.h"
#include "PlumoraApp/Camera/DesktopCameraRecordingHudModel.h"
#include "PlumoraApp/Camera/DesktopCameraReview.h"
#include "PlumoraApp/Camera/DesktopCameraReviewModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleRelays.h"
#include "PlumoraApp/DesignSystem/PlumoraBrandAssets.h"
#include "PlumoraApp/Desktop/Interaction/DesktopRadialCamera.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopPhotoCapture.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopVideoCapture.h"
#include "PlumoraPlatformKit/Capture/PlumoraDesktopVideoTrimExport.h"
#include "PlumoraPlatformKit/Capture/PlumoraScreenCaptureShareableContentCache.h"

#include <memory>

namespace plumora {

class AccessModel;
class AccountModel;
class AccountParts;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsController;
class AppStatusModel;
class CompanionLifecycleParts;
class CompanionParts;
class CompanionSceneModel;
class DesktopAutonomyParts;
class DesktopChatFriendsPort;
class DesktopChatModel;
class DesktopChatNookModel;
class DesktopCompanionStageState;
class DesktopContextMonitor;
class DesktopInteractionController;
class DesktopInteractionGuard;
class DesktopInteractionParts;
class DesktopLocomotionController;
class DesktopLocomotionParts;
class DesktopOverlayPlacement;
class DesktopPlacementParts;
class DesktopStageModel;
class DesktopStageParts;
class FriendsParts;
class PlacementModel;
class ProgressionModel;
class ProgressionParts;
class SettingsParts;
class SpeechCaptureSession;
class SpeechParts;

// The desktop camera: its capture services over the platform's screen pixels (photos, videos
// and trims in the pictures folder) and the controller the camera's views and the shell call.
class CameraParts
{
public:
    struct Needs
    {
        static Needs from(const AppCommonParts& common, SettingsParts& settingsParts,
                          CompanionParts& companionParts, ProgressionParts& progressionParts,
                          SpeechParts& speechParts, AccountParts& accountParts,
                          DesktopStageParts& desktopStageParts, DesktopPlacementParts& desktopPlacementParts,
                          DesktopLocomotionParts& desktopLocomotionParts,
                          CompanionLifecycleParts& companionLifecycleParts,
                          DesktopAutonomyParts& desktopAutonomyParts, FriendsParts& friendsParts,
                          DesktopInteractionParts& desktopInteractionParts);
        const AppModelEnvironment& env;
        AppStatusModel& status;
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        DesktopInteractionGuard& guard;
        AccessModel& access;
        AccountModel& account;
        PlacementModel& placement;
        DesktopInteractionController& interaction;
        DesktopLocomotionController& locomotion;
        DesktopChatModel& chat;
        const SpeechCaptureSession& speech;
        DesktopContextMonitor& context;
        DesktopOverlayPlacement& overlay;
        DesktopCompanionStageState& stageState;
        OverlayRootState& overlayRoot;
        DesktopChatNookModel& nook;
        ProgressionModel& progression;
        AppSettingsController& settings;
        DesktopChatFriendsPort& friends;
        // The removal at sign-out closes the camera through it.
        CompanionRemovalCameraRelay& removalCamera;
        // The radial menu's camera button opens the framing through it.
        DesktopRadialCameraRelay& radialCamera;
    };

    explicit CameraParts(const Needs& needs);
    ~CameraParts();

    CameraParts(const CameraParts&) = delete;
    CameraParts& operator=(const CameraParts&) = delete;

    std::unique_ptr<PlumoraScreenCaptureShareableContentCache> captureContent;
    std::unique_ptr<PlumoraDesktopPhotoCapture> photoCapture;
    std::unique_ptr<PlumoraDesktopVideoCapture> videoCapture;
    std::unique_ptr<PlumoraDesktopVideoTrimExport> trimExport;
    // The mark drawn on photos.
    std::unique_ptr<PlumoraBrandAssets> brand;
    // The framing's state and the steps every capture shares.
    std::unique_ptr<DesktopCameraFraming> framingState;
    std::unique_ptr<DesktopCameraReview> reviewState;
    std::unique_ptr<DesktopCameraPhoto> photo;
    std::unique_ptr<DesktopCameraRecording> recording;
    std::unique_ptr<DesktopCameraController> camera;
    // The framing overlay's and the review sheet's models.
    std::unique_ptr<DesktopCameraFramingModel> framing;
    std::unique_ptr<DesktopCameraReviewModel> review;
    // The recording bar's model, in the shell's strip window.
    std::unique_ptr<DesktopCameraRecordingHudModel> recordingHud;
    // Signing out closes the camera while it lives.
    std::unique_ptr<CompanionRemovalCameraRelay::Joined> removalCameraJoined;
    // The radial menu offers the camera button while the framing lives.
    std::unique_ptr<DesktopRadialCameraRelay::Joined> radialCameraJoined;
};

} // namespace plumora
