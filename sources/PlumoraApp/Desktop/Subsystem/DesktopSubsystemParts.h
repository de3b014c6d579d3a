#pragma once

#include <memory>

namespace plumora {

class AccessModel;
class AccountModel;
class AccountParts;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class BugReportFactsRelay;
class CommunityChatController;
class CommunityChatStateModel;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPackSelection;
class CompanionParts;
class CompanionPlaybackModel;
class CompanionPreviewImageRefresh;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionSpeechPlacementRelay;
class CompanionSpeechPlaybackController;
class CompanionSpeechRecognizer;
class CompanionSpeechStateModel;
class CompanionThoughtSpeechGenerationRelay;
class CompanionVoiceOutputControl;
class DesktopChatModel;
class DesktopLocomotionParts;
class DesktopPlacementParts;
class DesktopResponsesParts;
class DesktopStageParts;
class MenuParts;
class NookCustomizationActions;
class NookParts;
class MenuRoutingModel;
class NookOverlayModel;
class NookPresentationModel;
class ProgressionDisplayModel;
class ProgressionModel;
class ProgressionParts;
class SettingsParts;
class ShopStateModel;
class SocialParts;
class SpeechCaptureSession;
class SpeechParts;
class SpineEventAudioPlayer;
class UserStateModel;

// The companion's figure on the desktop: the stage it stands on, its responses to what happens
// to it, where it is placed and how it walks, each its library's composition, made here in the
// order they use each other and destroyed in reverse.
class DesktopSubsystemParts
{
public:
    // The parts of the subsystems below this one that its compositions are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, SettingsParts& settingsParts,
                          SocialParts& socialParts, CompanionParts& companionParts,
                          ProgressionParts& progressionParts, SpeechParts& speechParts, NookParts& nookParts,
                          MenuParts& menuParts, AccountParts& accountParts);
        const AppModelEnvironment& env;
        AccessModel& access;
        NookPresentationModel& nook;
        ShopStateModel& shop;
        UserStateModel& userState;
        SpineEventAudioPlayer* spineEventAudio;
        AppSettingsModel& settings;
        AppStatusModel& status;
        // What a bug report tells of the companion and the account, joined by the placement.
        BugReportFactsRelay& reportFacts;
        CommunityChatStateModel& communityChat;
        CommunityChatController& communityChatController;
        ProgressionModel& progression;
        CompanionAnimationParts& animationParts;
        CompanionAnimationResolution& animationResolution;
        CompanionPlaybackModel& companionPlayback;
        CompanionPreviewImageRefresh& companionPreview;
        CompanionSceneModel& companionScene;
        CompanionPackSelection& companionSelection;
        DesktopChatModel& desktopChat;
        CompanionSpeechStateModel& companionSpeech;
        SpeechCaptureSession& speechCapture;
        CompanionSpeechController& speechController;
        // What the speech controller asks of the placement and the responses, which join them.
        CompanionSpeechPlacementRelay& speechPlacement;
        CompanionThoughtSpeechGenerationRelay& thoughtGeneration;
        CompanionSpeechPlaybackController* speechPlayback;
        CompanionSpeechRecognizer* speechRecognizer;
        CompanionVoiceOutputControl& voiceOutput;
        MenuRoutingModel& menu;
        AccountModel& account;
        // Opens the nook's editor for a companion sent there for editing.
        NookCustomizationActions& nookActions;
        // What the notch dashboard's layer draws: the sleep Zs' trigger, the nook under the notch.
        ProgressionDisplayModel& progressionDisplay;
        NookOverlayModel& nookOverlay;
    };

    explicit DesktopSubsystemParts(const Needs& needs);
    ~DesktopSubsystemParts();
    DesktopSubsystemParts(const DesktopSubsystemParts&) = delete;
    DesktopSubsystemParts& operator=(const DesktopSubsystemParts&) = delete;

    std::unique_ptr<DesktopStageParts> stage;
    // Over the stage: the reactions, the rest, the pickup and the landing.
    std::unique_ptr<DesktopResponsesParts> responses;
    // Over the responses: the placement, the figure and the overlay.
    std::unique_ptr<DesktopPlacementParts> placement;
    // Over the placement: walks, perches and the platforms.
    std::unique_ptr<DesktopLocomotionParts> locomotion;
};

} // namespace plumora
