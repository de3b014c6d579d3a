import QtQuick
import Plumora.Social.Friends
import Plumora.Shell

// The overlay root's friend help request slot, loaded by its address while the slot is mounted.
FriendHelpRequestOverlayView {
    required property OverlayRoot overlay

    help: overlay.parts.friendHelpRequests
}
