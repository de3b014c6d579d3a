#include "PlumoraApp/Onboarding/Layers/OnboardingNarratorControls.h"

#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"

namespace plumora {

void connectOnboardingNarratorControls(OnboardingSession& session, DesktopCompanionStageState& stageState,
                                       DesktopInteractionController& interaction)
{
    const auto showLine = [&session, &stageState] {
        DesktopStageFacts facts = stageState.facts();
        facts.narratorSubtitle = session.narratorSubtitle();
        stageState.setFacts(facts);
    };
    QObject::connect(&session, &OnboardingSession::narratorSubtitleChanged, &stageState, showLine);
    showLine();
    QObject::connect(&interaction, &DesktopInteractionController::narratorSkipRequested, &session,
                     [&session] {
                         session.narratorSkipRequested = true;
                         session.preAuthIntroSkipRequested = true;
                     });
}

} // namespace plumora
