#include "PlumoraApp/Social/Emoji/FriendEmojiCourierLayerRow.h"

#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotionOverlayModel.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::FriendEmojiCourierLayerRow {

void add(OverlayLayerRegistry& layers, FriendEmojiSendMotionOverlayModel& motion)
{
    layers.add({.place = OverlayLayerPlace::stage,
                .name = QStringLiteral("emojiCourier"),
                .listNumber = QStringLiteral("6"),
                .zIndex = 8,
                .hits = OverlayLayerHits::on,
                .owner = QStringLiteral("emoji deliveries"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Social/Emoji/FriendEmojiCourierLayer.qml"),
                .model = &motion},
               motion, &FriendEmojiSendMotionOverlayModel::motionChanged,
               &FriendEmojiSendMotionOverlayModel::active);
}

} // namespace plumora::FriendEmojiCourierLayerRow
