#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The parts the properties name, complete for the generated meta-object code.
Q_MOC_INCLUDE("PlumoraApp/AppModel/AppModelParts.h")

namespace plumora {

class AccessModel;
class AccountModel;
class AppSettingsController;
class AppSettingsModel;
class AppStateParts;
class SettingsParts;
class ShopParts;
class SocialParts;
class ChatParts;
class CompanionParts;
class SpeechParts;
class MenuParts;
class AccountParts;
class InventoryParts;
class QuestsPageParts;
class DesktopStageParts;
class DesktopResponsesParts;
class DesktopPlacementParts;
class CompanionLifecycleParts;
class DesktopLocomotionParts;
class DesktopAutonomyParts;
class ChatTurnParts;
class QuestKnockParts;
class DesktopInteractionParts;
class RewardsParts;
class ProgressionSyncParts;
class MenuHomeParts;
class SettingsPageModel;
class SettingsPageParts;
class CompanionSelectorOverlayModel;
class RewardRevealOverlayModel;
class RewardRevealParts;
class AppStatusModel;
class ApplicationLifecycle;
class BugReportController;
class CommunityChatStateModel;
class CompanionActivation;
class CompanionInspector;
class CompanionPackSelection;
class CompanionSceneModel;
class CompanionSpeechStateModel;
class CompanionStatsModel;
class CompanionVoiceOutputControl;
class DesktopChatComposerModel;
class DesktopChatModel;
class DesktopChatNookModel;
class DesktopCompanionStageState;
class DesktopCursorAttentionTracker;
class DesktopInteractionController;
class DesktopOnboardingCoachmarkLook;
class DesktopStageModel;
class InventoryFeeding;
class MenuHeaderModel;
class MenuReleaseNotesModel;
class MenuRoutingModel;
class MenuScaffoldModel;
class NookPresentationModel;
class NotchOverlayDashboardModel;
class OverlayHost;
class OverlayRootState;
class PlacementModel;
class PlumoraViewClock;
class ProgressionDisplayModel;
class ProgressionModel;
class ProgressionParts;
class ShopStateModel;
class ShopWalletLoader;
class SleepZBurstSource;
class SpeechCaptureSession;
class UserStateModel;
struct AppModelEnvironment;

// The hub: builds the subsystem compositions in layer order, each from the ones below it, and
// exposes the parts the views bind to. It holds no logic; an operation lives on the part that owns
// its state, and a part is added to its subsystem's composition, not here. `main` builds the one
// model; nothing reaches it through a global.
class AppModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built once by main and handed to the views")
    Q_PROPERTY(plumora::AppStatusModel* status READ status CONSTANT)
    Q_PROPERTY(plumora::AppSettingsModel* settings READ settings CONSTANT)
    Q_PROPERTY(plumora::AccessModel* access READ access CONSTANT)
    Q_PROPERTY(plumora::ShopStateModel* shop READ shop CONSTANT)
    Q_PROPERTY(plumora::ShopWalletLoader* walletLoader READ walletLoader CONSTANT)
    Q_PROPERTY(plumora::NookPresentationModel* nook READ nook CONSTANT)
    Q_PROPERTY(plumora::CommunityChatStateModel* communityChat READ communityChat CONSTANT)
    Q_PROPERTY(plumora::MenuRoutingModel* menu READ menu CONSTANT)
    Q_PROPERTY(plumora::ProgressionDisplayModel* progressionDisplay READ progressionDisplay CONSTANT)
    Q_PROPERTY(plumora::ProgressionModel* progression READ progression CONSTANT)
    Q_PROPERTY(plumora::UserStateModel* userState READ userState CONSTANT)
    Q_PROPERTY(plumora::CompanionSceneModel* companionScene READ companionScene CONSTANT)
    Q_PROPERTY(plumora::CompanionPackSelection* companionSelection READ companionSelection CONSTANT)
    Q_PROPERTY(plumora::DesktopChatModel* desktopChat READ desktopChat CONSTANT)
    Q_PROPERTY(plumora::CompanionSpeechStateModel* companionSpeech READ companionSpeech CONSTANT)
    Q_PROPERTY(plumora::DesktopStageModel* desktopStage READ desktopStage CONSTANT)
    Q_PROPERTY(plumora::PlacementModel* placement READ placement CONSTANT)
    Q_PROPERTY(plumora::PlumoraViewClock* viewClock READ viewClock CONSTANT)
    Q_PROPERTY(plumora::MenuScaffoldModel* menuScaffold READ menuScaffold CONSTANT)
    Q_PROPERTY(plumora::MenuReleaseNotesModel* menuReleaseNotes READ menuReleaseNotes CONSTANT)
    Q_PROPERTY(plumora::MenuHeaderModel* menuHeader READ menuHeader CONSTANT)
    Q_PROPERTY(plumora::OverlayRootState* overlayRoot READ overlayRoot CONSTANT)
    Q_PROPERTY(plumora::DesktopCompanionStageState* desktopStageState READ desktopStageState CONSTANT)
    Q_PROPERTY(plumora::NotchOverlayDashboardModel* notchDashboard READ notchDashboard CONSTANT)
    Q_PROPERTY(plumora::SleepZBurstSource* sleepZBursts READ sleepZBursts CONSTANT)
    Q_PROPERTY(plumora::AccountModel* account READ account CONSTANT)
    Q_PROPERTY(plumora::DesktopInteractionController* desktopInteraction READ desktopInteraction CONSTANT)
    Q_PROPERTY(plumora::DesktopChatComposerModel* desktopChatComposer READ desktopChatComposer CONSTANT)
    Q_PROPERTY(plumora::CompanionVoiceOutputControl* voiceOutput READ voiceOutput CONSTANT)
    Q_PROPERTY(plumora::DesktopChatNookModel* desktopChatNook READ desktopChatNook CONSTANT)
    Q_PROPERTY(plumora::CompanionActivation* companionActivation READ companionActivation CONSTANT)
    Q_PROPERTY(plumora::CompanionInspector* companionInspector READ companionInspector CONSTANT)
    Q_PROPERTY(plumora::AppSettingsController* settingsController READ settingsController CONSTANT)
    Q_PROPERTY(plumora::BugReportController* bugReport READ bugReport CONSTANT)
    Q_PROPERTY(plumora::CompanionStatsModel* companionStats READ companionStats CONSTANT)
    Q_PROPERTY(plumora::InventoryFeeding* inventoryFeeding READ inventoryFeeding CONSTANT)
    Q_PROPERTY(plumora::SpeechCaptureSession* speechCapture READ speechCapture CONSTANT)
    Q_PROPERTY(
        plumora::DesktopCursorAttentionTracker* cursorAttentionTracker READ cursorAttentionTracker CONSTANT)
    Q_PROPERTY(plumora::DesktopOnboardingCoachmarkLook* onboardingCoachmark READ onboardingCoachmark CONSTANT)

public:
    explicit AppModel(const AppModelEnvironment& environment, QObject* parent = nullptr);
    ~AppModel() override;

    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    const AppModelEnvironment& environment() const;

