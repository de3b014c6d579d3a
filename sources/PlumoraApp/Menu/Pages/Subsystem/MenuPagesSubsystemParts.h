#pragma once

#include <QUrl>

#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
class AccountModel;
class AccountParts;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsController;
class AppSettingsModel;
class AppStatusModel;
class BrainrotMusicSession;
class BreakReminders;
class CommunityChatController;
class CommunityChatPageParts;
class CommunityChatStateModel;
class CompanionActivation;
class CompanionConversationBeats;
class CompanionInspector;
class CompanionLifecycleParts;
class CompanionPackSelection;
class CompanionParts;
class CompanionPresenceMoments;
class CompanionQuestKnock;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionVoiceOutputControl;
class DailyStreakSession;
class DesktopAutonomyController;
class DesktopAutonomyParts;
class DesktopChatModel;
class DesktopContextMonitor;
class DesktopDevTestJump;
class DesktopInteractionController;
class DesktopInteractionParts;
class DesktopLocomotionController;
class DesktopLocomotionParts;
class DesktopOrbitalPatting;
class DesktopPlacementParts;
class DesktopResponsesParts;
class DesktopSnapPerchController;
class DesktopStageModel;
class DesktopStageParts;
class DeveloperPageParts;
class DoomscrollSwarmSession;
class DoruCallSession;
class DoruGlitchSession;
class DoruJobChaseSession;
class DoruPeekSession;
class EmberSession;
class EmojiParts;
class FriendDevHooks;
class FriendDirectChat;
class FriendEmojiReceive;
class FriendEmojiSending;
class FriendGiftCourierTuning;
class FriendGiftDeliveryFlow;
class FriendGiftDevPreview;
class FriendGiftPreviewWardrobe;
class FriendGiftSending;
class FriendsController;
class FriendsPageParts;
class FriendsParts;
class GagsParts;
class GiftsParts;
class IntegrationsPageParts;
class IntegrationsSession;
class MenuHomeParts;
class MenuParts;
class MenuRoutingModel;
class NookCustomizationActions;
class NookParts;
class NookPresentationModel;
class PlacementModel;
class ProactivityCheckInSession;
class ProactivityParts;
class ProgressionModel;
class ProgressionParts;
class QuestKnockParts;
class QuestsPageParts;
class QuestsSurfaceModel;
class RealtimeVoiceController;
class RewardGrantQueue;
class RewardLedgerParts;
class RewardsParts;
class SettingsParts;
class ShopParts;
class ShopStateModel;
class ShopWalletLoader;
class SocialParts;
class SpeechParts;
class TalkativenessModel;
class ToolsParts;
class UserCalendar;
class UserStateModel;
class VoiceParts;
class VoiceSessionSurface;
class WordOfDayLanguageStore;

