import QtQuick
import Plumora.Rewards.Reveal
import Plumora.Shell

// The overlay root's reward reveal slot, loaded by its address while the slot is mounted.
RewardRevealOverlayView {
    required property OverlayRoot overlay

    reveal: overlay.parts.rewardReveal
}
