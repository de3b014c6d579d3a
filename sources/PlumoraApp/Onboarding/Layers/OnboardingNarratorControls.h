#pragma once

namespace plumora {

class DesktopCompanionStageState;
class DesktopInteractionController;
class OnboardingSession;

// The narrator's controls on the stage: the session's line is the stage's subtitle fact, and
// the stage's skip (through the interaction controller, the stage's actions) sets both of the
// session's skip flags, which the narration and the pre-sign-in intro read.
void connectOnboardingNarratorControls(OnboardingSession& session, DesktopCompanionStageState& stageState,
                                       DesktopInteractionController& interaction);

} // namespace plumora
