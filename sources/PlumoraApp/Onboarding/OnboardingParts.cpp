#include "PlumoraApp/Onboarding/OnboardingParts.h"

#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"

namespace plumora {

namespace {

void showOnboardingLine(const OnboardingSession& session, DesktopOnboardingCoachmarkLook& coachmark,
                        DesktopCompanionStageState& stageState)
{
    const PlumoraOnboardingPresentation& line = session.presentation();
    coachmark.setPresentation(rawValue(line.phase), line.title, line.body, line.instruction);
    DesktopStageFacts facts = stageState.facts();
    facts.onboardingRuns = isInProgress(line.phase);
    facts.onboardingInstruction = line.instruction.value_or(QString());
    facts.highlightTarget = session.highlightTarget();
    stageState.setFacts(facts);
}

} // namespace

OnboardingParts::OnboardingParts(const Needs& needs)
    : session(std::make_unique<OnboardingSession>(OnboardingSession::Parts{
          .defaults = needs.env.defaults, .userState = needs.userState, .scene = needs.companionScene})),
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
                                .interaction = needs.interaction})),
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
                                     .packSelection = needs.packSelection}))
{
    OnboardingSession* s = session.get();
    const auto show = [s, &coachmark = needs.coachmark, &stageState = needs.stageState] {
        showOnboardingLine(*s, coachmark, stageState);
    };
    QObject::connect(s, &OnboardingSession::presentationChanged, &needs.coachmark, show);
    QObject::connect(s, &OnboardingSession::highlightTargetChanged, &needs.coachmark, show);
    show();
}

OnboardingParts::~OnboardingParts() = default;

} // namespace plumora
