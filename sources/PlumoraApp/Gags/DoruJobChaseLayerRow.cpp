#include "PlumoraApp/Gags/DoruJobChaseLayerRow.h"

#include "PlumoraApp/Gags/DoruJobChaseSession.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::DoruJobChaseLayerRow {

void add(OverlayLayerRegistry& layers, DoruJobChaseSession& chase)
{
    layers.add({.place = OverlayLayerPlace::root,
                .name = QStringLiteral("doruJobChase"),
                .listNumber = QStringLiteral("2"),
                .zIndex = 7,
                .hits = OverlayLayerHits::off,
                .owner = QStringLiteral("gag events"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Gags/DoruJobChaseLayer.qml"),
                .model = &chase,
                .rootCondition = OverlayRootCondition::overlayShownOnTheDesktop,
                .fades = true},
               chase, &DoruJobChaseSession::chaseChanged, &DoruJobChaseSession::chasing);
}

} // namespace plumora::DoruJobChaseLayerRow
