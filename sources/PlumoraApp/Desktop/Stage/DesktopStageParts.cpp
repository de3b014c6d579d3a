#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPreviewImageRefresh.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"
#include "PlumoraApp/Desktop/Stage/CompanionSwitchResets.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageLiveActivityRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Desktop/Stage/NotchDashboardLayerModel.h"
#include "PlumoraApp/Desktop/Stage/NotchDashboardLayerRow.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Desktop/Stage/StageFloatLooks.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraPlatformKit/Power/ScreenInactivityMonitor.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

DesktopStageParts::DesktopStageParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    desktopStage = std::make_unique<DesktopStageModel>(DesktopStageModel::Parts{.clock = env.clock,
                                                                                .overlay = env.overlay,
                                                                                .settings = &m_needs.settings,
                                                                                .access = &m_needs.access});
    autonomy = std::make_unique<DesktopAutonomyRelay>();
    autonomyRequests = std::make_unique<DesktopAutonomyRequests>();
    presentationConditions = std::make_unique<DesktopPresentationConditionsRelay>(
        DesktopPresentationConditionsRelay::Parts{.scene = m_needs.companionScene, .stage = *desktopStage});
    contextMemory = std::make_unique<DesktopContextMemoryRelay>();
    figureSettling = std::make_unique<DesktopFigureSettling>(
        DesktopFigureSettling::Parts{.stage = *desktopStage,
                                     .scene = m_needs.companionScene,
                                     .playback = m_needs.companionPlayback,
                                     .resolution = m_needs.animationResolution,
                                     .viewTransaction = m_needs.animationParts.viewTransaction()});
    desktopTravel =
        std::make_unique<DesktopTravelPlanner>(DesktopTravelPlanner::Parts{.stage = *desktopStage,
                                                                           .scene = m_needs.companionScene,
                                                                           .random = env.random,
                                                                           .autonomy = *autonomy,
                                                                           .memory = *contextMemory});
    suppressionTracker = std::make_unique<BrowserAwarenessSuppressionTracker>(env.clock);
    overlayLayers = std::make_unique<OverlayLayerRegistry>();
    overlayRoot = std::make_unique<OverlayRootState>(suppressionTracker.get(), overlayLayers.get());
    stageActions = std::make_unique<DesktopStageActionsRelay>();
    desktopStageState = std::make_unique<DesktopCompanionStageState>(DesktopCompanionStageState::Parts{
        .stage = *desktopStage, .clock = env.clock, .layers = *overlayLayers, .actions = *stageActions});
    notchFacts = std::make_unique<NotchDashboardFactsRelay>();
    notchDashboard = std::make_unique<NotchOverlayDashboardModel>(
        NotchOverlayDashboardModel::Parts{.scene = m_needs.companionScene,
                                          .facts = *notchFacts,
                                          .screens = env.platform.screens.get(),
                                          .settings = &m_needs.settings,
                                          .tracker = suppressionTracker.get()});
    sleepZBursts = std::make_unique<SleepZBurstSource>(env.random);
    notchDashboardLayer = std::make_unique<NotchDashboardLayerModel>(
        NotchDashboardLayerModel::Parts{.dashboard = *notchDashboard,
                                        .scene = m_needs.companionScene,
                                        .progressionDisplay = m_needs.progressionDisplay,
                                        .sleepZBursts = *sleepZBursts,
                                        .nook = m_needs.nookOverlay});
    NotchDashboardLayerRow::add(*overlayLayers, *notchDashboardLayer);
    companionSwitch = std::make_unique<CompanionSwitchResets>(
        CompanionSwitchResets::Parts{.scene = m_needs.companionScene,
                                     .stage = *desktopStage,
                                     .animation = m_needs.animationParts,
                                     .preview = m_needs.companionPreview,
                                     .shop = m_needs.shop,
                                     .nook = m_needs.nook,
                                     .menu = m_needs.menu});
    stageLiveActivity = std::make_unique<DesktopStageLiveActivityRelay>();
    motionSegments = std::make_unique<CompanionDesktopMotionSegmentsRelay>();
    stageRenderClock = std::make_unique<DesktopStageRenderClock>(
        DesktopStageRenderClock::Parts{.clock = env.clock,
                                       .stage = *desktopStage,
                                       .stageState = *desktopStageState,
                                       .root = *overlayRoot,
                                       .liveActivity = *stageLiveActivity,
                                       .motion = *motionSegments});
    QObject::connect(&m_needs.companionPlayback, &CompanionPlaybackModel::desktopPlaybackKeptAlive,
                     stageRenderClock.get(), &DesktopStageRenderClock::wakeForLivePlayback);
    notchFraming = std::make_unique<NotchFramingTimeScaleLink>(m_needs.companionPlayback);
    // A loaded scene plays on the figure's own clock, a still picture standing in for a missing
    // one on the stage's: either change may end the resting clock's sleep.
    QObject::connect(&m_needs.companionScene, &CompanionSceneModel::companionSceneChanged,
                     stageRenderClock.get(), &DesktopStageRenderClock::wake);
    desktopStage->renderPlayback()->follow(m_needs.companionScene);
    desktopStage->measureFeetOf(m_needs.companionScene);
    if (ScreenInactivityMonitor* inactivity = env.platform.screenInactivity.get()) {
        overlayRoot->setScreensaverSystemActive(inactivity->isInactive());
        QObject::connect(inactivity, &ScreenInactivityMonitor::inactiveChanged, overlayRoot.get(),
                         &OverlayRootState::setScreensaverSystemActive);
    }
    // A switch's steps, in the order the selection gives them; the speech stops first on leaving
    // (its composition is built before this one).
    CompanionPackSelection& selection = m_needs.companionSelection;
    CompanionSwitchResets& resets = *companionSwitch;
    QObject::connect(&selection, &CompanionPackSelection::previousCompanionLeaving, desktopStage.get(),
                     [&resets] { resets.leaveShopTryOn(); });
    QObject::connect(&selection, &CompanionPackSelection::previousCompanionScenesCleared, desktopStage.get(),
                     [&resets] {
                         resets.resetDesktopResponseState();
                         resets.clearNotchActivityPlanCache();
                     });
    QObject::connect(&selection, &CompanionPackSelection::companionSwitchSettling, desktopStage.get(),
                     [&resets](const CompanionPack* pack) {
                         resets.refreshCompanionPreviewImage(pack);
                         resets.resetNookForActiveCompanion();
                         resets.showHomeIfActiveMenuTabHidden();
                         resets.settleAfterCompanionSwitch();
                     });
    QObject::connect(&selection, &CompanionPackSelection::companionSceneInstalled, desktopStage.get(),
                     [&resets] { resets.clearNotchActivityPlanCache(); });
    desktopStageState->setEmotion(m_needs.companionScene.state().emotion);
    QObject::connect(&m_needs.companionScene, &CompanionSceneModel::stateChanged, desktopStageState.get(),
                     [this] { desktopStageState->setEmotion(m_needs.companionScene.state().emotion); });
    showMenuPanelOnStage();
    QObject::connect(&m_needs.menu, &MenuRoutingModel::menuPresentedChanged, desktopStageState.get(),
                     [this] { showMenuPanelOnStage(); });
}

void DesktopStageParts::showMenuPanelOnStage()
{
    DesktopStageFacts facts = desktopStageState->facts();
    facts.menuPanelOpen = m_needs.menu.menuPresented();
    desktopStageState->setFacts(facts);
}

DesktopStageParts::~DesktopStageParts() = default;

} // namespace plumora
