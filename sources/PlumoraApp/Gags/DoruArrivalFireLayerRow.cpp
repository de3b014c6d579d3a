#include "PlumoraApp/Gags/DoruArrivalFireLayerRow.h"

#include "PlumoraApp/Gags/DoruArrivalSession.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::DoruArrivalFireLayerRow {

void add(OverlayLayerRegistry& layers, DoruArrivalSession& arrival)
{
    layers.add({.place = OverlayLayerPlace::root,
                .name = QStringLiteral("doruArrivalFire"),
                .listNumber = QStringLiteral("10"),
                .zIndex = 19,
                .hits = OverlayLayerHits::off,
                .owner = QStringLiteral("gag events"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Gags/DoruArrivalFireLayer.qml"),
                .model = &arrival,
                .rootCondition = OverlayRootCondition::overlayShown,
                .fades = true},
               arrival, &DoruArrivalSession::performingChanged, &DoruArrivalSession::performing);
}

} // namespace plumora::DoruArrivalFireLayerRow
