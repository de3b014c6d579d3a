#pragma once

#include <QUrl>

#include <memory>
#include <optional>

namespace plumora {

struct AppModelEnvironment;
class AccessModel;
class AccountModel;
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
class CompanionPackSelection;
class CompanionPresenceMoments;
class CompanionQuestKnock;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionVoiceOutputControl;
class DailyStreakSession;
class DesktopAutonomyController;
class DesktopChatModel;
class DesktopContextMonitor;
class DesktopDevTestJump;
class DesktopInteractionController;
class DesktopLocomotionController;
class DesktopOrbitalPatting;
class DesktopSnapPerchController;
class DesktopStageModel;
class DeveloperPageParts;
class DoomscrollSwarmSession;
class DoruCallSession;
class DoruGlitchSession;
class DoruJobChaseSession;
class DoruPeekSession;
class EmberSession;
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
class IntegrationsPageParts;
class IntegrationsSession;
class MenuHomeParts;
class MenuRoutingModel;
class NookCustomizationActions;
class NookPresentationModel;
class PlacementModel;
class ProactivityCheckInSession;
class ProgressionModel;
class QuestsPageParts;
class QuestsSurfaceModel;
class RealtimeVoiceController;
class RewardGrantQueue;
class ShopStateModel;
class ShopWalletLoader;
class TalkativenessModel;
class UserStateModel;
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
        const AppModelEnvironment& env;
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
