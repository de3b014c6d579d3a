#include "PlumoraApp/Desktop/Interaction/DesktopRadialControlsStageLayerRows.h"

#include "PlumoraApp/Desktop/Interaction/DesktopRadialControlsStageLayerModel.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::DesktopRadialControlsStageLayerRows {

void add(OverlayLayerRegistry& layers, DesktopRadialControlsStageLayerModel& model)
{
    // No z-index of its own: it stacks among the stage's layers at 0, by its number; its buttons
    // set their own z within it.
    layers.addAlways({.place = OverlayLayerPlace::stage,
                      .name = QStringLiteral("radialControls"),
                      .listNumber = QStringLiteral("17"),
                      .zIndex = std::nullopt,
                      .hits = OverlayLayerHits::own,
                      .owner = QStringLiteral("desktop interaction"),
                      .file = QStringLiteral(
                          "qrc:/qt/qml/Plumora/Desktop/Interaction/DesktopRadialControlsStageLayer.qml"),
                      .model = &model});
}

} // namespace plumora::DesktopRadialControlsStageLayerRows
