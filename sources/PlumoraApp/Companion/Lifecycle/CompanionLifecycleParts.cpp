#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"

#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/Speech/SpeechParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionMenuFacts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

CompanionLifecycleParts::Needs CompanionLifecycleParts::Needs::from(
    const AppCommonParts& common, SettingsParts& settingsParts, CompanionParts& companionParts,
    SpeechParts& speechParts, MenuParts& menuParts, AccountParts& accountParts,
    DesktopStageParts& desktopStageParts, DesktopResponsesParts& desktopResponsesParts,
    DesktopPlacementParts& desktopPlacementParts)
{
    return Needs{.env = common.env,
                 .access = common.access,
                 .companionStats = *settingsParts.companionStats,
                 .status = common.status,
                 .animationParts = *companionParts.animationParts,
                 .animationResolution = *companionParts.animationResolution,
                 .companionPlayback = *companionParts.companionPlayback,
                 .companionScene = common.companionScene,
                 .companionSelection = *companionParts.companionSelection,
                 .desktopChat = *companionParts.desktopChat,
                 .companionSpeech = *speechParts.companionSpeech,
                 .speechPlayback = speechParts.speechPlayback.get(),
                 .menu = *menuParts.menu,
                 .account = *accountParts.account,
                 .accountChat = *accountParts.chatSteps,
                 .accountCompanion = *accountParts.companionSteps,
                 .desktopStage = *desktopStageParts.desktopStage,
                 .figureSettling = *desktopStageParts.figureSettling,
                 .desktopTravel = *desktopStageParts.desktopTravel,
                 .desktopLanding = *desktopResponsesParts.desktopLanding,
                 .desktopResponses = *desktopResponsesParts.desktopResponses,
                 .presenceMoments = *desktopResponsesParts.presenceMoments,
                 .placement = *desktopPlacementParts.placement};
}

CompanionLifecycleParts::CompanionLifecycleParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    swapWalks = std::make_unique<CompanionSwapStageRelay>();
    notchPresence = std::make_unique<CompanionNotchPresenceRelay>();
    swapResets = std::make_unique<CompanionSwapResetsRelay>();
    removalCamera = std::make_unique<CompanionRemovalCameraRelay>();
    companionSwap = std::make_unique<CompanionSwapChoreography>(
        CompanionSwapChoreography::Parts{.clock = env.clock,
                                         .random = env.random,
                                         .scene = m_needs.companionScene,
                                         .selection = m_needs.companionSelection,
                                         .stage = m_needs.desktopStage,
                                         .placement = m_needs.placement,
                                         .responses = m_needs.desktopResponses,
                                         .landing = m_needs.desktopLanding,
                                         .travel = m_needs.desktopTravel,
                                         .resolution = m_needs.animationResolution,
                                         .reactions = *m_needs.animationParts.reactions(),
                                         .chat = m_needs.desktopChat,
                                         .status = m_needs.status,
                                         .speech = m_needs.companionSpeech,
                                         .walks = *swapWalks,
                                         .notchPresence = *notchPresence,
                                         .resets = *swapResets,
                                         .speechAudio = m_needs.speechPlayback});
    pickerOnboarding = std::make_unique<CompanionPickerOnboardingRelay>();
    companionActivation = std::make_unique<CompanionActivation>(
        CompanionActivation::Parts{.clock = env.clock,
                                   .scene = m_needs.companionScene,
                                   .selection = m_needs.companionSelection,
                                   .menu = m_needs.menu,
                                   .status = m_needs.status,
                                   .access = m_needs.access,
                                   .swap = *companionSwap,
                                   .account = m_needs.account,
                                   .overlay = env.overlay,
                                   .picker = *pickerOnboarding,
                                   .analytics = env.analytics,
                                   .diagnostics = env.diagnostics});
    companionRemoval =
        std::make_unique<CompanionRemoval>(CompanionRemoval::Parts{.clock = env.clock,
                                                                   .defaults = env.defaults,
                                                                   .scene = m_needs.companionScene,
                                                                   .selection = m_needs.companionSelection,
                                                                   .stage = m_needs.desktopStage,
                                                                   .placement = m_needs.placement,
                                                                   .chat = m_needs.desktopChat,
                                                                   .landing = m_needs.desktopLanding,
                                                                   .resolution = m_needs.animationResolution,
                                                                   .swap = *companionSwap,
                                                                   .activation = *companionActivation,
                                                                   .stats = m_needs.companionStats,
                                                                   .chatSteps = m_needs.accountChat,
                                                                   .walks = *swapWalks,
                                                                   .notchPresence = *notchPresence,
                                                                   .camera = *removalCamera});
    accountCompanionJoined =
        std::make_unique<AccountCompanionStepsRelay::Joined>(m_needs.accountCompanion, *companionRemoval);
    companionInspector = std::make_unique<CompanionInspector>(
        CompanionInspector::Parts{.clock = env.clock,
                                  .random = env.random,
                                  .scene = m_needs.companionScene,
                                  .playback = m_needs.companionPlayback,
                                  .reactions = *m_needs.animationParts.reactions(),
                                  .stage = m_needs.desktopStage,
                                  .placement = m_needs.placement,
                                  .responses = m_needs.desktopResponses,
                                  .moments = m_needs.presenceMoments,
                                  .menu = m_needs.menu,
                                  .status = m_needs.status,
                                  .account = m_needs.account,
                                  .chat = m_needs.desktopChat,
                                  .settling = m_needs.figureSettling});
    companionMenuFacts = std::make_unique<CompanionMenuFacts>(m_needs.companionScene);
    QObject::connect(&m_needs.companionSelection, &CompanionPackSelection::fellBackToCompanion,
                     &m_needs.placement, [this](const QString& displayName) {
                         m_needs.placement.presentCompanionActivationBanner(displayName.toUpper());
                     });
    // The menu's tabs follow the selected pack, the tray's sleeping badge the runtime state
    // (every assignment of it publishes; the tray compares before it redraws).
    menuCompanionJoined =
        std::make_unique<MenuCompanionRelay::Joined>(m_needs.menu.relays().companion, *companionMenuFacts);
    QObject::connect(&m_needs.companionScene, &CompanionSceneModel::selectedPackChanged, &m_needs.menu,
                     &MenuRoutingModel::menuTabsChanged);
    QObject::connect(&m_needs.companionScene, &CompanionSceneModel::stateChanged, &m_needs.menu,
                     &MenuPanelModel::queuedReminderChanged);
}

CompanionLifecycleParts::~CompanionLifecycleParts() = default;

} // namespace plumora
