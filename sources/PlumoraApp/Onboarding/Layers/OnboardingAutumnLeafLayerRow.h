#pragma once

namespace plumora {

class OnboardingAutumnLeafLayer;
class OnboardingSession;
class OverlayLayerRegistry;

namespace OnboardingAutumnLeafLayerRow {

// The falling leaf is a layer of the stage, mounted while the session has a fall set.
void add(OverlayLayerRegistry& layers, const OnboardingSession& session, OnboardingAutumnLeafLayer& leaf);

} // namespace OnboardingAutumnLeafLayerRow

} // namespace plumora
