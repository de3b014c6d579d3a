#include "PlumoraApp/Social/Emoji/FriendEmojiReceiveLayerRow.h"

#include "PlumoraApp/Social/Emoji/FriendEmojiReceive.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiReceiveOverlayModel.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::FriendEmojiReceiveLayerRow {

void add(OverlayLayerRegistry& layers, const FriendEmojiReceive& receive,
         FriendEmojiReceiveOverlayModel& overlay)
{
    layers.addWhile(
        {.place = OverlayLayerPlace::root,
         .name = QStringLiteral("friendEmojiReceiveDelivery"),
         .listNumber = QStringLiteral("5"),
         .zIndex = 17,
         .hits = OverlayLayerHits::own,
         .owner = QStringLiteral("emoji deliveries"),
         .file = QStringLiteral("qrc:/qt/qml/Plumora/Social/Emoji/FriendEmojiReceiveDeliveryOverlayView.qml"),
         .model = &overlay,
         .rootCondition = OverlayRootCondition::companionSurfacesMountable},
        receive, &FriendEmojiReceive::activeFriendEmojiReceiveDeliveryChanged,
        [&receive] { return receive.activeFriendEmojiReceiveDelivery().has_value(); });
}

} // namespace plumora::FriendEmojiReceiveLayerRow
