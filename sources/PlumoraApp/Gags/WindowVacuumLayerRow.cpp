#include "PlumoraApp/Gags/WindowVacuumLayerRow.h"

#include "PlumoraApp/Gags/WindowVacuumSession.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::WindowVacuumLayerRow {

void add(OverlayLayerRegistry& layers, WindowVacuumSession& vacuum)
{
    layers.add({.place = OverlayLayerPlace::stage,
                .name = QStringLiteral("windowVacuum"),
                .listNumber = QStringLiteral("7"),
                .zIndex = 9,
                .hits = OverlayLayerHits::on,
                .owner = QStringLiteral("gag events"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Gags/WindowVacuumLayer.qml"),
                .model = &vacuum},
               vacuum, &WindowVacuumSession::phaseChanged, &WindowVacuumSession::flying);
}

} // namespace plumora::WindowVacuumLayerRow
