#include "PlumoraApp/Desktop/Placement/ActivationBannerLayerRow.h"

#include "PlumoraApp/Desktop/Placement/ActivationBannerLayerModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"

namespace plumora::ActivationBannerLayerRow {

OverlayLayerRegistration registration(QObject* model)
{
    return {.place = OverlayLayerPlace::root,
            .name = QStringLiteral("activationBanner"),
            .listNumber = QStringLiteral("11"),
            .zIndex = 20,
            .hits = OverlayLayerHits::off,
            .owner = QStringLiteral("placement"),
            .file = QStringLiteral("qrc:/qt/qml/Plumora/Desktop/Placement/ActivationBannerLayer.qml"),
            .model = model,
            .fades = true,
            .drawsAtTheRenderTime = true,
            .changeSpring = spring};
}

void add(OverlayLayerRegistry& layers, PlacementModel& placement, ActivationBannerLayerModel& banner)
{
    layers.add(registration(&banner), placement, &PlacementModel::companionActivationBannerChanged,
               &PlacementModel::activationBannerVisible);
}

} // namespace plumora::ActivationBannerLayerRow