    // The subsystems, lowest first; each composition documents its parts.
    AppStateParts& stateParts() const;
    SettingsParts& settingsParts() const;
    ShopParts& shopParts() const;
    SocialParts& socialParts() const;
    ChatParts& chatParts() const;
    CompanionParts& companionParts() const;
    SpeechParts& speechParts() const;
    MenuParts& menuParts() const;
    AccountParts& accountParts() const;
    InventoryParts& inventoryParts() const;
    QuestsPageParts& questsPageParts() const;
    DesktopStageParts& desktopStageParts() const;
    DesktopResponsesParts& desktopResponsesParts() const;
    DesktopPlacementParts& desktopPlacementParts() const;
    CompanionLifecycleParts& companionLifecycleParts() const;
    DesktopLocomotionParts& desktopLocomotionParts() const;
    DesktopAutonomyParts& desktopAutonomyParts() const;
    ChatTurnParts& chatTurnParts() const;
    QuestKnockParts& questKnockParts() const;
    DesktopInteractionParts& desktopInteractionParts() const;
    RewardsParts& rewardsParts() const;
    ProgressionSyncParts& progressionSyncParts() const;
    ProgressionParts& progressionParts() const;
    MenuHomeParts& menuHomeParts() const;
    SettingsPageParts& settingsPageParts() const;
    RewardRevealParts& rewardRevealParts() const;

    // Start-up, activation and quitting, as the shell calls them.
    ApplicationLifecycle& lifecycle() const;

    // The shell's overlay, handed to every part that rebuilds, syncs or focuses it; unset in tests.
    void setOverlayHost(OverlayHost* overlay);

    // The views' parts.
    AppStatusModel* status() const;
    AppSettingsModel* settings() const;
    AccessModel* access() const;
    ShopStateModel* shop() const;
    ShopWalletLoader* walletLoader() const;
    NookPresentationModel* nook() const;
    CommunityChatStateModel* communityChat() const;
    MenuRoutingModel* menu() const;
    ProgressionDisplayModel* progressionDisplay() const;
    ProgressionModel* progression() const;
    UserStateModel* userState() const;
    CompanionSceneModel* companionScene() const;
    CompanionPackSelection* companionSelection() const;
    DesktopChatModel* desktopChat() const;
    CompanionSpeechStateModel* companionSpeech() const;
    DesktopStageModel* desktopStage() const;
    PlacementModel* placement() const;
    PlumoraViewClock* viewClock() const;
    MenuScaffoldModel* menuScaffold() const;
    MenuReleaseNotesModel* menuReleaseNotes() const;
    MenuHeaderModel* menuHeader() const;
    OverlayRootState* overlayRoot() const;
    DesktopCompanionStageState* desktopStageState() const;
    NotchOverlayDashboardModel* notchDashboard() const;
    CompanionSelectorOverlayModel* companionSelector() const;
    RewardRevealOverlayModel* rewardRevealOverlay() const;
    SleepZBurstSource* sleepZBursts() const;
    AccountModel* account() const;
    DesktopInteractionController* desktopInteraction() const;
    SettingsPageModel* settingsPage() const;
    DesktopChatComposerModel* desktopChatComposer() const;
    CompanionVoiceOutputControl* voiceOutput() const;
    DesktopChatNookModel* desktopChatNook() const;
    CompanionActivation* companionActivation() const;
    CompanionInspector* companionInspector() const;
    AppSettingsController* settingsController() const;
    BugReportController* bugReport() const;
    CompanionStatsModel* companionStats() const;
    InventoryFeeding* inventoryFeeding() const;
    SpeechCaptureSession* speechCapture() const;
    DesktopCursorAttentionTracker* cursorAttentionTracker() const;
    DesktopOnboardingCoachmarkLook* onboardingCoachmark() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace plumora
