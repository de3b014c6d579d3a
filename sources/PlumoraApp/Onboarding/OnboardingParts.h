#pragma once

#include "PlumoraApp/Account/AccountCompanionPickerRelay.h"
#include "PlumoraApp/Account/AccountOnboardingStepsRelay.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionPickerOnboardingRelay.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnRelays.h"
#include "PlumoraApp/Desktop/Interaction/DesktopPreAuthIntroTapsRelay.h"
#include "PlumoraApp/Menu/MenuOnboardingRelay.h"
#include "PlumoraApp/Menu/Pages/Home/CompanionChooseConfirmRelay.h"
#include "PlumoraApp/Onboarding/Beats/DoruBreakIn.h"
#include "PlumoraApp/Onboarding/Beats/DoruLayeredPlayback.h"
#include "PlumoraApp/Onboarding/Beats/DoruPostAuthChoreography.h"
#include "PlumoraApp/Onboarding/Beats/DoruPostAuthContinuation.h"
#include "PlumoraApp/Onboarding/Beats/DoruTourChoreography.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingChoreographyHelpers.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingLinePresenter.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingNarratorArrival.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingPostAuthIntro.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingPreAuthIntro.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingStageChoreography.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingVoiceHotkeyBeat.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingWakeGreeting.h"
#include "PlumoraApp/Onboarding/Layers/OnboardingAutumnLeafLayer.h"
#include "PlumoraApp/Onboarding/Layers/OnboardingCloudCastLayer.h"
#include "PlumoraApp/Onboarding/Layers/OnboardingLayerClock.h"
#include "PlumoraApp/Onboarding/Layers/OnboardingNarratorControls.h"
#include "PlumoraApp/Onboarding/OnboardingArrivalFanfareHold.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingCompanionPicker.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingLifecycle.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingReplayRun.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingRuns.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/OnboardingRadialTour.h"

#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
class AccessibilitySettings;
class AccountModel;
class AccountParts;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsController;
class AppSettingsModel;
class AppStatusModel;
class CameraParts;
class ChatTurnParts;
class CompanionActivation;
class CompanionAnimationResolution;
class CompanionConversationBeats;
class CompanionHomeCardModel;
class CompanionLifecycleParts;
class CompanionPackSelection;
class CompanionParts;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionSpeechPlaybackController;
class CompanionViewTransaction;
class CompanionVoiceOutputControl;
class DesktopCameraController;
class DesktopChatModel;
class DesktopChatRouter;
class DesktopChatTurnController;
class DesktopCompanionStageState;
class DesktopInteractionController;
class DesktopInteractionParts;
class DesktopLocomotionController;
class DesktopLocomotionParts;
class DesktopOnboardingCoachmarkLook;
class DesktopPlacementParts;
class DesktopStageModel;
class DesktopStageParts;
class DeveloperPageParts;
class DeveloperRuntimeCardModel;
class DoruArrivalSession;
class GagsParts;
class MenuHomeParts;
class MenuParts;
class MenuRoutingModel;
class PlacementModel;
class RealtimeVoiceController;
class RealtimeVoiceOnboardingHandoff;
class SettingsPageModel;
class SettingsPageParts;
class SettingsParts;
class SpeechCaptureSession;
class SpeechParts;
class UserStateModel;
class VoiceParts;
class WakeWordListening;

// The onboarding: its session, the presenter of its lines, the companion's moves and talking
// loops, the cloud drop and the clean-ups of the stage, the runs and their start and cancel, and
// the line on screen carried to the desktop's coachmark card and to the stage, which places the
// card by the highlight; the sky and the falling leaf it draws over the stage during an arrival;
// the choose-confirm card on the menu's home card, whose "Confirm" starts the first run; the
// companion picker someone signed out meets first, and the intro that follows a confirmed pick
// (the narrated cloud arrival, the sleeping companion woken by two taps, its greeting). It answers the
// menu's and the account's questions about the onboarding, and ends an onboarding showing when the companion
// is switched or a voice hand-off ends.
class OnboardingParts
{
public:
    struct Needs
    {
        static Needs from(const AppCommonParts& common, SettingsParts& settingsParts,
                          CompanionParts& companionParts, SpeechParts& speechParts, MenuParts& menuParts,
                          AccountParts& accountParts, DesktopStageParts& desktopStageParts,
                          DesktopPlacementParts& desktopPlacementParts,
                          DesktopLocomotionParts& desktopLocomotionParts,
                          CompanionLifecycleParts& companionLifecycleParts, ChatTurnParts& chatTurnParts,
                          DesktopInteractionParts& desktopInteractionParts, CameraParts& cameraParts,
                          VoiceParts& voiceParts, GagsParts& gagsParts, SettingsPageParts& settingsPageParts,
                          MenuHomeParts& menuHomeParts, DeveloperPageParts& developerPageParts);
        const AppModelEnvironment& env;
        const UserStateModel& userState;
        CompanionSceneModel& companionScene;
        CompanionPlaybackModel& playback;
        DesktopOnboardingCoachmarkLook& coachmark;
        DesktopCompanionStageState& stageState;
        DesktopStageModel& desktopStage;
        AppStatusModel& status;
        const AppSettingsModel& settings;
        DesktopChatModel& desktopChat;
        DesktopChatTurnController& chatTurn;
        // The turn's stand-in for the onboarding's seed, which the choreography joins.
        ChatTurnOnboardingSeedRelay& chatTurnSeed;
        CompanionSpeechController& speech;
        CompanionVoiceOutputControl& voiceOutput;
        // None without an audio device.
        CompanionSpeechPlaybackController* speechPlayer;
        const DesktopLocomotionController& locomotion;
        SpeechCaptureSession& speechCapture;
        DesktopInteractionController& interaction;
        // The figure's stand-in for the intro before the sign-in, which the intro joins.
        DesktopPreAuthIntroTapsRelay& preAuthIntroTaps;
        MenuRoutingModel& menu;
        AccessModel& access;
        CompanionPackSelection& packSelection;
        CompanionActivation& companionActivation;
        // The activation's picker, which this composition joins for the picker's lifetime.
        CompanionPickerOnboardingRelay& pickerOnboarding;
        PlacementModel& placement;
        DesktopChatRouter& chatRouter;
        AccountModel& account;
        // The account's picker, which this composition joins for the picker's lifetime.
        AccountCompanionPickerRelay& accountPicker;
        // The account's relay of the onboarding's steps, which this composition joins for the
        // lifecycle's lifetime.
        AccountOnboardingStepsRelay& accountOnboarding;
        WakeWordListening& wakeWord;
        // None while the voice agent is off.
        RealtimeVoiceController* voice = nullptr;
        // What the next voice conversation is told of the onboarding.
        RealtimeVoiceOnboardingHandoff& voiceHandoff;
        // Reduce motion: the layers stand still.
        const AccessibilitySettings& accessibility;
        CompanionHomeCardModel& homeCard;
        // The card's choose-confirm, which this composition joins for the lifecycle's lifetime.
        CompanionChooseConfirmRelay& chooseConfirm;
        DesktopCameraController& camera;
        // Writes the sign-in-first companion's entry place without an animation.
        CompanionViewTransaction& viewTransaction;
        // The wake greeting lays its poses under the speaking mouth.
        CompanionConversationBeats& conversation;
        // The microphone request refreshes the permissions shown and spotlights a denied one.
        AppSettingsModel& permissionSettings;
        AppSettingsController& settingsController;
        // The pack's turn clip for the intro's turn.
        const CompanionAnimationResolution& animationResolution;
        // Arms no fanfare while an onboarding runs.
        DoruArrivalSession& doruArrival;
        // Their onboarding controls: restart, redo, complete or forget.
        SettingsPageModel& settingsPage;
        DeveloperRuntimeCardModel& developerRuntime;
    };

