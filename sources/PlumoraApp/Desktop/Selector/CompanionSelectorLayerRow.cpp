#include "PlumoraApp/Desktop/Selector/CompanionSelectorLayerRow.h"

#include "PlumoraApp/Desktop/Selector/CompanionSelectorOverlayModel.h"

namespace plumora::CompanionSelectorLayerRow {

void add(OverlayLayerRegistry& layers, CompanionSelectorOverlayModel& selector)
{
    layers.add({.place = OverlayLayerPlace::root,
                .name = QStringLiteral("companionSelector"),
                .listNumber = QStringLiteral("4"),
                .zIndex = 16,
                .hits = OverlayLayerHits::own,
                .owner = QStringLiteral("companion selector"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Desktop/Selector/CompanionSelectorLayer.qml"),
                .model = &selector,
                .takesKeyboard = true,
                .takesTheNotch = true,
                .changeSpring = spring},
               selector, &CompanionSelectorOverlayModel::shownChanged, &CompanionSelectorOverlayModel::shown);
}

} // namespace plumora::CompanionSelectorLayerRow
