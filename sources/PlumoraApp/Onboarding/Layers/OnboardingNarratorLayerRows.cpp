#include "PlumoraApp/Onboarding/Layers/OnboardingNarratorLayerRows.h"

#include "PlumoraApp/Onboarding/Layers/OnboardingNarratorControls.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::OnboardingNarratorLayerRows {

void add(OverlayLayerRegistry& layers, OnboardingNarratorControls& narrator)
{
    layers.add(
        {.place = OverlayLayerPlace::stage,
         .name = QStringLiteral("narratorSubtitle"),
         .listNumber = QStringLiteral("4a"),
         .zIndex = 12,
         .hits = OverlayLayerHits::off,
         .owner = QStringLiteral("onboarding"),
         .file = QStringLiteral("qrc:/qt/qml/Plumora/Onboarding/Layers/ExtendedNarratorSubtitleLayer.qml"),
         .model = &narrator},
        narrator, &OnboardingNarratorControls::lineChanged, &OnboardingNarratorControls::speaking);
    layers.add({.place = OverlayLayerPlace::stage,
                .name = QStringLiteral("narratorSkip"),
                .listNumber = QStringLiteral("4b"),
                .zIndex = 13,
                .hits = OverlayLayerHits::on,
                .owner = QStringLiteral("onboarding"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Onboarding/Layers/ExtendedNarratorSkipLayer.qml"),
                .model = &narrator},
               narrator, &OnboardingNarratorControls::lineChanged, &OnboardingNarratorControls::speaking);
}

} // namespace plumora::OnboardingNarratorLayerRows
