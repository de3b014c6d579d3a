#include "PlumoraApp/Gags/BrainrotPartyLightsLayerRow.h"

#include "PlumoraApp/Gags/BrainrotMusicSession.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::BrainrotPartyLightsLayerRow {

void add(OverlayLayerRegistry& layers, BrainrotMusicSession& music)
{
    layers.add({.place = OverlayLayerPlace::stage,
                .name = QStringLiteral("brainrotPartyLights"),
                .listNumber = QStringLiteral("10"),
                .zIndex = 10,
                .hits = OverlayLayerHits::on,
                .owner = QStringLiteral("gag events"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Gags/BrainrotPartyLightsLayer.qml"),
                .model = &music},
               music, &BrainrotMusicSession::performingChanged, &BrainrotMusicSession::performing);
}

} // namespace plumora::BrainrotPartyLightsLayerRow
