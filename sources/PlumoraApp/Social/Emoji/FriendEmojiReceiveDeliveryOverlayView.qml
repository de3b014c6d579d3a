import QtQuick
import Plumora.Desktop.Stage
import Plumora.Social.Emoji

// A friend's emoji arriving on the desktop: the sender's companion brings it in the way its
// style says (walking across, hanging from the top edge, standing on or peeking from behind the
// bottom edge, or leaning in from the right), with the emoji, a burst and a card naming the
// sender. Every frame comes whole from the model at the render clock's time, read once here. It
// takes no clicks: everything under it stays reachable.
Item {
    id: root
    objectName: "friendEmojiReceiveDeliveryOverlay"

    property FriendEmojiReceiveOverlayModel model: null
    // The stage's rectangle and its render clock; none draws over the whole overlay, still.
    property DesktopCompanionStageState stageState: null

    readonly property rect viewport: root.stageState ? root.stageState.stageViewport
                                                     : Qt.rect(0, 0, root.width, root.height)
    readonly property real renderSeconds: root.stageState ? root.stageState.renderSeconds : 0
    readonly property var frame: root.model
        ? root.model.frame(root.renderSeconds, root.viewport.width, root.viewport.height) : ({})
    readonly property string style: root.model ? root.model.style : ""
    readonly property string symbol: root.model ? root.model.emojiSymbol : ""
    readonly property bool reduceTransparency: root.model !== null && root.model.reduceTransparency

    enabled: false

    Item {
        id: stage
        objectName: "friendEmojiReceiveStage_" + root.style
        x: root.viewport.x
        y: root.viewport.y
        width: root.viewport.width
        height: root.viewport.height
        visible: root.frame.figureWidth !== undefined

        DesktopCompanionGroundShadow {
            objectName: "friendEmojiReceiveShadow"
            x: root.frame.shadowX ?? 0
            y: root.frame.shadowY ?? 0
            width: root.frame.shadowWidth ?? 0
            height: root.frame.shadowHeight ?? 0
            blurRadius: 2
            visible: root.frame.shadowShown ?? false
        }

        // The figure, cut at the right edge for the edge peek and at the bottom edge for the
        // peek from behind it.
        Item {
            objectName: "friendEmojiReceiveFigureClip"
            width: Math.min(stage.width, root.frame.clipRight ?? stage.width)
            height: Math.min(stage.height, root.frame.clipBottom ?? stage.height)
            clip: true

            Item {
                id: figure
                objectName: "friendEmojiReceiveFigure"
                x: root.frame.figureX ?? 0
                y: root.frame.figureY ?? 0
                width: root.frame.figureWidth ?? 0
                height: root.frame.figureHeight ?? 0
                transform: Rotation {
                    origin.x: (root.frame.anchorX ?? 0.5) * figure.width
                    origin.y: (root.frame.anchorY ?? 1) * figure.height
                    angle: root.frame.tilt ?? 0
                }

                CompanionFigureView {
                    anchors.fill: parent
                    scene: root.frame.animationName !== "" && root.model ? root.model.scene : null
                    previewSource: root.model ? root.model.previewSource : ""
                    symbolName: root.model ? root.model.figureSymbol : "sparkles"
                    motionProfile: "suspended"
                    animationName: root.frame.animationName ?? ""
                    animationLoops: root.frame.animationLoops ?? false
                    timelineTime: root.frame.timelineTime ?? 0
                    facing: root.frame.facing ?? "right"
                }
            }
        }

        FriendEmojiBadge {
            objectName: root.frame.badgeKind === "notch" ? "friendEmojiNotchBadge" : "friendEmojiCarriedBadge"
            x: root.frame.badgeX ?? 0
            y: root.frame.badgeY ?? 0
            visible: root.frame.badgeShown ?? false
            opacity: root.frame.badgeOpacity ?? 1
            large: root.frame.badgeKind === "notch"
            symbol: root.symbol
        }

        FriendEmojiBurst {
            objectName: "friendEmojiBurst"
            x: (root.frame.burstX ?? 0) - width / 2
            y: (root.frame.burstY ?? 0) - height / 2
            visible: root.frame.burstShown ?? false
            opacity: root.frame.burstOpacity ?? 0
            scale: root.frame.burstScale ?? 1
            symbol: root.symbol
            reduceTransparency: root.reduceTransparency
        }

        FriendEmojiCard {
            id: card
            objectName: "friendEmojiCard"
            readonly property string align: root.frame.cardAlign ?? "center"
            maximumWidth: card.align === "courier" ? stage.width - 48 : stage.width - 24
            x: card.align === "trailing" ? stage.width - 12 - width : (stage.width - width) / 2
            y: root.frame.cardTop ?? 0
            visible: root.frame.cardShown ?? false
            opacity: root.frame.cardOpacity ?? 0
            text: root.model ? root.model.cardText : ""
            reduceTransparency: root.reduceTransparency
        }
    }
}