// The menu panel's pages over many features: friends, community chat, quests, integrations, the
// developer tab and home, each its library's composition, registered with the menu's page
// registry as they are made and destroyed in reverse. Built after voice, whose conversation the
// home page's talk button and the developer's "Realtime" tile start.
class MenuPagesSubsystemParts
{
public:
    // The parts of the subsystems below the pages that they show and drive.
    struct Needs
    {
        static Needs
        from(const AppCommonParts& common, SettingsParts& settingsParts, ShopParts& shopParts,
             SocialParts& socialParts, CompanionParts& companionParts, RewardLedgerParts& rewardLedgerParts,
             ProgressionParts& progressionParts, SpeechParts& speechParts, MenuParts& menuParts,
             AccountParts& accountParts, NookParts& nookParts, DesktopStageParts& desktopStageParts,
             DesktopResponsesParts& desktopResponsesParts, DesktopPlacementParts& desktopPlacementParts,
             DesktopLocomotionParts& desktopLocomotionParts, CompanionLifecycleParts& companionLifecycleParts,
             GagsParts& gagsParts, ProactivityParts& proactivityParts,
             DesktopAutonomyParts& desktopAutonomyParts, QuestKnockParts& questKnockParts,
             RewardsParts& rewardsParts, FriendsParts& friendsParts, EmojiParts& emojiParts,
             GiftsParts& giftsParts, DesktopInteractionParts& desktopInteractionParts, ToolsParts& toolsParts,
             VoiceParts& voiceParts);
        const AppModelEnvironment& env;
        const UserCalendar& calendar;
        MenuRoutingModel& menu;
        AppStatusModel& status;
        const AppSettingsModel& settings;
        const AccessModel& access;
        AccountModel& account;
        UserStateModel& userState;
        ProgressionModel& progression;
        ShopStateModel& shop;
        ShopWalletLoader& wallet;
        RewardGrantQueue& rewardGrants;
        DailyStreakSession& streak;
        const QuestsSurfaceModel& questsSurface;
        WordOfDayLanguageStore& wordOfDayLanguage;
        CompanionSceneModel& companionScene;
        CompanionPackSelection& companionSelection;
        CompanionActivation& companionActivation;
        DesktopChatModel& desktopChat;
        DesktopInteractionController& desktopInteraction;
        PlacementModel& placement;
        NookPresentationModel& nookPresentation;
        NookCustomizationActions& nookActions;
        CommunityChatStateModel& communityChat;
        CommunityChatController& communityChatController;
        // The backend's public picture storage, when a backend is configured.
        std::optional<QUrl> publicPictures;
        FriendsController& friends;
        FriendDirectChat& directChat;
        FriendGiftSending& giftSending;
        FriendGiftPreviewWardrobe& giftPreviewWardrobe;
        FriendGiftDevPreview& giftPreview;
        FriendEmojiSending& emojiSending;
        FriendEmojiReceive& emojiReceive;
        IntegrationsSession& integrations;
        // None while the voice agent is off.
        RealtimeVoiceController* realtimeVoice = nullptr;
        const VoiceSessionSurface& voiceSession;
        // What only the developer tab's cards read and drive.
        CompanionInspector& inspector;
        CompanionPresenceMoments& presenceMoments;
        DesktopStageModel& desktopStage;
        DesktopLocomotionController& locomotion;
        DesktopSnapPerchController& snapPerch;
        DesktopDevTestJump& devTestJump;
        DesktopOrbitalPatting& patting;
        DesktopAutonomyController& autonomy;
        const DesktopContextMonitor& desktopContext;
        TalkativenessModel& talkativeness;
        CompanionVoiceOutputControl& voiceOutput;
        const CompanionSpeechController& speechController;
        CompanionConversationBeats& conversationBeats;
        AppSettingsController& settingsController;
        ProactivityCheckInSession& proactivity;
        BreakReminders& breakReminders;
        DoomscrollSwarmSession& doomscrollSwarm;
        BrainrotMusicSession& brainrotMusic;
        DoruCallSession& doruCall;
        DoruPeekSession& doruPeek;
        DoruGlitchSession& doruGlitch;
        DoruJobChaseSession& doruJobChase;
        FriendGiftDeliveryFlow& giftDelivery;
        FriendGiftCourierTuning& giftCourierTuning;
        FriendDevHooks& friendsDev;
        CompanionQuestKnock& questKnock;
        EmberSession& ember;
    };

    explicit MenuPagesSubsystemParts(const Needs& needs);
    ~MenuPagesSubsystemParts();
    MenuPagesSubsystemParts(const MenuPagesSubsystemParts&) = delete;
    MenuPagesSubsystemParts& operator=(const MenuPagesSubsystemParts&) = delete;

    std::unique_ptr<FriendsPageParts> friends;
    std::unique_ptr<CommunityChatPageParts> communityChat;
    std::unique_ptr<QuestsPageParts> quests;
    std::unique_ptr<IntegrationsPageParts> integrations;
    std::unique_ptr<DeveloperPageParts> developer;
    std::unique_ptr<MenuHomeParts> home;
};

} // namespace plumora
