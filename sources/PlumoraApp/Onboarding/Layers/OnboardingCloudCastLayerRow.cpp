#include "PlumoraApp/Onboarding/Layers/OnboardingCloudCastLayerRow.h"

#include "PlumoraApp/Onboarding/Layers/OnboardingCloudCastLayer.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::OnboardingCloudCastLayerRow {

void add(OverlayLayerRegistry& layers, OnboardingSession& session, OnboardingCloudCastLayer& sky)
{
    layers.add(
        {.place = OverlayLayerPlace::stage,
         .name = QStringLiteral("onboardingCloudCast"),
         .listNumber = QStringLiteral("2"),
         .zIndex = 7,
         .hits = OverlayLayerHits::off,
         .owner = QStringLiteral("onboarding"),
         .file = QStringLiteral("qrc:/qt/qml/Plumora/Onboarding/Layers/OnboardingCloudCastStageLayer.qml"),
         .model = &sky},
        session, &OnboardingSession::cloudsVisibleChanged, &OnboardingSession::cloudsVisible);
}

} // namespace plumora::OnboardingCloudCastLayerRow
