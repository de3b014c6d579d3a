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

QuestsPageParts& AppModel::questsPageParts() const
{
    return *d->questsPageParts;
}

DeveloperPageParts& AppModel::developerPageParts() const
{
    return *d->developerPageParts;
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

IntegrationsPageParts& AppModel::integrationsPageParts() const
{
    return *d->integrationsPageParts;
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

FriendsParts& AppModel::friendsParts() const
{
    return *d->friendsParts;
}

GiftsParts& AppModel::giftsParts() const
{
    return *d->giftsParts;
}

EmojiParts& AppModel::emojiParts() const
{
    return *d->emojiParts;
}

DesktopSelectorParts& AppModel::desktopSelectorParts() const
{
    return *d->desktopSelectorParts;
}

RewardRevealParts& AppModel::rewardRevealParts() const
{
    return *d->rewardRevealParts;
}

RemindersParts& AppModel::remindersParts() const
{
    return *d->remindersParts;
}

CameraParts& AppModel::cameraParts() const
{
    return *d->cameraParts;
}

CreatorParts& AppModel::creatorParts() const
{
    return *d->creatorParts;
}

CreatorPageParts& AppModel::creatorPageParts() const
{
    return *d->creatorPageParts;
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

} // namespace plumora
