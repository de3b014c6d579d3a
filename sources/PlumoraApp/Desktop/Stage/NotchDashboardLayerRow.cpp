#include "PlumoraApp/Desktop/Stage/NotchDashboardLayerRow.h"

#include "PlumoraApp/Desktop/Stage/NotchDashboardLayerModel.h"

namespace plumora::NotchDashboardLayerRow {

OverlayLayerRegistration registration(QObject* model)
{
    return {.place = OverlayLayerPlace::root,
            .name = QStringLiteral("notchDashboard"),
            .listNumber = QStringLiteral("3"),
            .zIndex = 8,
            .hits = OverlayLayerHits::own,
            .owner = QStringLiteral("desktop stage"),
            .file = QStringLiteral("qrc:/qt/qml/Plumora/Desktop/Stage/NotchDashboardLayer.qml"),
            .model = model,
            .rootCondition = OverlayRootCondition::companionAtTheNotch,
            .givesWayInTheNotch = true,
            .drawsAtTheRenderTime = true};
}

void add(OverlayLayerRegistry& layers, NotchDashboardLayerModel& notch)
{
    // Its presence is the root's: the condition alone mounts it.
    layers.addAlways(registration(&notch));
}

} // namespace plumora::NotchDashboardLayerRow
