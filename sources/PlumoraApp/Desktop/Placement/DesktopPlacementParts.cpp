#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Placement/ActivationBannerLayerModel.h"
#include "PlumoraApp/Desktop/Placement/ActivationBannerLayerRow.h"
#include "PlumoraApp/Desktop/Placement/BugReportAppFacts.h"
#include "PlumoraApp/Desktop/Placement/CommunityMentionPresenter.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/MenuCloseResponseSettling.h"
#include "PlumoraApp/Desktop/Placement/OverlayStageFeed.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/CompanionSwitchResets.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/BugReportFactsRelay.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

DesktopPlacementParts::DesktopPlacementParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    giftDeliveries = std::make_unique<PlacementGiftDeliveriesRelay>();
    notchPresence = std::make_unique<NotchPresenceControlRelay>();
    placement =
        std::make_unique<PlacementModel>(PlacementModel::Parts{.stage = m_needs.desktopStage,
                                                               .scene = m_needs.companionScene,
                                                               .playback = m_needs.companionPlayback,
                                                               .status = m_needs.status,
                                                               .defaults = env.defaults,
                                                               .random = env.random,
                                                               .resolution = m_needs.animationResolution,
                                                               .animation = m_needs.animationParts,
                                                               .landing = m_needs.desktopLanding,
                                                               .responses = m_needs.desktopResponses,
                                                               .talkativeness = m_needs.talkativeness,
                                                               .chat = m_needs.desktopChat,
                                                               .nook = m_needs.nook,
                                                               .speech = m_needs.speechController,
                                                               .speechControl = m_needs.speechController,
                                                               .registration = m_needs.account,
                                                               .settling = m_needs.figureSettling,
                                                               .settings = m_needs.settings,
                                                               .listening = m_needs.speechCapture,
                                                               .rest = m_needs.companionRest,
                                                               .autonomyRequests = m_needs.autonomyRequests,
                                                               .notchPresence = *notchPresence,
                                                               .giftDeliveries = *giftDeliveries,
                                                               .screens = env.platform.screens.get(),
                                                               .progression = &m_needs.progression});
    desktopOverlay = std::make_unique<DesktopOverlayPlacement>(
        DesktopOverlayPlacement::Parts{.stage = m_needs.desktopStage,
                                       .renderClock = m_needs.renderClock,
                                       .placement = *placement,
                                       .scene = m_needs.companionScene,
                                       .nook = m_needs.nook,
                                       .settings = m_needs.settings,
                                       .settling = m_needs.figureSettling,
                                       .conditions = m_needs.presentationConditions,
                                       .autonomyRequests = m_needs.autonomyRequests});
    desktopInteractionGuard = std::make_unique<DesktopInteractionGuard>(DesktopInteractionGuard::Parts{
        .conditions = m_needs.presentationConditions,
        .overlay = *desktopOverlay,
        .availability = m_needs.companionSelection.companionAvailabilityPolicy(),
        .status = m_needs.status});
    overlayStageFeed =
        std::make_unique<OverlayStageFeed>(OverlayStageFeed::Parts{.scene = m_needs.companionScene,
                                                                   .placement = *placement,
                                                                   .overlay = *desktopOverlay,
                                                                   .menu = m_needs.menu,
                                                                   .root = m_needs.overlayRoot,
                                                                   .stage = m_needs.desktopStageState});
    activationBanner = std::make_unique<ActivationBannerLayerModel>(
        ActivationBannerLayerModel::Parts{.placement = *placement, .scene = m_needs.companionScene});
    ActivationBannerLayerRow::add(m_needs.desktopStageState.layers(), *placement, *activationBanner);
    figureRoutineGuard =
        std::make_unique<CompanionDesktopRoutineGuardRelay>(CompanionDesktopRoutineGuardRelay::Parts{
            .scene = m_needs.companionScene, .stage = m_needs.desktopStage});
    companionFigure = std::make_unique<DesktopStageFigure>(
        DesktopStageFigure::Parts{.stage = m_needs.desktopStage,
                                  .placement = *placement,
                                  .scene = m_needs.companionScene,
                                  .clock = env.clock,
                                  .settling = m_needs.figureSettling,
                                  .conditions = m_needs.presentationConditions,
                                  .motionSegments = m_needs.motionSegments,
                                  .routineGuard = *figureRoutineGuard});
    communityMention = std::make_unique<CommunityMentionPresenter>(
        CommunityMentionPresenter::Parts{.scene = m_needs.companionScene,
                                         .placement = *placement,
                                         .desktopChat = m_needs.desktopChat,
                                         .stage = m_needs.desktopStage,
                                         .speech = m_needs.companionSpeech,
                                         .speechPlayback = m_needs.speechPlayback,
                                         .recognizer = m_needs.speechRecognizer,
                                         .responses = m_needs.desktopResponses,
                                         .animations = m_needs.animationResolution});
    menuCloseSettling = std::make_unique<MenuCloseResponseSettling>(
        MenuCloseResponseSettling::Parts{.stage = m_needs.desktopStage,
                                         .scene = m_needs.companionScene,
                                         .settling = m_needs.figureSettling,
                                         .clock = env.clock});
    bugReportFacts =
        std::make_unique<BugReportAppFacts>(BugReportAppFacts::Parts{.userState = m_needs.userState,
                                                                     .speech = m_needs.speechController,
                                                                     .scene = m_needs.companionScene,
                                                                     .access = m_needs.access});
    QObject::connect(
        placement.get(), &PlacementModel::placementTransitionChanged, &m_needs.notchDashboard,
        [this] { m_needs.notchDashboard.setPortalTransition(placement->placementTransition()); });
    QObject::connect(&m_needs.access, &AccessModel::companionFeaturesUnlockedChanged, overlayStageFeed.get(),
                     &OverlayStageFeed::refresh);
    animationFigureJoined = std::make_unique<CompanionDesktopFigureRelay::Joined>(
        m_needs.animationParts.neighbours().figure, *companionFigure);
    communityMentionJoined = std::make_unique<CommunityChatCompanionRelay::Joined>(
        m_needs.communityChatController.relays().companion, *communityMention);
    restInterruptionJoined =
        std::make_unique<CompanionRestInterruptionRelay::Joined>(m_needs.restInterruption, *placement);
    speechPlacementJoined =
        std::make_unique<CompanionSpeechPlacementRelay::Joined>(m_needs.speechPlacement, *placement);
    notchFactsJoined = std::make_unique<NotchDashboardFactsRelay::Joined>(m_needs.notchFacts, *placement);
    QObject::connect(&m_needs.companionSwitch, &CompanionSwitchResets::settledAtNotch, placement.get(),
                     &PlacementModel::armNotchGreetingAfterCompanionSwitch);
    bugReportFactsJoined =
        std::make_unique<BugReportFactsRelay::Joined>(m_needs.reportFacts, *bugReportFacts);
    QObject::connect(&m_needs.menu, &MenuRoutingModel::desktopResponseSettleRequested,
                     menuCloseSettling.get(),
                     &MenuCloseResponseSettling::settleDesktopResponseAfterSuspendedPoll);
}

DesktopPlacementParts::~DesktopPlacementParts() = default;

} // namespace plumora
