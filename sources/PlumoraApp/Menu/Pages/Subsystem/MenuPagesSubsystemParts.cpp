#include "PlumoraApp/Menu/Pages/Subsystem/MenuPagesSubsystemParts.h"

#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Gags/GagsParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/Pages/CommunityChat/CommunityChatPageParts.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperPageParts.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageParts.h"
#include "PlumoraApp/Menu/Pages/Home/MenuHomeParts.h"
#include "PlumoraApp/Menu/Pages/Integrations/IntegrationsPageParts.h"
#include "PlumoraApp/Menu/Pages/Quests/QuestsPageParts.h"
#include "PlumoraApp/Nook/NookParts.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/Reminders/ProactivityParts.h"
#include "PlumoraApp/Rewards/QuestKnock/QuestKnockParts.h"
#include "PlumoraApp/Rewards/RewardLedgerParts.h"
#include "PlumoraApp/Rewards/RewardsParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Shop/ShopParts.h"
#include "PlumoraApp/Social/Community/SocialParts.h"
#include "PlumoraApp/Social/Emoji/EmojiParts.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraApp/Social/Gifts/GiftsParts.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraApp/Tools/ToolsParts.h"
#include "PlumoraApp/Voice/VoiceParts.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "PlumoraPlatformKit/PlatformServices.h"

