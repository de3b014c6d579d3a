#pragma once

namespace plumora {

class OnboardingNarratorControls;
class OverlayLayerRegistry;

namespace OnboardingNarratorLayerRows {

// The narrator's subtitle bar and skip button are layers of the stage, mounted while a line is
// spoken.
void add(OverlayLayerRegistry& layers, OnboardingNarratorControls& narrator);

} // namespace OnboardingNarratorLayerRows

} // namespace plumora
