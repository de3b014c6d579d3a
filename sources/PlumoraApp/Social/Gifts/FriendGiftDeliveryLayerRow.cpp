#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryLayerRow.h"

#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryOverlayModel.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::FriendGiftDeliveryLayerRow {

void add(OverlayLayerRegistry& layers, FriendGiftDeliveryOverlayModel& overlay)
{
    layers.add({.place = OverlayLayerPlace::root,
                .name = QStringLiteral("friendGiftDelivery"),
                .listNumber = QStringLiteral("7"),
                .zIndex = 18,
                .hits = OverlayLayerHits::own,
                .owner = QStringLiteral("gifts"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Social/Gifts/FriendGiftDeliveryOverlayView.qml"),
                .model = &overlay,
                .rootCondition = OverlayRootCondition::companionSurfacesMountable},
               overlay, &FriendGiftDeliveryOverlayModel::deliveryChanged,
               &FriendGiftDeliveryOverlayModel::presented);
}

} // namespace plumora::FriendGiftDeliveryLayerRow
