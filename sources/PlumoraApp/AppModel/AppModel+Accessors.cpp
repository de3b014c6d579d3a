#include "PlumoraApp/AppModel/AppModelPrivate.h"

// The hub's accessors: each part and model it built, for the views and the shell.
namespace plumora {

const AppModelEnvironment& AppModel::environment() const
{
    return d->environment;
}

AppStateParts& AppModel::stateParts() const
{
    return *d->state;
}

SettingsParts& AppModel::settingsParts() const
{
    return *d->settingsParts;
}

ShopParts& AppModel::shopParts() const
{
    return *d->shopParts;
}

SocialParts& AppModel::socialParts() const
{
    return *d->socialParts;
}

ChatParts& AppModel::chatParts() const
{
    return *d->chatParts;
}

CompanionParts& AppModel::companionParts() const
{
    return *d->companionParts;
}

SpeechParts& AppModel::speechParts() const
{
    return *d->speechParts;
}

MenuParts& AppModel::menuParts() const
{
    return *d->menuParts;
}

AccountParts& AppModel::accountParts() const
{
    return *d->accountParts;
}

InventoryParts& AppModel::inventoryParts() const
{
    return *d->inventoryParts;
}

QuestsPageParts& AppModel::questsPageParts() const
{
    return *d->questsPageParts;
}

DesktopStageParts& AppModel::desktopStageParts() const
{
    return *d->desktopStageParts;
}

DesktopResponsesParts& AppModel::desktopResponsesParts() const
{
    return *d->desktopResponsesParts;
}

DesktopPlacementParts& AppModel::desktopPlacementParts() const
{
    return *d->desktopPlacementParts;
}

CompanionLifecycleParts& AppModel::companionLifecycleParts() const
{
    return *d->companionLifecycleParts;
}

DesktopLocomotionParts& AppModel::desktopLocomotionParts() const
{
    return *d->desktopLocomotionParts;
}

DesktopAutonomyParts& AppModel::desktopAutonomyParts() const
{
    return *d->desktopAutonomyParts;
}

ChatTurnParts& AppModel::chatTurnParts() const
{
    return *d->chatTurnParts;
}

QuestKnockParts& AppModel::questKnockParts() const
{
    return *d->questKnockParts;
}

DesktopInteractionParts& AppModel::desktopInteractionParts() const
{
    return *d->desktopInteractionParts;
}

RewardsParts& AppModel::rewardsParts() const
{
    return *d->rewardsParts;
}

RewardRevealParts& AppModel::rewardRevealParts() const
{
    return *d->rewardRevealParts;
}

ProgressionSyncParts& AppModel::progressionSyncParts() const
{
    return *d->progressionSyncParts;
}

ProgressionParts& AppModel::progressionParts() const
{
    return *d->progressionParts;
}

ProgressionModel* AppModel::progression() const
{
    return d->progressionParts->progression.get();
}

MenuHomeParts& AppModel::menuHomeParts() const
{
    return *d->menuHomeParts;
}

SettingsPageParts& AppModel::settingsPageParts() const
{
    return *d->settingsPageParts;
}

ApplicationLifecycle& AppModel::lifecycle() const
{
    return *d->lifecycle;
}

AppStatusModel* AppModel::status() const
{
    return d->settingsParts->status.get();
}

AppSettingsModel* AppModel::settings() const
{
    return d->settingsParts->settings.get();
}

AccessModel* AppModel::access() const
{
    return d->state->access.get();
}

ShopStateModel* AppModel::shop() const
{
    return d->state->shop.get();
}

ShopWalletLoader* AppModel::walletLoader() const
{
    return d->shopParts->walletLoader.get();
}

NookPresentationModel* AppModel::nook() const
{
    return d->state->nook.get();
}

CommunityChatStateModel* AppModel::communityChat() const
{
    return d->socialParts->communityChat.get();
}

MenuRoutingModel* AppModel::menu() const
{
    return d->menuParts->menu.get();
}

ProgressionDisplayModel* AppModel::progressionDisplay() const
{
    return d->state->progressionDisplay.get();
}

UserStateModel* AppModel::userState() const
{
    return d->state->userState.get();
}

CompanionSceneModel* AppModel::companionScene() const
{
    return d->companionParts->companionScene.get();
}

CompanionPackSelection* AppModel::companionSelection() const
{
    return d->companionParts->companionSelection.get();
}

DesktopChatModel* AppModel::desktopChat() const
{
    return d->companionParts->desktopChat.get();
}

CompanionSpeechStateModel* AppModel::companionSpeech() const
{
    return d->speechParts->companionSpeech.get();
}

DesktopStageModel* AppModel::desktopStage() const
{
    return d->desktopStageParts->desktopStage.get();
}

PlacementModel* AppModel::placement() const
{
    return d->desktopPlacementParts->placement.get();
}

PlumoraViewClock* AppModel::viewClock() const
{
    return d->state->viewClock.get();
}

MenuScaffoldModel* AppModel::menuScaffold() const
{
    return d->menuParts->menuScaffold.get();
}

MenuReleaseNotesModel* AppModel::menuReleaseNotes() const
{
    return d->menuParts->menuReleaseNotes.get();
}

MenuHeaderModel* AppModel::menuHeader() const
{
    return d->menuParts->menuHeader.get();
}

OverlayRootState* AppModel::overlayRoot() const
{
    return d->desktopStageParts->overlayRoot.get();
}

DesktopCompanionStageState* AppModel::desktopStageState() const
{
    return d->desktopStageParts->desktopStageState.get();
}

CompanionSelectorOverlayModel* AppModel::companionSelector() const
{
    return d->desktopSelectorParts->companionSelector.get();
}

RewardRevealOverlayModel* AppModel::rewardRevealOverlay() const
{
    return d->rewardRevealParts->overlay.get();
}

NotchOverlayDashboardModel* AppModel::notchDashboard() const
{
    return d->desktopStageParts->notchDashboard.get();
}

SleepZBurstSource* AppModel::sleepZBursts() const
{
    return d->desktopStageParts->sleepZBursts.get();
}

AccountModel* AppModel::account() const
{
    return d->accountParts->account.get();
}

SettingsPageModel* AppModel::settingsPage() const
{
    return d->settingsPageParts->page.get();
}

DesktopInteractionController* AppModel::desktopInteraction() const
{
    return d->desktopInteractionParts->desktopInteraction.get();
}

DesktopChatComposerModel* AppModel::desktopChatComposer() const
{
    return d->desktopInteractionParts->desktopChatComposer.get();
}

CompanionVoiceOutputControl* AppModel::voiceOutput() const
{
    return d->speechParts->voiceOutput.get();
}

DesktopChatNookModel* AppModel::desktopChatNook() const
{
    return d->desktopInteractionParts->desktopChatNook.get();
}

CompanionActivation* AppModel::companionActivation() const
{
    return d->companionLifecycleParts->companionActivation.get();
}

CompanionInspector* AppModel::companionInspector() const
{
    return d->companionLifecycleParts->companionInspector.get();
}

AppSettingsController* AppModel::settingsController() const
{
    return d->settingsParts->settingsController.get();
}

BugReportController* AppModel::bugReport() const
{
    return d->settingsParts->bugReport.get();
}

CompanionStatsModel* AppModel::companionStats() const
{
    return d->settingsParts->companionStats.get();
}

InventoryFeeding* AppModel::inventoryFeeding() const
{
    return d->settingsParts->inventoryFeeding.get();
}

SpeechCaptureSession* AppModel::speechCapture() const
{
    return d->speechParts->speechCapture.get();
}

DesktopCursorAttentionTracker* AppModel::cursorAttentionTracker() const
{
    return d->desktopInteractionParts->cursorAttentionTracker.get();
}

DesktopOnboardingCoachmarkLook* AppModel::onboardingCoachmark() const
{
    return d->desktopInteractionParts->onboardingCoachmark.get();
}

} // namespace plumora
