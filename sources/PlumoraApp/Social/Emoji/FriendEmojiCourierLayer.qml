import QtQuick
import Plumora.Social.Emoji

// The user's companion carrying a sent emoji away and back, in place of the resting figure: the
// stage's layer, loaded by its address while the motion runs; the stage view hands it the stage
// state as well.
FriendEmojiSendMotionOverlay {
    id: layer

    property FriendEmojiSendMotionOverlayModel model: null

    motion: layer.model
}
