#pragma once

#include <QObject>

#include <memory>

namespace plumora {

class AppStateParts;
class SettingsParts;
class ProactivityParts;
class RemindersParts;
class CameraParts;
class CreatorSubsystemParts;
class BrowserParts;
class ShopParts;
class SocialParts;
class ChatParts;
class CompanionParts;
class SpeechParts;
class MenuParts;
class MenuPagesSubsystemParts;
class AccountParts;
class NookParts;
class InventoryParts;
class DesktopSubsystemParts;
class DesktopSelectorParts;
class CompanionLifecycleParts;
class GagsParts;
class DesktopAutonomyParts;
class ChatTurnParts;
class ToolsParts;
class DesktopInteractionParts;
class RewardLedgerParts;
class RewardsSubsystemParts;
class SocialSubsystemParts;
class ProgressionSyncParts;
class SettingsPageParts;
class MeetingParts;
class VoiceParts;
class OnboardingParts;
class ApplicationLifecycle;
class ProgressionParts;
struct AppModelEnvironment;

// The hub: builds the subsystem compositions in layer order, each from the ones below it, and
// hands each composition out whole; the shell gives the views the parts they bind to. It holds no
// logic and forwards to no part: an operation lives on the part that owns its state, and a part
// is added to its subsystem's composition, not here. `main` builds the one model; nothing reaches
// it through a global.
class AppModel : public QObject
{
    Q_OBJECT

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
    NookParts& nookParts() const;
    InventoryParts& inventoryParts() const;
    DesktopSubsystemParts& desktopSubsystemParts() const;
    CompanionLifecycleParts& companionLifecycleParts() const;
    GagsParts& gagsParts() const;
    DesktopAutonomyParts& desktopAutonomyParts() const;
    ChatTurnParts& chatTurnParts() const;
    ToolsParts& toolsParts() const;
    DesktopInteractionParts& desktopInteractionParts() const;
    RewardsSubsystemParts& rewardsSubsystemParts() const;
    SocialSubsystemParts& socialSubsystemParts() const;
    ProgressionSyncParts& progressionSyncParts() const;
    ProgressionParts& progressionParts() const;
    RewardLedgerParts& rewardLedgerParts() const;
    MenuPagesSubsystemParts& menuPagesSubsystemParts() const;
    SettingsPageParts& settingsPageParts() const;
    DesktopSelectorParts& desktopSelectorParts() const;
    // Null on a platform without audio streams or a window list.
    MeetingParts* meetingParts() const;
    RemindersParts& remindersParts() const;
    CameraParts& cameraParts() const;
    ProactivityParts& proactivityParts() const;
    VoiceParts& voiceParts() const;
    OnboardingParts& onboardingParts() const;
    CreatorSubsystemParts& creatorSubsystemParts() const;
    BrowserParts& browserParts() const;

    // Start-up, activation and quitting, as the shell calls them.
    ApplicationLifecycle& lifecycle() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace plumora
