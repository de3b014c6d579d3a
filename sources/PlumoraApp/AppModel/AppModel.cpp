#include "PlumoraApp/AppModel/AppModel.h"

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Lifecycle/QuietMoment/QuietMomentRule.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"

namespace plumora {

struct AppModel::Private
{
    explicit Private(const AppModelEnvironment& env) : environment(env) {}

    AppModelEnvironment environment;
    // In layer order: each is built from the ones above it and destroyed before them.
    std::unique_ptr<AppStateParts> state;
    std::unique_ptr<SettingsParts> settingsParts;
    std::unique_ptr<SocialParts> socialParts;
    std::unique_ptr<MenuParts> menuParts;
    std::unique_ptr<AccountParts> accountParts;
    std::unique_ptr<CompanionParts> companionParts;
    std::unique_ptr<ChatParts> chatParts;
    std::unique_ptr<SpeechParts> speechParts;
    std::unique_ptr<DesktopParts> desktopParts;
    std::unique_ptr<ChatTurnParts> chatTurnParts;
    std::unique_ptr<DesktopLifeParts> desktopLifeParts;
    std::unique_ptr<CompanionLifecycleParts> companionLifecycleParts;
    std::unique_ptr<DesktopInteractionParts> desktopInteractionParts;
    // Built last, after every part whose steps it calls, and destroyed first (see ~AppModel).
    std::unique_ptr<ApplicationLifecycle> lifecycle;
};

AppModel::AppModel(const AppModelEnvironment& environment, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(environment))
{
    const AppModelEnvironment& env = d->environment;
    d->state = std::make_unique<AppStateParts>(env);
    d->settingsParts = std::make_unique<SettingsParts>(env, *d->state);
    d->socialParts = std::make_unique<SocialParts>(env, *d->state, *d->settingsParts);
    d->menuParts = std::make_unique<MenuParts>(env, *d->state, *d->settingsParts, *d->socialParts);
    d->accountParts =
        std::make_unique<AccountParts>(env, *d->state, *d->settingsParts, *d->socialParts, *d->menuParts);
    d->companionParts = std::make_unique<CompanionParts>(env, *d->state, *d->settingsParts, *d->menuParts);
    d->chatParts = std::make_unique<ChatParts>(env, *d->state, *d->menuParts, *d->companionParts);
    d->speechParts = std::make_unique<SpeechParts>(env, *d->state, *d->settingsParts, *d->menuParts,
                                                   *d->companionParts, *d->chatParts);
    d->desktopParts =
        std::make_unique<DesktopParts>(env, *d->state, *d->settingsParts, *d->socialParts, *d->menuParts,
                                       *d->accountParts, *d->companionParts, *d->chatParts, *d->speechParts);
    d->chatTurnParts =
        std::make_unique<ChatTurnParts>(env, *d->state, *d->settingsParts, *d->socialParts, *d->accountParts,
                                        *d->companionParts, *d->chatParts, *d->speechParts, *d->desktopParts);
    d->desktopLifeParts = std::make_unique<DesktopLifeParts>(
        env, *d->state, *d->settingsParts, *d->menuParts, *d->companionParts, *d->chatParts, *d->speechParts,
        *d->desktopParts, *d->chatTurnParts);
    d->companionLifecycleParts = std::make_unique<CompanionLifecycleParts>(
        env, *d->state, *d->settingsParts, *d->menuParts, *d->accountParts, *d->companionParts, *d->chatParts,
        *d->speechParts, *d->desktopParts, *d->chatTurnParts, *d->desktopLifeParts);
    d->desktopInteractionParts = std::make_unique<DesktopInteractionParts>(
        env, *d->state, *d->settingsParts, *d->socialParts, *d->menuParts, *d->accountParts,
        *d->companionParts, *d->chatParts, *d->speechParts, *d->desktopParts, *d->chatTurnParts,
        *d->desktopLifeParts, *d->companionLifecycleParts);

    BootstrapPorts ports;
    ports.access = d->state->access.get();
    ports.packs = d->companionParts->companionSelection.get();
    ports.account = d->accountParts->account.get();
    ports.desktop = d->desktopLifeParts->desktopBootstrap.get();
    ports.featureFlags = d->menuParts->remoteFeatureFlagsBridge.get();
    ports.launchAtLogin = d->settingsParts->launchAtLoginBootstrap.get();
    d->lifecycle = std::make_unique<ApplicationLifecycle>(
        ApplicationLifecycleServices{.clock = env.clock,
                                     .paths = env.paths,
                                     .processEnvironment = env.processEnvironment,
                                     .quietMoment = std::make_unique<QuietMomentRule>(QuietMomentRule::Owners{
                                         .conversation = *d->companionParts->animationParts->conversation(),
                                         .speech = *d->speechParts->companionSpeech,
                                         .menu = *d->menuParts->menu,
                                         .stage = *d->desktopParts->desktopStage,
                                         .signIn = *d->accountParts->account->profileAuth()}),
                                     .diagnostics = env.diagnostics,
                                     .updater = env.updater,
                                     .analytics = env.analytics,
                                     .permissions = env.platform.permissions.get()},
        *d->settingsParts->status, *d->settingsParts->settings, ports);
}

// Teardown: the lifecycle first, which cancels the bootstrap task before anything it calls goes;
// then the compositions in reverse order of construction, each before the ones it was handed.
AppModel::~AppModel()
{
    d->lifecycle.reset();
    // A routine still running finishes now, while every part it touches is alive.
    d->desktopLifeParts->autonomy->stopDesktopRoaming();
    // The summary seal borrows the history keychain, which goes before the chat services.
    d->chatParts->chatServices->setHistoryKeychain(nullptr);
}

void AppModel::setOverlayHost(OverlayHost* overlay)
{
    d->companionParts->companionSelection->setOverlayHost(overlay);
    d->menuParts->menu->setOverlayHost(overlay);
    d->state->nook->setOverlayHost(overlay);
    d->desktopParts->desktopStage->neighbours().overlay = overlay;
    d->menuParts->menuScaffold->setOverlayHost(overlay);
    d->accountParts->account->setOverlayHost(overlay);
    d->chatTurnParts->desktopChatComposer->setOverlayHost(overlay);
    d->companionLifecycleParts->companionActivation->neighbours().overlay = overlay;
}

const AppModelEnvironment& AppModel::environment() const
{
    return d->environment;
}

AppStateParts& AppModel::stateParts() const
{
    return *d->state;
}

ApplicationLifecycle& AppModel::lifecycle() const
{
    return *d->lifecycle;
}

SettingsParts& AppModel::settingsParts() const
{
    return *d->settingsParts;
}

SocialParts& AppModel::socialParts() const
{
    return *d->socialParts;
}

MenuParts& AppModel::menuParts() const
{
    return *d->menuParts;
}

AccountParts& AppModel::accountParts() const
{
    return *d->accountParts;
}

CompanionParts& AppModel::companionParts() const
{
    return *d->companionParts;
}

ChatParts& AppModel::chatParts() const
{
    return *d->chatParts;
}

SpeechParts& AppModel::speechParts() const
{
    return *d->speechParts;
}

DesktopParts& AppModel::desktopParts() const
{
    return *d->desktopParts;
}

ChatTurnParts& AppModel::chatTurnParts() const
{
    return *d->chatTurnParts;
}

DesktopLifeParts& AppModel::desktopLifeParts() const
{
    return *d->desktopLifeParts;
}

CompanionLifecycleParts& AppModel::companionLifecycleParts() const
{
    return *d->companionLifecycleParts;
}

DesktopInteractionParts& AppModel::desktopInteractionParts() const
{
    return *d->desktopInteractionParts;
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
    return d->chatParts->desktopChat.get();
}

CompanionSpeechStateModel* AppModel::companionSpeech() const
{
    return d->speechParts->companionSpeech.get();
}

DesktopStageModel* AppModel::desktopStage() const
{
    return d->desktopParts->desktopStage.get();
}

PlacementModel* AppModel::placement() const
{
    return d->desktopParts->placement.get();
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
    return d->desktopParts->overlayRoot.get();
}

DesktopCompanionStageState* AppModel::desktopStageState() const
{
    return d->desktopParts->desktopStageState.get();
}

NotchOverlayDashboardModel* AppModel::notchDashboard() const
{
    return d->desktopParts->notchDashboard.get();
}

SleepZBurstSource* AppModel::sleepZBursts() const
{
    return d->desktopParts->sleepZBursts.get();
}

AccountModel* AppModel::account() const
{
    return d->accountParts->account.get();
}

DesktopInteractionController* AppModel::desktopInteraction() const
{
    return d->chatTurnParts->desktopInteraction.get();
}

DesktopChatComposerModel* AppModel::desktopChatComposer() const
{
    return d->chatTurnParts->desktopChatComposer.get();
}

CompanionVoiceOutputControl* AppModel::voiceOutput() const
{
    return d->speechParts->voiceOutput.get();
}

DesktopChatNookModel* AppModel::desktopChatNook() const
{
    return d->chatTurnParts->desktopChatNook.get();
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