    explicit OnboardingParts(const Needs& needs);
    ~OnboardingParts();

    OnboardingParts(const OnboardingParts&) = delete;
    OnboardingParts& operator=(const OnboardingParts&) = delete;

    std::unique_ptr<OnboardingSession> session;
    std::unique_ptr<OnboardingLinePresenter> lines;
    std::unique_ptr<OnboardingCompanionMovement> movement;
    std::unique_ptr<OnboardingStageChoreography> choreography;
    std::unique_ptr<OnboardingCompanionPicker> picker;
    std::unique_ptr<OnboardingChoreographyHelpers> helpers;
    std::unique_ptr<OnboardingNarratorArrival> narrator;
    std::unique_ptr<OnboardingWakeGreeting> greeting;
    std::unique_ptr<DoruLayeredPlayback> doruLayered;
    std::unique_ptr<DoruBreakIn> doruBreakIn;
    std::unique_ptr<DoruPostAuthChoreography> doruPostAuth;
    // The end of the script after the sign-in and in a replay: the intro lines and their walk,
    // the microphone and the voice hint it parks on. The runs play them, so they come first.
    std::unique_ptr<OnboardingVoiceHotkeyBeat> hotkey;
    std::unique_ptr<OnboardingPostAuthIntro> postAuthIntro;
    // The tour of the radial menu the alternative script's continuation plays.
    std::unique_ptr<OnboardingRadialTour> radialTour;
    // The doru companion's poses beside the tour's lines and the hand-off line.
    std::unique_ptr<DoruTourChoreography> doruTour;
    // The doru family's own script after the sign-in and in a replay; the runs hand it that pack.
    std::unique_ptr<DoruPostAuthContinuation> doruContinuation;
    // The replay's arrival and the intro lines and voice hint both runs end on.
    std::unique_ptr<OnboardingReplayRun> replayRun;
    std::unique_ptr<OnboardingRuns> runs;
    std::unique_ptr<OnboardingPreAuthIntro> preAuthIntro;
    std::unique_ptr<OnboardingLifecycle> lifecycle;
    std::unique_ptr<OnboardingLayerClock> layerClock;
    std::unique_ptr<OnboardingCloudCastLayer> cloudCast;
    std::unique_ptr<OnboardingAutumnLeafLayer> autumnLeaf;
    std::unique_ptr<OnboardingArrivalFanfareHold> arrivalHold;
    // The narrator's subtitle bar and skip button on the stage.
    std::unique_ptr<OnboardingNarratorControls> narratorControls;
    // The picker answers the activation's cards and the account, and the lifecycle the account
    // and the home card's choose-confirm, while they live (last: these leave first).
    std::unique_ptr<CompanionPickerOnboardingRelay::Joined> pickerOnboardingJoined;
    std::unique_ptr<AccountCompanionPickerRelay::Joined> accountPickerJoined;
    std::unique_ptr<AccountOnboardingStepsRelay::Joined> accountOnboardingJoined;
    std::unique_ptr<CompanionChooseConfirmRelay::Joined> chooseConfirmJoined;
    // The menu asks the session while it lives.
    std::unique_ptr<MenuOnboardingRelay::Joined> menuOnboardingJoined;

private:
    // The parts below that were handed this composition's parts, which let go of them first:
    // last, so they leave first, once the run has ended.
    std::optional<DesktopPreAuthIntroTapsRelay::Joined> m_preAuthIntroJoined;
    std::optional<ChatTurnOnboardingSeedRelay::Joined> m_chatTurnSeedJoined;
};

} // namespace plumora
