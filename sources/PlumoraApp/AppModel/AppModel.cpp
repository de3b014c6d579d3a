#include "PlumoraApp/AppModel/AppModel.h"

#include "PlumoraApp/AppModel/AppModelPrivate.h"
#include "PlumoraApp/Lifecycle/QuietMoment/QuietMomentRule.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Tools/BrowserAgentDesktopPresence.h"
#include "PlumoraApp/Voice/RealtimeVoiceResearchUpdates.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraPlatformKit/PlatformServices.h"

namespace plumora {

AppModel::AppModel(const AppModelEnvironment& environment, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(environment))
{
    const AppModelEnvironment& env = d->environment;
    d->state = std::make_unique<AppStateParts>(env);
    const AppFoundationParts foundation = d->state->foundation(env);
    // Early: the stage, the chat and the tools show and start the browser agent's runs.
    d->browserParts = std::make_unique<BrowserParts>(BrowserParts::Needs::from(foundation));
    d->settingsParts = std::make_unique<SettingsParts>(SettingsParts::Needs::from(foundation));
    d->shopParts = std::make_unique<ShopParts>(ShopParts::Needs::from(foundation, *d->settingsParts));
    d->socialParts = std::make_unique<SocialParts>(SocialParts::Needs::from(foundation, *d->settingsParts));
    d->chatParts = std::make_unique<ChatParts>(ChatParts::Needs::from(foundation));
    d->companionParts = std::make_unique<CompanionParts>(
        CompanionParts::Needs::from(foundation, *d->settingsParts, *d->chatParts));
    const AppCommonParts common{foundation, *d->settingsParts->settings, *d->settingsParts->status,
                                *d->companionParts->companionScene};
    // Before the progression: its claims pay into the grant queue and the ember.
    d->rewardLedger = std::make_unique<RewardLedgerParts>(RewardLedgerParts::Needs::from(common));
    d->progressionParts = std::make_unique<ProgressionParts>(ProgressionParts::Needs::from(
        common, *d->settingsParts, *d->socialParts, *d->chatParts, *d->companionParts,
        *d->rewardLedger->rewardGrants, *d->rewardLedger->ember));
    d->speechParts = std::make_unique<SpeechParts>(SpeechParts::Needs::from(
        common, *d->settingsParts, *d->chatParts, *d->companionParts, *d->progressionParts));
    d->menuParts = std::make_unique<MenuParts>(MenuParts::Needs::from(
        common, *d->settingsParts, *d->socialParts, *d->companionParts, *d->speechParts));
    d->accountParts = std::make_unique<AccountParts>(
        AccountParts::Needs::from(common, *d->settingsParts, *d->socialParts, *d->menuParts));
    d->nookParts = std::make_unique<NookParts>(
        NookParts::Needs::from(common, *d->companionParts, *d->progressionParts, *d->accountParts->account));
    // The figure's stage, responses, placement and locomotion; the companion's lifecycle is built
    // over them.
    d->desktopSubsystem = std::make_unique<DesktopSubsystemParts>(DesktopSubsystemParts::Needs::from(
        common, *d->settingsParts, *d->socialParts, *d->companionParts, *d->progressionParts, *d->speechParts,
        *d->nookParts, *d->menuParts, *d->accountParts));
    d->companionLifecycleParts =
        std::make_unique<CompanionLifecycleParts>(CompanionLifecycleParts::Needs::from(
            common, *d->settingsParts, *d->companionParts, *d->speechParts, *d->menuParts, *d->accountParts,
            *d->desktopSubsystem->stage, *d->desktopSubsystem->responses, *d->desktopSubsystem->placement));
    d->gagsParts = std::make_unique<GagsParts>(
        GagsParts::Needs::from(common, *d->companionParts, *d->desktopSubsystem->stage,
                               *d->desktopSubsystem->placement, *d->desktopSubsystem->locomotion));
    d->proactivityParts = std::make_unique<ProactivityParts>(ProactivityParts::Needs::from(
        common, *d->chatParts, *d->companionParts, *d->progressionParts, *d->desktopSubsystem->stage,
        *d->desktopSubsystem->responses, *d->companionLifecycleParts));
    d->desktopAutonomyParts = std::make_unique<DesktopAutonomyParts>(DesktopAutonomyParts::Needs::from(
        common, *d->socialParts, *d->companionParts, *d->speechParts, *d->menuParts,
        *d->desktopSubsystem->stage, *d->desktopSubsystem->responses, *d->desktopSubsystem->placement,
        *d->desktopSubsystem->locomotion, *d->companionLifecycleParts, *d->proactivityParts->proactivity,
        *d->proactivityParts->breakReminders, *d->gagsParts->sessions, *d->gagsParts->ambientEvents,
        *d->gagsParts->windowVacuum));
    d->chatTurnParts = std::make_unique<ChatTurnParts>(ChatTurnParts::Needs::from(
        common, *d->chatParts, *d->companionParts, *d->progressionParts, *d->speechParts, *d->accountParts,
        *d->desktopSubsystem->stage, *d->desktopSubsystem->placement, *d->desktopAutonomyParts,
        *d->proactivityParts->motivationalNote));
    // What the user types may start the party music.
    QObject::connect(d->chatTurnParts->turn.get(), &DesktopChatTurnController::userTextSubmitted,
                     d->gagsParts->brainrotMusic.get(), &BrainrotMusicSession::noteUserText);
    // Every context the desktop applies feeds the swarm's watch, with autonomy's view of the user.
    QObject::connect(d->desktopAutonomyParts->desktopContext.get(), &DesktopContextMonitor::contextApplied,
                     d->gagsParts->doomscrollSwarm.get(),
                     [swarm = d->gagsParts->doomscrollSwarm.get(),
                      autonomy = d->desktopAutonomyParts->autonomy.get()](const ContextSnapshot& snapshot) {
                         swarm->noteContext(snapshot, autonomy->gates());
                     });
    d->rewardsSubsystem = std::make_unique<RewardsSubsystemParts>(RewardsSubsystemParts::Needs::from(
        common, *d->settingsParts, *d->chatParts, *d->companionParts, *d->rewardLedger, *d->progressionParts,
        *d->menuParts, *d->accountParts, *d->desktopSubsystem->stage, *d->desktopSubsystem->responses,
        *d->desktopSubsystem->locomotion, *d->companionLifecycleParts, *d->chatTurnParts));
    d->progressionSyncParts = std::make_unique<ProgressionSyncParts>(
        ProgressionSyncParts::Needs::from(common, *d->rewardLedger, *d->progressionParts, *d->accountParts));
    d->inventoryParts = std::make_unique<InventoryParts>(InventoryParts::Needs::from(
        common, *d->settingsParts, *d->rewardLedger, *d->progressionParts, *d->menuParts, *d->nookParts));
    d->socialSubsystem = std::make_unique<SocialSubsystemParts>(SocialSubsystemParts::Needs::from(
        common, *d->shopParts, *d->socialParts, *d->companionParts, *d->rewardLedger, *d->progressionParts,
        *d->menuParts, *d->accountParts, *d->desktopSubsystem->stage, *d->desktopSubsystem->placement,
        *d->desktopSubsystem->locomotion, *d->desktopAutonomyParts, *d->progressionSyncParts));
    d->desktopInteractionParts =
        std::make_unique<DesktopInteractionParts>(DesktopInteractionParts::Needs::from(
            common, *d->settingsParts, *d->socialParts, *d->chatParts, *d->companionParts,
            *d->progressionParts, *d->speechParts, *d->menuParts, *d->accountParts,
            *d->desktopSubsystem->stage, *d->desktopSubsystem->responses, *d->desktopSubsystem->placement,
            *d->desktopSubsystem->locomotion, *d->companionLifecycleParts, *d->gagsParts,
            *d->desktopAutonomyParts, *d->chatTurnParts, *d->rewardsSubsystem->questKnock, *d->inventoryParts,
            *d->socialSubsystem->friends, *d->socialSubsystem->emoji->sending, *d->browserParts));
    d->cameraParts = std::make_unique<CameraParts>(CameraParts::Needs::from(
        common, *d->settingsParts, *d->companionParts, *d->progressionParts, *d->speechParts,
        *d->accountParts, *d->desktopSubsystem->stage, *d->desktopSubsystem->placement,
        *d->desktopSubsystem->locomotion, *d->companionLifecycleParts, *d->desktopAutonomyParts,
        *d->socialSubsystem->friends, *d->desktopInteractionParts));
    d->settingsPageParts = std::make_unique<SettingsPageParts>(SettingsPageParts::Needs::from(
        common, *d->settingsParts, *d->speechParts, *d->menuParts, *d->accountParts,
        *d->desktopSubsystem->stage, *d->desktopSubsystem->placement));
    d->remindersParts = std::make_unique<RemindersParts>(
        RemindersParts::Needs::from(common, *d->chatParts, *d->companionParts, *d->desktopSubsystem->stage,
                                    *d->proactivityParts, *d->chatTurnParts, *d->settingsPageParts));
    d->toolsParts = std::make_unique<ToolsParts>(ToolsParts::Needs::from(
        common, *d->settingsParts, *d->chatParts, *d->companionParts, *d->speechParts, *d->accountParts,
        *d->desktopSubsystem->stage, *d->desktopSubsystem->responses, *d->desktopSubsystem->placement,
        *d->desktopSubsystem->locomotion, *d->desktopAutonomyParts, *d->chatTurnParts, *d->remindersParts,
        *d->browserParts));
    if (d->desktopAutonomyParts->contextCapture)
        d->meetingParts = MeetingParts::make(MeetingParts::Needs::from(
            common, *d->companionParts, *d->desktopSubsystem->stage, *d->desktopSubsystem->placement,
            *d->companionLifecycleParts, *d->desktopAutonomyParts));
    d->voiceParts = std::make_unique<VoiceParts>(VoiceParts::Needs::from(
        common, *d->chatParts, *d->companionParts, *d->progressionParts, *d->speechParts, *d->menuParts,
        *d->accountParts, *d->desktopSubsystem->stage, *d->desktopSubsystem->responses,
        *d->desktopSubsystem->locomotion, *d->gagsParts, *d->desktopAutonomyParts, *d->chatTurnParts,
        *d->settingsPageParts, *d->browserParts, *d->toolsParts->integrations,
        *d->desktopInteractionParts->voicePushToTalk));
    // The pages come after voice: home's talk button and the developer's "Realtime" tile start
    // and end the conversation.
    d->menuPagesSubsystem = std::make_unique<MenuPagesSubsystemParts>(MenuPagesSubsystemParts::Needs::from(
        common, *d->settingsParts, *d->shopParts, *d->socialParts, *d->companionParts, *d->rewardLedger,
        *d->progressionParts, *d->speechParts, *d->menuParts, *d->accountParts, *d->nookParts,
        *d->desktopSubsystem->stage, *d->desktopSubsystem->responses, *d->desktopSubsystem->placement,
        *d->desktopSubsystem->locomotion, *d->companionLifecycleParts, *d->gagsParts, *d->proactivityParts,
        *d->desktopAutonomyParts, *d->rewardsSubsystem->questKnock, *d->rewardsSubsystem->rewards,
        *d->socialSubsystem->friends, *d->socialSubsystem->emoji, *d->socialSubsystem->gifts,
        *d->desktopInteractionParts, *d->toolsParts, *d->voiceParts));
    // The browser agent's finished research that no voice conversation took is said on the desktop.
    QObject::connect(
        d->voiceParts->researchUpdates.get(), &RealtimeVoiceResearchUpdates::outcomeLeftForDesktop,
        d->toolsParts->browserAgentPresence.get(), &BrowserAgentDesktopPresence::sayOutcomeOnDesktop);
    d->desktopSelectorParts = std::make_unique<DesktopSelectorParts>(DesktopSelectorParts::Needs::from(
        common, *d->menuParts, *d->companionLifecycleParts, *d->menuPagesSubsystem->home->normalizedPreviews,
        *d->desktopSubsystem->stage));
    d->onboardingParts = std::make_unique<OnboardingParts>(OnboardingParts::Needs::from(
        common, *d->settingsParts, *d->companionParts, *d->speechParts, *d->menuParts, *d->accountParts,
        *d->desktopSubsystem->stage, *d->desktopSubsystem->placement, *d->desktopSubsystem->locomotion,
        *d->companionLifecycleParts, *d->chatTurnParts, *d->desktopInteractionParts, *d->cameraParts,
        *d->voiceParts, *d->gagsParts, *d->settingsPageParts, *d->menuPagesSubsystem->home,
        *d->menuPagesSubsystem->developer));
    d->creatorSubsystem = std::make_unique<CreatorSubsystemParts>(CreatorSubsystemParts::Needs::from(
        common, *d->settingsParts, *d->companionParts, *d->speechParts, *d->menuParts,
        *d->desktopSubsystem->stage, *d->desktopSubsystem->placement, *d->desktopSubsystem->locomotion,
        *d->companionLifecycleParts, *d->gagsParts, *d->desktopAutonomyParts, *d->chatTurnParts));
    d->lifecycle = std::make_unique<ApplicationLifecycle>(ApplicationLifecycleParts{
        .clock = env.clock,
        .paths = env.paths,
        .processEnvironment = env.processEnvironment,
        .quietMoment = std::make_unique<QuietMomentRule>(
            QuietMomentRule::Owners{.conversation = *d->companionParts->animationParts->conversation(),
                                    .speech = *d->speechParts->companionSpeech,
                                    .menu = *d->menuParts->menu,
                                    .stage = *d->desktopSubsystem->stage->desktopStage,
                                    .signIn = *d->accountParts->account->profileAuth()}),
        .status = common.status,
        .settings = common.settings,
        .packs = *d->companionParts->companionSelection,
        .access = common.access,
        .featureFlags = *d->settingsParts->remoteFeatureFlags,
        .account = *d->accountParts->account,
        .desktop = *d->desktopAutonomyParts->autonomy,
        .engagement = *d->rewardsSubsystem->rewards->engagement,
        .friends = *d->socialSubsystem->friends->friends,
        .gifts = *d->socialSubsystem->gifts->delivery,
        .care = *d->progressionParts->careDecay,
        .meetingPresence = d->meetingParts ? d->meetingParts->retreat.get() : nullptr,
        .onboarding = *d->onboardingParts->lifecycle,
        .companionPicker = *d->onboardingParts->picker,
        .launchAtLogin = *d->settingsParts->settingsController,
        .diagnostics = env.diagnostics,
        .updater = env.updater,
        .analytics = env.analytics,
        .permissions = env.platform.permissions.get()});
}

// Teardown: the lifecycle first, which cancels the bootstrap task before anything it calls goes;
// then the compositions in reverse order of construction, each before the ones it was handed.
AppModel::~AppModel()
{
    d->lifecycle.reset();
    // A routine still running finishes now, while every part it touches is alive.
    d->desktopAutonomyParts->autonomy->stopDesktopRoaming();
}

} // namespace plumora
