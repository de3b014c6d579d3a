#pragma once

namespace plumora {

class DesktopOnboardingCoachmarkLook;
class OnboardingSession;
class OverlayLayerRegistry;

namespace OnboardingCoachmarkLayerRow {

// The onboarding's card is a layer of the stage, mounted while a line that shows asks something
// of the person (it has an instruction).
void add(OverlayLayerRegistry& layers, const OnboardingSession& session,
         DesktopOnboardingCoachmarkLook& card);

} // namespace OnboardingCoachmarkLayerRow

} // namespace plumora
