#include "PlumoraApp/Onboarding/OnboardingParts.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Camera/CameraParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActions.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Gags/GagsParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperPageParts.h"
#include "PlumoraApp/Menu/Pages/Home/CompanionHomeCardModel.h"
#include "PlumoraApp/Menu/Pages/Home/MenuHomeParts.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageParts.h"
#include "PlumoraApp/Onboarding/DeveloperOnboardingLink.h"
#include "PlumoraApp/Onboarding/Layers/OnboardingAutumnLeafLayerRow.h"
#include "PlumoraApp/Onboarding/Layers/OnboardingCloudCastLayerRow.h"
#include "PlumoraApp/Onboarding/Layers/OnboardingCoachmarkLayerRow.h"
#include "PlumoraApp/Onboarding/Layers/OnboardingNarratorLayerRows.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/RealtimeVoiceOnboardingHandoff.h"
#include "PlumoraApp/Voice/VoiceParts.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraPlatformKit/PlatformServices.h"

namespace plumora {

namespace {

// While the onboarding runs it guides through the head bubble and its card, and has the
// companion's attention; at rest its instruction and highlight count for nothing. Its start and
// end re-decide the overlay's interaction mode.
void showOnboardingLine(const OnboardingSession& session, DesktopOnboardingCoachmarkLook& coachmark,
                        DesktopCompanionStageState& stageState)
{
    const PlumoraOnboardingPresentation& line = session.presentation();
    coachmark.setPresentation(rawValue(line.phase), line.title, line.body, line.instruction);
    DesktopStageFacts facts = stageState.facts();
    const bool runs = isInProgress(line.phase);
    const bool changed = facts.companionAttentionHeld != runs;
    facts.presenceBubbleGuides = runs;
    facts.companionAttentionHeld = runs;
    facts.coachmarkInstruction = runs ? line.instruction.value_or(QString()) : QString();
    facts.highlightTarget = runs ? session.highlightTarget() : std::nullopt;
    facts.coachmarkArrowShown = coachmark.showsArrow();
    stageState.setFacts(facts);
    if (changed)
        stageState.actions().syncOverlayInteractionMode();
}

// The arrival's effects on the companion as the stage draws them: while the sky shows, the
// companion stands above its clouds, withheld until its entrance and faded meanwhile; without the
// sky the arrival's figure values count for nothing.
void showArrivalEffects(const OnboardingSession& session, DesktopCompanionStageState& stageState)
{
    DesktopStageFacts facts = stageState.facts();
    const bool sky = session.cloudsVisible();
    facts.companionRaised = sky;
    facts.companionFigureWithheld = sky && !session.arrivalCompanionVisible();
    facts.companionFigureOpacity = sky ? session.arrivalCompanionOpacity() : 1.0;
    facts.stageImpactShakeAt = session.stageImpactShakeAt();
    stageState.setFacts(facts);
}

} // namespace

OnboardingParts::Needs OnboardingParts::Needs::from(
    const AppCommonParts& common, SettingsParts& settingsParts, CompanionParts& companionParts,
    SpeechParts& speechParts, MenuParts& menuParts, AccountParts& accountParts,
    DesktopStageParts& desktopStageParts, DesktopPlacementParts& desktopPlacementParts,
    DesktopLocomotionParts& desktopLocomotionParts, CompanionLifecycleParts& companionLifecycleParts,
    ChatTurnParts& chatTurnParts, DesktopInteractionParts& desktopInteractionParts, CameraParts& cameraParts,
    VoiceParts& voiceParts, GagsParts& gagsParts, SettingsPageParts& settingsPageParts,
    MenuHomeParts& menuHomeParts, DeveloperPageParts& developerPageParts)
{
    return Needs{.env = common.env,
                 .userState = common.userState,
                 .companionScene = common.companionScene,
                 .playback = *companionParts.companionPlayback,
                 .coachmark = *desktopInteractionParts.onboardingCoachmark,
                 .stageState = *desktopStageParts.desktopStageState,
                 .desktopStage = *desktopStageParts.desktopStage,
                 .status = common.status,
                 .settings = common.settings,
                 .desktopChat = *companionParts.desktopChat,
                 .chatTurn = *chatTurnParts.turn,
                 .chatTurnSeed = *chatTurnParts.turnOnboardingSeed,
                 .speech = *speechParts.speechController,
                 .voiceOutput = *speechParts.voiceOutput,
                 .speechPlayer = speechParts.speechPlayback.get(),
                 .locomotion = *desktopLocomotionParts.desktopLocomotion,
                 .speechCapture = *speechParts.speechCapture,
                 .interaction = *desktopInteractionParts.desktopInteraction,
                 .preAuthIntroTaps = *desktopInteractionParts.preAuthIntroTaps,
                 .menu = *menuParts.menu,
                 .access = common.access,
                 .packSelection = *companionParts.companionSelection,
                 .companionActivation = *companionLifecycleParts.companionActivation,
                 .pickerOnboarding = *companionLifecycleParts.pickerOnboarding,
                 .placement = *desktopPlacementParts.placement,
                 .chatRouter = *desktopInteractionParts.desktopChatRouter,
                 .account = *accountParts.account,
                 .accountPicker = *accountParts.companionPicker,
                 .accountOnboarding = *accountParts.onboardingSteps,
                 .wakeWord = *voiceParts.wakeWord,
                 .voice = voiceParts.controller.get(),
                 .voiceHandoff = *voiceParts.onboardingHandoff,
                 .accessibility = *common.env.platform.accessibility,
                 .homeCard = *menuHomeParts.homeCard,
                 .chooseConfirm = *menuHomeParts.chooseConfirm,
                 .camera = *cameraParts.camera,
                 .viewTransaction = *companionParts.animationParts->viewTransaction(),
                 .conversation = *companionParts.animationParts->conversation(),
                 .permissionSettings = common.settings,
                 .settingsController = *settingsParts.settingsController,
                 .animationResolution = *companionParts.animationResolution,
                 .doruArrival = *gagsParts.doruArrival,
                 .settingsPage = *settingsPageParts.page,
                 .developerRuntime = *developerPageParts.runtimeCard};
}

OnboardingParts::OnboardingParts(const Needs& needs)
    : session(std::make_unique<OnboardingSession>(OnboardingSession::Parts{.defaults = needs.env.defaults,
                                                                           .userState = needs.userState,
                                                                           .access = needs.access,
                                                                           .scene = needs.companionScene})),
      lines(std::make_unique<OnboardingLinePresenter>(
          OnboardingLinePresenter::Parts{.session = *session,
                                         .stage = needs.desktopStage,
                                         .status = needs.status,
                                         .scene = needs.companionScene,
                                         .playback = needs.playback,
                                         .speech = needs.speech,
                                         .speechPlayer = needs.speechPlayer,
                                         .settings = needs.settings,
                                         .desktopChat = needs.desktopChat})),
      movement(std::make_unique<OnboardingCompanionMovement>(
          OnboardingCompanionMovement::Parts{.session = *session,
                                             .stage = needs.desktopStage,
                                             .scene = needs.companionScene,
                                             .playback = needs.playback,
                                             .locomotion = needs.locomotion,
                                             .settings = needs.settings,
                                             .voiceOutput = needs.voiceOutput,
                                             .speechPlayer = needs.speechPlayer})),
      choreography(std::make_unique<OnboardingStageChoreography>(
          OnboardingStageChoreography::Parts{.session = *session,
                                             .stage = needs.desktopStage,
                                             .scene = needs.companionScene,
                                             .playback = needs.playback,
                                             .movement = *movement,
                                             .desktopChat = needs.desktopChat,
                                             .chatTurn = needs.chatTurn})),
      picker(std::make_unique<OnboardingCompanionPicker>(
          OnboardingCompanionPicker::Parts{.environment = needs.env.processEnvironment,
                                           .session = *session,
                                           .defaults = needs.env.defaults,
                                           .access = needs.access,
                                           .userState = needs.userState,
                                           .scene = needs.companionScene,
                                           .packSelection = needs.packSelection,
                                           .companionActivation = needs.companionActivation,
                                           .menu = needs.menu,
                                           .status = needs.status,
                                           .account = needs.account,
                                           .stage = needs.desktopStage,
                                           .viewTransaction = needs.viewTransaction,
                                           .wakeWord = needs.wakeWord})),
      helpers(std::make_unique<OnboardingChoreographyHelpers>(
          OnboardingChoreographyHelpers::Parts{.clock = needs.env.clock,
                                               .session = *session,
                                               .stage = needs.desktopStage,
                                               .scene = needs.companionScene,
                                               .movement = *movement,
                                               .viewTransaction = needs.viewTransaction})),
      narrator(std::make_unique<OnboardingNarratorArrival>(
          OnboardingNarratorArrival::Parts{.session = *session,
                                           .stage = needs.desktopStage,
                                           .status = needs.status,
                                           .lines = *lines,
                                           .choreography = *choreography,
                                           .helpers = *helpers,
                                           .clock = needs.env.clock,
                                           .narrationPlayer = needs.env.platform.speechPlayer.get()})),
      greeting(std::make_unique<OnboardingWakeGreeting>(
          OnboardingWakeGreeting::Parts{.session = *session,
                                        .stage = needs.desktopStage,
                                        .scene = needs.companionScene,
                                        .playback = needs.playback,
                                        .conversation = needs.conversation,
                                        .locomotion = needs.locomotion,
                                        .helpers = *helpers,
                                        .choreography = *choreography})),
      doruLayered(std::make_unique<DoruLayeredPlayback>(
          DoruLayeredPlayback::Parts{.session = *session,
                                     .scene = needs.companionScene,
                                     .conversation = needs.conversation,
                                     .locomotion = needs.locomotion,
                                     .movement = *movement,
                                     .userState = needs.userState,
                                     .stage = needs.desktopStage,
                                     .viewTransaction = needs.viewTransaction})),
      doruBreakIn(std::make_unique<DoruBreakIn>(DoruBreakIn::Parts{.session = *session,
                                                                   .stage = needs.desktopStage,
                                                                   .scene = needs.companionScene,
                                                                   .playback = needs.playback,
                                                                   .locomotion = needs.locomotion,
                                                                   .movement = *movement,
                                                                   .lines = *lines,
                                                                   .choreography = *choreography,
                                                                   .helpers = *helpers,
                                                                   .greeting = *greeting,
                                                                   .layered = *doruLayered,
                                                                   .speech = needs.speech,
                                                                   .viewTransaction = needs.viewTransaction,
                                                                   .accessibility = needs.accessibility})),
      doruPostAuth(std::make_unique<DoruPostAuthChoreography>(
          DoruPostAuthChoreography::Parts{.session = *session,
                                          .scene = needs.companionScene,
                                          .playback = needs.playback,
                                          .stage = needs.desktopStage,
                                          .locomotion = needs.locomotion,
                                          .movement = *movement,
                                          .layered = *doruLayered,
                                          .accessibility = needs.accessibility})),
      hotkey(std::make_unique<OnboardingVoiceHotkeyBeat>(
          OnboardingVoiceHotkeyBeat::Parts{.clock = needs.env.clock,
                                           .session = *session,
                                           .defaults = needs.env.defaults,
                                           .lines = *lines,
                                           .scene = needs.companionScene,
                                           .speech = needs.speech,
                                           .settings = needs.settings,
                                           .permissionStatuses = needs.permissionSettings,
                                           .permissions = needs.env.platform.permissions.get(),
                                           .settingsController = needs.settingsController,
                                           .desktopChat = needs.desktopChat,
                                           .stage = needs.desktopStage,
                                           .status = needs.status,
                                           .movement = *movement,
                                           .helpers = *helpers,
                                           .viewTransaction = needs.viewTransaction,
                                           .voiceHandoff = needs.voiceHandoff})),
      postAuthIntro(std::make_unique<OnboardingPostAuthIntro>(
          OnboardingPostAuthIntro::Parts{.session = *session,
                                         .stage = needs.desktopStage,
                                         .scene = needs.companionScene,
                                         .playback = needs.playback,
                                         .conversation = needs.conversation,
                                         .speech = needs.speech,
                                         .locomotion = needs.locomotion,
                                         .resolution = needs.animationResolution,
                                         .movement = *movement,
                                         .helpers = *helpers,
                                         .lines = *lines,
                                         .hotkey = *hotkey,
                                         .viewTransaction = needs.viewTransaction})),
      radialTour(std::make_unique<OnboardingRadialTour>(
          OnboardingRadialTour::Parts{.session = *session, .lines = *lines, .stage = needs.desktopStage})),
      doruTour(std::make_unique<DoruTourChoreography>(
          DoruTourChoreography::Parts{.session = *session,
                                      .scene = needs.companionScene,
                                      .playback = needs.playback,
                                      .stage = needs.desktopStage,
                                      .locomotion = needs.locomotion,
                                      .movement = *movement,
                                      .helpers = *helpers,
                                      .layered = *doruLayered,
                                      .speech = needs.speech,
                                      .accessibility = needs.accessibility})),
      doruContinuation(std::make_unique<DoruPostAuthContinuation>(
          DoruPostAuthContinuation::Parts{.session = *session,
                                          .scene = needs.companionScene,
                                          .playback = needs.playback,
                                          .stage = needs.desktopStage,
                                          .userState = needs.userState,
                                          .speech = needs.speech,
                                          .viewTransaction = needs.viewTransaction,
                                          .wakeWord = needs.wakeWord,
                                          .movement = *movement,
                                          .helpers = *helpers,
                                          .lines = *lines,
                                          .hotkey = *hotkey,
                                          .radialTour = *radialTour,
                                          .breakIn = *doruBreakIn,
                                          .choreography = *doruPostAuth,
                                          .tour = *doruTour})),
      replayRun(std::make_unique<OnboardingReplayRun>(
          OnboardingReplayRun::Parts{.session = *session,
                                     .movement = *movement,
                                     .scene = needs.companionScene,
                                     .stage = needs.desktopStage,
                                     .speech = needs.speech,
                                     .userState = needs.userState,
                                     .wakeWord = needs.wakeWord,
                                     .lines = *lines,
                                     .helpers = *helpers,
                                     .choreography = *choreography,
                                     .narrator = *narrator,
                                     .hotkey = *hotkey,
                                     .postAuthIntro = *postAuthIntro,
                                     .viewTransaction = needs.viewTransaction})),
      runs(std::make_unique<OnboardingRuns>(
          OnboardingRuns::Parts{.session = *session,
                                .movement = *movement,
                                .access = needs.access,
                                .scene = needs.companionScene,
                                .packSelection = needs.packSelection,
                                .companionActivation = needs.companionActivation,
                                .placement = needs.placement,
                                .stage = needs.desktopStage,
                                .status = needs.status,
                                .desktopChat = needs.desktopChat,
                                .chatRouter = needs.chatRouter,
                                .speech = needs.speech,
                                .interaction = needs.interaction,
                                .userState = needs.userState,
                                .wakeWord = needs.wakeWord,
                                .camera = needs.camera,
                                .replay = *replayRun,
                                .doru = *doruContinuation})),
      preAuthIntro(std::make_unique<OnboardingPreAuthIntro>(OnboardingPreAuthIntro::Parts{
          .clock = needs.env.clock,
          .session = *session,
          .stage = needs.desktopStage,
          .status = needs.status,
          .scene = needs.companionScene,
          .playback = needs.playback,
          .packSelection = needs.packSelection,
          .companionActivation = needs.companionActivation,
          .placement = needs.placement,
          .interaction = needs.interaction,
          .desktopChat = needs.desktopChat,
          .speech = needs.speech,
          .menu = needs.menu,
          .access = needs.access,
          .account = needs.account,
          .wakeWord = needs.wakeWord,
          .viewTransaction = needs.viewTransaction,
          .movement = *movement,
          .lines = *lines,
          .choreography = *choreography,
          .helpers = *helpers,
          .narrator = *narrator,
          .greeting = *greeting,
          .doruBreakIn = *doruBreakIn,
          .screens = needs.env.platform.screens.get()})),
      lifecycle(std::make_unique<OnboardingLifecycle>(
          OnboardingLifecycle::Parts{.clock = needs.env.clock,
                                     .environment = needs.env.processEnvironment,
                                     .session = *session,
                                     .choreography = *choreography,
                                     .scene = needs.companionScene,
                                     .userState = needs.userState,
                                     .stage = needs.desktopStage,
                                     .desktopChat = needs.desktopChat,
                                     .speech = needs.speech,
                                     .speechCapture = needs.speechCapture,
                                     .interaction = needs.interaction,
                                     .menu = needs.menu,
                                     .runs = *runs,
                                     .packSelection = needs.packSelection,
                                     .access = needs.access,
                                     .account = needs.account,
                                     .status = needs.status,
                                     .companionActivation = needs.companionActivation,
                                     .wakeWord = needs.wakeWord,
                                     .picker = *picker,
                                     .preAuthIntro = *preAuthIntro,
                                     .voiceHandoff = needs.voiceHandoff})),
      layerClock(std::make_unique<OnboardingLayerClock>(needs.env.clock)),
      cloudCast(std::make_unique<OnboardingCloudCastLayer>(
          OnboardingCloudCastLayer::Parts{.ticks = *layerClock,
                                          .session = *session,
                                          .stageState = needs.stageState,
                                          .scene = needs.companionScene,
                                          .accessibility = needs.accessibility})),
      autumnLeaf(std::make_unique<OnboardingAutumnLeafLayer>(
          OnboardingAutumnLeafLayer::Parts{.ticks = *layerClock,
                                           .session = *session,
                                           .stageState = needs.stageState,
                                           .stage = needs.desktopStage,
                                           .scene = needs.companionScene,
                                           .accessibility = needs.accessibility})),
      narratorControls(std::make_unique<OnboardingNarratorControls>(*session))
{
    OnboardingSession* s = session.get();
    const auto show = [s, &coachmark = needs.coachmark, &stageState = needs.stageState,
                       &speech = needs.speech] {
        showOnboardingLine(*s, coachmark, stageState);
        speech.setOnboardingInProgress(s->inProgress());
    };
    QObject::connect(s, &OnboardingSession::presentationChanged, &needs.coachmark, show);
    QObject::connect(s, &OnboardingSession::highlightTargetChanged, &needs.coachmark, show);
    show();
    OnboardingCoachmarkLayerRow::add(needs.stageState.layers(), *s, needs.coachmark);

    OnboardingNarratorLayerRows::add(needs.stageState.layers(), *narratorControls);

    const auto showEffects = [s, &stageState = needs.stageState] { showArrivalEffects(*s, stageState); };
    for (auto changed :
         {&OnboardingSession::cloudsVisibleChanged, &OnboardingSession::arrivalCompanionVisibleChanged,
          &OnboardingSession::arrivalCompanionOpacityChanged, &OnboardingSession::stageImpactShakeAtChanged})
        QObject::connect(s, changed, &needs.stageState, showEffects);
    showEffects();
    OnboardingCloudCastLayerRow::add(needs.stageState.layers(), *s, *cloudCast);
    OnboardingAutumnLeafLayerRow::add(needs.stageState.layers(), *s, *autumnLeaf);

    // The home card lays the choose-confirm card over itself while a companion waits.
    chooseConfirmJoined =
        std::make_unique<CompanionChooseConfirmRelay::Joined>(needs.chooseConfirm, *lifecycle);
    QObject::connect(s, &OnboardingSession::chooseConfirmPackIDChanged, &needs.homeCard,
                     &CompanionHomeCardModel::chooseConfirmChanged);

    // The panel keeps itself open and locks its tabs by the pre-sign-in state, and closes the
    // choose-confirm card with itself.
    MenuRoutingModel& menu = needs.menu;
    menuOnboardingJoined = std::make_unique<MenuOnboardingRelay::Joined>(menu.relays().onboarding, *s);
    for (auto changed :
         {&OnboardingSession::presentationChanged, &OnboardingSession::preAuthIntroStageChanged,
          &OnboardingSession::preAuthCompanionSelectionActiveChanged})
        QObject::connect(s, changed, &menu, &MenuPanelModel::onboardingPresentationChanged);
    QObject::connect(s, &OnboardingSession::preAuthCompanionSelectionActiveChanged, &menu,
                     &MenuRoutingModel::menuTabsChanged);
    accountOnboardingJoined =
        std::make_unique<AccountOnboardingStepsRelay::Joined>(needs.accountOnboarding, *lifecycle);
    // The picker takes the menu's companion cards while it shows, and follows sign-in and out.
    accountPickerJoined = std::make_unique<AccountCompanionPickerRelay::Joined>(needs.accountPicker, *picker);
    pickerOnboardingJoined =
        std::make_unique<CompanionPickerOnboardingRelay::Joined>(needs.pickerOnboarding, *picker);
    // The intro before the sign-in takes the taps on the figure first; ended for someone signed
    // in meanwhile, it hands over to what follows a sign-in.
    m_preAuthIntroJoined.emplace(needs.preAuthIntroTaps, *preAuthIntro);
    QObject::connect(
        preAuthIntro.get(), &OnboardingPreAuthIntro::postAuthContinuationRequested, lifecycle.get(),
        [l = lifecycle.get()] { l->maybeStartPostAuthOnboardingContinuationAfterAuthentication(); });
    m_chatTurnSeedJoined.emplace(needs.chatTurnSeed, *choreography);

    OnboardingLifecycle* l = lifecycle.get();
    // Another companion ends an onboarding that shows for this one.
    QObject::connect(&needs.companionActivation, &CompanionActivation::companionSwitchStarting, l, [s, l] {
        if (s->inProgress())
            l->cancelCompanionOnboarding(false);
    });
    // A voice conversation starting, or the microphone it cannot use, takes the voice hotkey's
    // instruction away.
    if (RealtimeVoiceController* voice = needs.voice) {
        QObject::connect(voice, &RealtimeVoiceController::activeChanged, s, [voice, h = hotkey.get()] {
            if (voice->isActive())
                h->clearRealtimeVoiceHotkeyOnboardingHintIfNeeded();
        });
        QObject::connect(voice, &RealtimeVoiceController::microphoneUnavailable, s,
                         [h = hotkey.get()] { h->clearRealtimeVoiceHotkeyOnboardingHintIfNeeded(); });
    }
    // The next voice conversation asks for the onboarding prompt until the signed-in user has
    // finished onboarding (a guest while one shows), and its prompt's summary is the last line
    // of the onboarding's own.
    const auto tellVoice = [s, &handoff = needs.voiceHandoff] {
        handoff.setStanding({.usesOnboardingPrompt = s->shouldUseOnboardingVoicePrompt(),
                             .completedFlag = s->voicePromptCompletedFlag()});
    };
    // Each connection ends with the session, which goes before the voice parts.
    QObject::connect(s, &OnboardingSession::presentationChanged, s, tellVoice);
    QObject::connect(s, &OnboardingSession::completionChanged, s, tellVoice);
    QObject::connect(&needs.userState, &UserStateModel::stateUserKeyChanged, s, tellVoice);
    tellVoice();
    QObject::connect(&needs.voiceHandoff, &RealtimeVoiceOnboardingHandoff::promptDebugSummaryChanged, s,
                     [s, &handoff = needs.voiceHandoff] {
                         s->setRealtimeVoicePromptDebugSummary(handoff.promptDebugSummary());
                     });
    // The tour has done its part once it reaches its hand-off: from there the onboarding counts
    // as finished, whether the person then talks, types or does neither, and never comes back
    // on its own (Redo Onboarding brings it).
    QObject::connect(
        s, &OnboardingSession::presentationChanged, s,
        [s, &scene = needs.companionScene, &userState = needs.userState] {
            if (s->presentation().phase != PlumoraOnboardingPhase::chatHandoff || s->currentUserCompleted())
                return;
            const CompanionPack* pack = scene.selectedPack();
            s->recordCompanionOnboardingFinished(pack ? pack->id()
                                                      : userState.activeProgressionCompanionID());
        });
    // The account keeps the record too, for the person's other machines.
    QObject::connect(s, &OnboardingSession::completionChanged, &needs.account, [s, &account = needs.account] {
        if (s->currentUserCompleted())
            account.recordOnboardingCompletionOnAccount();
    });
    // The hand-off ends in a voice conversation: once one that connected is over, the onboarding
    // is done. A start that failed leaves it parked on the hint.
    if (RealtimeVoiceController* voice = needs.voice)
        QObject::connect(voice, &RealtimeVoiceController::sessionEnded, l,
                         [s, l](const QString& companionID, bool started) {
                             if (!started || s->presentation().phase != PlumoraOnboardingPhase::chatHandoff)
                                 return;
                             s->markCompanionOnboardingComplete(companionID);
                             l->cancelCompanionOnboarding(false);
                         });
    arrivalHold = std::make_unique<OnboardingArrivalFanfareHold>(
        OnboardingArrivalFanfareHold::Parts{.session = *session, .arrival = needs.doruArrival});
    QObject::connect(&needs.settingsPage, &SettingsPageModel::onboardingRestartRequested, lifecycle.get(),
                     &OnboardingLifecycle::restartCompanionOnboarding);
    DeveloperOnboardingLink{.runtime = needs.developerRuntime,
                            .session = *session,
                            .lifecycle = *lifecycle,
                            .access = needs.access,
                            .userState = needs.userState}
        .connect();
}

OnboardingParts::~OnboardingParts()
{
    // The run's task belongs to the session, the last part to go: cancelled only then, it would
    // resume into the parts already gone. It ends here, while every part it touches lives.
    session->task.cancel();
}

} // namespace plumora
