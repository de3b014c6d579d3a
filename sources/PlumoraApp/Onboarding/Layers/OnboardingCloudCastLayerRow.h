#pragma once

namespace plumora {

class OnboardingCloudCastLayer;
class OnboardingSession;
class OverlayLayerRegistry;

namespace OnboardingCloudCastLayerRow {

// The arrival's sky is a layer of the stage, mounted while the session shows its clouds.
void add(OverlayLayerRegistry& layers, OnboardingSession& session, OnboardingCloudCastLayer& sky);

} // namespace OnboardingCloudCastLayerRow

} // namespace plumora
