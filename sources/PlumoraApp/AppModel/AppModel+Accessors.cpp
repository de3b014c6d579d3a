#include "PlumoraApp/AppModel/AppModelPrivate.h"

// The hub's accessors: each composition it built, for the shell and the tests.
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

NookParts& AppModel::nookParts() const
{
    return *d->nookParts;
}

InventoryParts& AppModel::inventoryParts() const
{
    return *d->inventoryParts;
}

DesktopSubsystemParts& AppModel::desktopSubsystemParts() const
{
    return *d->desktopSubsystem;
}

CompanionLifecycleParts& AppModel::companionLifecycleParts() const
{
    return *d->companionLifecycleParts;
}

GagsParts& AppModel::gagsParts() const
{
    return *d->gagsParts;
}

DesktopAutonomyParts& AppModel::desktopAutonomyParts() const
{
    return *d->desktopAutonomyParts;
}

ChatTurnParts& AppModel::chatTurnParts() const
{
    return *d->chatTurnParts;
}

ToolsParts& AppModel::toolsParts() const
{
    return *d->toolsParts;
}

DesktopInteractionParts& AppModel::desktopInteractionParts() const
{
    return *d->desktopInteractionParts;
}

RewardsSubsystemParts& AppModel::rewardsSubsystemParts() const
{
    return *d->rewardsSubsystem;
}

SocialSubsystemParts& AppModel::socialSubsystemParts() const
{
    return *d->socialSubsystem;
}

DesktopSelectorParts& AppModel::desktopSelectorParts() const
{
    return *d->desktopSelectorParts;
}

RemindersParts& AppModel::remindersParts() const
{
    return *d->remindersParts;
}

CameraParts& AppModel::cameraParts() const
{
    return *d->cameraParts;
}

CreatorSubsystemParts& AppModel::creatorSubsystemParts() const
{
    return *d->creatorSubsystem;
}

BrowserParts& AppModel::browserParts() const
{
    return *d->browserParts;
}

ProactivityParts& AppModel::proactivityParts() const
{
    return *d->proactivityParts;
}

MeetingParts* AppModel::meetingParts() const
{
    return d->meetingParts.get();
}

VoiceParts& AppModel::voiceParts() const
{
    return *d->voiceParts;
}

OnboardingParts& AppModel::onboardingParts() const
{
    return *d->onboardingParts;
}

ProgressionSyncParts& AppModel::progressionSyncParts() const
{
    return *d->progressionSyncParts;
}

ProgressionParts& AppModel::progressionParts() const
{
    return *d->progressionParts;
}

RewardLedgerParts& AppModel::rewardLedgerParts() const
{
    return *d->rewardLedger;
}

MenuPagesSubsystemParts& AppModel::menuPagesSubsystemParts() const
{
    return *d->menuPagesSubsystem;
}

SettingsPageParts& AppModel::settingsPageParts() const
{
    return *d->settingsPageParts;
}

ApplicationLifecycle& AppModel::lifecycle() const
{
    return *d->lifecycle;
}

} // namespace plumora
