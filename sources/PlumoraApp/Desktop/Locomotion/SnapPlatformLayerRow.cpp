#include "PlumoraApp/Desktop/Locomotion/SnapPlatformLayerRow.h"

#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora::SnapPlatformLayerRow {

void add(OverlayLayerRegistry& layers, DesktopStageModel& stage)
{
    layers.add({.place = OverlayLayerPlace::root,
                .name = QStringLiteral("snapPlatforms"),
                .listNumber = QStringLiteral("12"),
                .zIndex = 998,
                .hits = OverlayLayerHits::off,
                .owner = QStringLiteral("desktop locomotion"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Desktop/Locomotion/SnapPlatformLayer.qml"),
                .model = &stage,
                .staysOnceMounted = true},
               stage, &DesktopStageModel::desktopIsDraggingChanged, &DesktopStageModel::desktopIsDragging);
}

} // namespace plumora::SnapPlatformLayerRow
