import QtQuick
import Plumora.Social.Emoji
import Plumora.Shell

// The overlay root's incoming friend emoji slot, loaded by its address while the slot is mounted.
FriendEmojiReceiveDeliveryOverlayView {
    required property OverlayRoot overlay

    delivery: overlay.parts.friendEmojiReceiveDelivery
    stageState: overlay.parts.stageState
}
