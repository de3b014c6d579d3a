#pragma once

#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"

#include <memory>

namespace plumora {

// The hub's parts, shared by its construction (AppModel.cpp) and its accessors.
struct AppModel::Private
{
    explicit Private(const AppModelEnvironment& env) : environment(env) {}

    AppModelEnvironment environment;
    // In layer order: each is built from the ones above it and destroyed before them.
    std::unique_ptr<AppStateParts> state;
    std::unique_ptr<SettingsParts> settingsParts;
    std::unique_ptr<ShopParts> shopParts;
    std::unique_ptr<SocialParts> socialParts;
    std::unique_ptr<ChatParts> chatParts;
    std::unique_ptr<CompanionParts> companionParts;
    std::unique_ptr<RewardLedgerParts> rewardLedger;
    std::unique_ptr<ProgressionParts> progressionParts;
    std::unique_ptr<SpeechParts> speechParts;
    std::unique_ptr<MenuParts> menuParts;
    std::unique_ptr<AccountParts> accountParts;
    std::unique_ptr<NookParts> nookParts;
    // The figure's stage, responses, placement and locomotion; the companion's lifecycle is built
    // over them.
    std::unique_ptr<DesktopSubsystemParts> desktopSubsystem;
    std::unique_ptr<CompanionLifecycleParts> companionLifecycleParts;
    // Before autonomy, whose roaming waits while a gag holds the figure.
    std::unique_ptr<GagsParts> gagsParts;
    // Before autonomy, whose roaming loop asks it for check-ins until it is gone.
    std::unique_ptr<ProactivityParts> proactivityParts;
    std::unique_ptr<DesktopAutonomyParts> desktopAutonomyParts;
    std::unique_ptr<ChatTurnParts> chatTurnParts;
    std::unique_ptr<RewardsSubsystemParts> rewardsSubsystem;
    std::unique_ptr<ProgressionSyncParts> progressionSyncParts;
    std::unique_ptr<InventoryParts> inventoryParts;
    // The friends, their emoji and their gifts, over the rewards and the progression sync.
    std::unique_ptr<SocialSubsystemParts> socialSubsystem;
    std::unique_ptr<DesktopInteractionParts> desktopInteractionParts;
    std::unique_ptr<SettingsPageParts> settingsPageParts;
    // Absent on a platform without audio streams or a window list.
    std::unique_ptr<MeetingParts> meetingParts;
    std::unique_ptr<RemindersParts> remindersParts;
    // After the reminders, whose session its job-reminder tool edits.
    std::unique_ptr<ToolsParts> toolsParts;
    std::unique_ptr<CameraParts> cameraParts;
    std::unique_ptr<VoiceParts> voiceParts;
    // Over voice, whose conversation home's talk button and the developer's "Realtime" tile
    // start, and the interaction's petting, whose energy the developer's journey lab resets.
    std::unique_ptr<MenuPagesSubsystemParts> menuPagesSubsystem;
    std::unique_ptr<DesktopSelectorParts> desktopSelectorParts;
    std::unique_ptr<OnboardingParts> onboardingParts;
    std::unique_ptr<CreatorSubsystemParts> creatorSubsystem;
    std::unique_ptr<BrowserParts> browserParts;
    // Built last, after every part whose steps it calls, and destroyed first (see ~AppModel).
    std::unique_ptr<ApplicationLifecycle> lifecycle;
};

} // namespace plumora
