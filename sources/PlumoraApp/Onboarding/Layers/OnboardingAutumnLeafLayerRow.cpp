#include "PlumoraApp/Onboarding/Layers/OnboardingAutumnLeafLayerRow.h"

#include "PlumoraApp/Onboarding/Layers/OnboardingAutumnLeafLayer.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::OnboardingAutumnLeafLayerRow {

void add(OverlayLayerRegistry& layers, const OnboardingSession& session, OnboardingAutumnLeafLayer& leaf)
{
    layers.addWhile(
        {.place = OverlayLayerPlace::stage,
         .name = QStringLiteral("onboardingAutumnLeaf"),
         .listNumber = QStringLiteral("3"),
         .zIndex = 8,
         .hits = OverlayLayerHits::off,
         .owner = QStringLiteral("onboarding"),
         .file = QStringLiteral("qrc:/qt/qml/Plumora/Onboarding/Layers/OnboardingAutumnLeafStageLayer.qml"),
         .model = &leaf},
        session, &OnboardingSession::autumnLeafFallAtChanged,
        [&session] { return session.autumnLeafFallAt().has_value(); });
}

} // namespace plumora::OnboardingAutumnLeafLayerRow
