import QtQuick
import Plumora.Social.Emoji
import Plumora.Shell

// The user's companion carrying a sent emoji away and back, in place of the resting figure; a
// layer of the stage loaded by its address when it first shows.
FriendEmojiSendMotionOverlay {
    required property OverlayRoot overlay

    stageState: overlay.parts.stageState
    motion: overlay.parts.friendEmojiSendMotion
}