namespace plumora {

MenuPagesSubsystemParts::Needs MenuPagesSubsystemParts::Needs::from(
    const AppCommonParts& common, SettingsParts& settingsParts, ShopParts& shopParts,
    SocialParts& socialParts, CompanionParts& companionParts, RewardLedgerParts& rewardLedgerParts,
    ProgressionParts& progressionParts, SpeechParts& speechParts, MenuParts& menuParts,
    AccountParts& accountParts, NookParts& nookParts, DesktopStageParts& desktopStageParts,
    DesktopResponsesParts& desktopResponsesParts, DesktopPlacementParts& desktopPlacementParts,
    DesktopLocomotionParts& desktopLocomotionParts, CompanionLifecycleParts& companionLifecycleParts,
    GagsParts& gagsParts, ProactivityParts& proactivityParts, DesktopAutonomyParts& desktopAutonomyParts,
    QuestKnockParts& questKnockParts, RewardsParts& rewardsParts, FriendsParts& friendsParts,
    EmojiParts& emojiParts, GiftsParts& giftsParts, DesktopInteractionParts& desktopInteractionParts,
    ToolsParts& toolsParts, VoiceParts& voiceParts)
{
    return Needs{.env = common.env,
                 .calendar = common.calendar,
                 .menu = *menuParts.menu,
                 .status = common.status,
                 .settings = common.settings,
                 .access = common.access,
                 .account = *accountParts.account,
                 .userState = common.userState,
                 .progression = *progressionParts.progression,
                 .shop = common.shop,
                 .wallet = *shopParts.walletLoader,
                 .rewardGrants = *rewardLedgerParts.rewardGrants,
                 .streak = *rewardsParts.streak,
                 .questsSurface = *rewardsParts.questsSurface,
                 .wordOfDayLanguage = *questKnockParts.wordOfDayLanguage,
                 .companionScene = common.companionScene,
                 .companionSelection = *companionParts.companionSelection,
                 .companionActivation = *companionLifecycleParts.companionActivation,
                 .desktopChat = *companionParts.desktopChat,
                 .desktopInteraction = *desktopInteractionParts.desktopInteraction,
                 .placement = *desktopPlacementParts.placement,
                 .nookPresentation = common.nook,
                 .nookActions = *nookParts.actions,
                 .communityChat = *socialParts.communityChat,
                 .communityChatController = *socialParts.communityChatController,
                 .publicPictures = socialParts.publicPictures,
                 .friends = *friendsParts.friends,
                 .directChat = *friendsParts.directChat,
                 .giftSending = *giftsParts.sending,
                 .giftPreviewWardrobe = *giftsParts.previewWardrobe,
                 .giftPreview = *giftsParts.preview,
                 .emojiSending = *emojiParts.sending,
                 .emojiReceive = *emojiParts.receive,
                 .integrations = *toolsParts.integrations,
                 .realtimeVoice = voiceParts.controller.get(),
                 .voiceSession = *voiceParts.surface,
                 .inspector = *companionLifecycleParts.companionInspector,
                 .presenceMoments = *desktopResponsesParts.presenceMoments,
                 .desktopStage = *desktopStageParts.desktopStage,
                 .locomotion = *desktopLocomotionParts.desktopLocomotion,
                 .snapPerch = *desktopLocomotionParts.desktopSnapPerch,
                 .devTestJump = *desktopLocomotionParts.devTestJump,
                 .patting = *desktopInteractionParts.orbitalPatting,
                 .autonomy = *desktopAutonomyParts.autonomy,
                 .desktopContext = *desktopAutonomyParts.desktopContext,
                 .talkativeness = *desktopResponsesParts.talkativeness,
                 .voiceOutput = *speechParts.voiceOutput,
                 .speechController = *speechParts.speechController,
                 .conversationBeats = *companionParts.animationParts->conversation(),
                 .settingsController = *settingsParts.settingsController,
                 .proactivity = *proactivityParts.proactivity,
                 .breakReminders = *proactivityParts.breakReminders,
                 .doomscrollSwarm = *gagsParts.doomscrollSwarm,
                 .brainrotMusic = *gagsParts.brainrotMusic,
                 .doruCall = *gagsParts.doruCall,
                 .doruPeek = *gagsParts.doruPeek,
                 .doruGlitch = *gagsParts.doruGlitch,
                 .doruJobChase = *gagsParts.doruJobChase,
                 .giftDelivery = *giftsParts.delivery,
                 .giftCourierTuning = *giftsParts.courierTuning,
                 .friendsDev = *friendsParts.dev,
                 .questKnock = *questKnockParts.questKnock,
                 .ember = *rewardLedgerParts.ember};
}

MenuPagesSubsystemParts::MenuPagesSubsystemParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    friends = std::make_unique<FriendsPageParts>(
        FriendsPageParts::Needs{.menu = needs.menu,
                                .communityChat = needs.communityChat,
                                .friends = needs.friends,
                                .directChat = needs.directChat,
                                .gifts = needs.giftSending,
                                .emoji = needs.emojiSending,
                                .access = needs.access,
                                .account = needs.account,
                                .userState = needs.userState,
                                .desktopChat = needs.desktopChat,
                                .pasteboard = *env.platform.pasteboard,
                                .clock = env.clock,
                                .status = needs.status,
                                .companionScene = needs.companionScene,
                                .giftPreviewWardrobe = needs.giftPreviewWardrobe,
                                .giftPreview = needs.giftPreview,
                                .emojiReceive = needs.emojiReceive,
                                .random = env.random});
    communityChat = std::make_unique<CommunityChatPageParts>(
        CommunityChatPageParts::Needs{.menu = needs.menu,
                                      .communityChat = needs.communityChat,
                                      .communityChatController = needs.communityChatController,
                                      .access = needs.access,
                                      .clock = env.clock,
                                      .publicPictures = needs.publicPictures});
    quests =
        std::make_unique<QuestsPageParts>(QuestsPageParts::Needs{.menu = needs.menu,
                                                                 .questsSurface = needs.questsSurface,
                                                                 .shop = needs.shop,
                                                                 .wallet = needs.wallet,
                                                                 .rewardGrants = needs.rewardGrants,
                                                                 .settings = needs.settings,
                                                                 .userState = needs.userState,
                                                                 .wordOfDayLanguage = needs.wordOfDayLanguage,
                                                                 .progression = needs.progression,
                                                                 .clock = env.clock,
                                                                 .calendar = needs.calendar});
    integrations = std::make_unique<IntegrationsPageParts>(
        IntegrationsPageParts::Needs{.menu = needs.menu,
                                     .session = needs.integrations,
                                     .settings = needs.settings,
                                     .resources = ResourceBundle(env.paths.resources())});
    developer = std::make_unique<DeveloperPageParts>(
        DeveloperPageParts::Needs{.runtime = {.menu = needs.menu,
                                              .inspector = needs.inspector,
                                              .moments = needs.presenceMoments,
                                              .status = needs.status,
                                              .settings = needs.settings,
                                              .snapPerch = needs.snapPerch,
                                              .locomotion = needs.locomotion,
                                              .autonomy = needs.autonomy,
                                              .breakReminders = needs.breakReminders,
                                              .doomscrollSwarm = needs.doomscrollSwarm,
                                              .brainrotMusic = needs.brainrotMusic,
                                              .doruCall = needs.doruCall,
                                              .doruPeek = needs.doruPeek,
                                              .doruGlitch = needs.doruGlitch,
                                              .doruJobChase = needs.doruJobChase,
                                              .scene = needs.companionScene,
                                              .analytics = env.analytics},
                                  .tuning = {.stage = needs.desktopStage,
                                             .placement = needs.placement,
                                             .talkativeness = needs.talkativeness,
                                             .settings = needs.settings,
                                             .voiceOutput = needs.voiceOutput,
                                             .speech = needs.speechController,
                                             .scene = needs.companionScene},
                                  .proactivity = needs.proactivity,
                                  .giftLab = {.flow = needs.giftDelivery,
                                              .preview = needs.giftPreview,
                                              .wardrobe = needs.giftPreviewWardrobe,
                                              .tuning = needs.giftCourierTuning,
                                              .scene = needs.companionScene,
                                              .status = needs.status},
                                  .conversationGestures = {.beats = needs.conversationBeats,
                                                           .scene = needs.companionScene,
                                                           .realtimeVoice = needs.realtimeVoice},
                                  .browserAwareness = {.context = needs.desktopContext,
                                                       .scene = needs.companionScene,
                                                       .settings = needs.settings},
                                  .diagnostics = {.controller = needs.settingsController,
                                                  .status = needs.status,
                                                  .menu = needs.menu,
                                                  .diagnostics = env.diagnostics},
                                  .jumpLab = {.devTestJump = needs.devTestJump,
                                              .scene = needs.companionScene,
                                              .chat = needs.desktopChat,
                                              .pasteboard = *env.platform.pasteboard},
                                  .engagementLab = {.questKnock = needs.questKnock,
                                                    .ember = needs.ember,
                                                    .rewardGrants = needs.rewardGrants,
                                                    .progression = needs.progression,
                                                    .userState = needs.userState,
                                                    .clock = env.clock,
                                                    .calendar = needs.calendar},
                                  .journeyLab = {.userState = needs.userState,
                                                 .progression = needs.progression,
                                                 .settings = needs.settings,
                                                 .friends = needs.friendsDev,
                                                 .patting = needs.patting,
                                                 .clock = env.clock,
                                                 .calendar = needs.calendar},
                                  .clock = env.clock,
                                  .scene = needs.companionScene,
                                  .stage = needs.desktopStage,
                                  .chat = needs.desktopChat});
    home =
        std::make_unique<MenuHomeParts>(MenuHomeParts::Needs{.env = env,
                                                             .menu = needs.menu,
                                                             .status = needs.status,
                                                             .shop = needs.shop,
                                                             .streak = needs.streak,
                                                             .rewardGrants = needs.rewardGrants,
                                                             .wallet = needs.wallet,
                                                             .userState = needs.userState,
                                                             .companionScene = needs.companionScene,
                                                             .companionSelection = needs.companionSelection,
                                                             .desktopChat = needs.desktopChat,
                                                             .companionActivation = needs.companionActivation,
                                                             .desktopInteraction = needs.desktopInteraction,
                                                             .placement = needs.placement,
                                                             .nookPresentation = needs.nookPresentation,
                                                             .nookActions = needs.nookActions,
                                                             .realtimeVoice = needs.realtimeVoice,
                                                             .voiceSession = needs.voiceSession});
}

MenuPagesSubsystemParts::~MenuPagesSubsystemParts() = default;

} // namespace plumora
