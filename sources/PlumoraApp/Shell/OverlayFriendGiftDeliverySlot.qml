import QtQuick
import Plumora.Social.Gifts
import Plumora.Shell

// The overlay root's friend gift delivery slot, loaded by its address while the slot is mounted.
FriendGiftDeliveryOverlayView {
    required property OverlayRoot overlay

    delivery: overlay.parts.friendGiftDelivery
    companionStage: overlay.parts.companionStage
}
