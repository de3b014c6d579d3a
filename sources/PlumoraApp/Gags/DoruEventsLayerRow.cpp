#include "PlumoraApp/Gags/DoruEventsLayerRow.h"

#include "PlumoraApp/Gags/DoruEventsLayerModel.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::DoruEventsLayerRow {

void add(OverlayLayerRegistry& layers, DoruEventsLayerModel& events)
{
    // The layer sets its parts' z-indexes itself and takes clicks on its button only.
    layers.addAlways({.place = OverlayLayerPlace::stage,
                      .name = QStringLiteral("doruEvents"),
                      .listNumber = QStringLiteral("9"),
                      .hits = OverlayLayerHits::own,
                      .owner = QStringLiteral("gag events"),
                      .file = QStringLiteral("qrc:/qt/qml/Plumora/Gags/DoruEventsStageLayer.qml"),
                      .model = &events});
}

} // namespace plumora::DoruEventsLayerRow
