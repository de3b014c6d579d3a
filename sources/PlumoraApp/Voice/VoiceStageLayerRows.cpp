#include "PlumoraApp/Voice/VoiceStageLayerRows.h"

#include "PlumoraApp/Voice/VoiceStageLayers.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::VoiceStageLayerRows {

void add(OverlayLayerRegistry& layers, VoiceStageLayers& voice)
{
    layers.add({.place = OverlayLayerPlace::stage,
                .name = QStringLiteral("voiceTrumpet"),
                .listNumber = QStringLiteral("19"),
                .zIndex = 4,
                .hits = OverlayLayerHits::on,
                .owner = QStringLiteral("realtime voice"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Voice/Views/VoiceTrumpetStageLayer.qml"),
                .model = &voice},
               voice, &VoiceStageLayers::changed, &VoiceStageLayers::trumpetShown);
    layers.add({.place = OverlayLayerPlace::stage,
                .name = QStringLiteral("voicePill"),
                .listNumber = QStringLiteral("20"),
                .zIndex = 9,
                .hits = OverlayLayerHits::on,
                .owner = QStringLiteral("realtime voice"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Voice/Views/VoicePillStageLayer.qml"),
                .model = &voice},
               voice, &VoiceStageLayers::changed, &VoiceStageLayers::pillShown);
}

} // namespace plumora::VoiceStageLayerRows
