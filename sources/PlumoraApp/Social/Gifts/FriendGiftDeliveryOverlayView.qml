import QtQuick
import Plumora.Account
import Plumora.Companion
import Plumora.DesignSystem
import Plumora.Desktop.Stage
import Plumora.Rewards.Reveal
import Plumora.Social.Gifts

// A friend's gift on the desktop, drawn in layers by its phase: the card at the top while it
// waits to be accepted; then the stage where the friend's companion walks in with the box, hands
// it over and walks off; the box to hold open; and the reveal card. Only the cards and the box
// take clicks. The stage follows a frame clock that rests while the card waits.
Item {
    id: root
    objectName: "friendGiftDeliveryOverlay"

    property FriendGiftDeliveryOverlayModel model: null
    // The user's own companion, drawn as the receiver while the delivery owns it.
    readonly property CompanionSceneModel companionStage: root.model ? root.model.companionStage : null
    property bool reduceTransparency: PlumoraAccessibility.reduceTransparency
    readonly property string phase: root.model ? root.model.phase : ""

    FrameAnimation {
        running: root.model !== null && root.phase !== "" && root.phase !== "notification"
        onTriggered: root.model.advance()
    }

    // The stage: both figures and their shadows, in the stage's own rectangle. No clicks.
    Item {
        id: stage
        objectName: "friendGiftDeliveryStage"
        readonly property rect viewport: root.model ? root.model.stageViewport : Qt.rect(0, 0, 0, 0)
        x: stage.viewport.x
        y: stage.viewport.y
        width: stage.viewport.width
        height: stage.viewport.height
        visible: root.phase !== "" && root.phase !== "notification"
        enabled: false

        Repeater {
            model: root.model ? [root.model.receiver, root.model.courier] : []

            DesktopCompanionGroundShadow {
                required property friendGiftFigureFrame modelData
                x: modelData.shadowX
                y: modelData.shadowY
                width: modelData.shadowWidth
                height: modelData.shadowHeight
                blurRadius: 2
                visible: modelData.drawn
                opacity: modelData.opacity
            }
        }
        FriendGiftCompanionMotionView {
            objectName: "giftReceiverFigure"
            Binding on pose {
                when: root.model !== null
                value: root.model.receiver
            }
            scene: root.companionStage ? root.companionStage.scene : null
            previewSource: root.companionStage ? root.companionStage.previewSource : ""
            symbolName: root.companionStage && root.companionStage.previewSymbolName !== ""
                        ? root.companionStage.previewSymbolName : "sparkles"
        }
        FriendGiftCompanionMotionView {
            objectName: "giftCourierFigure"
            Binding on pose {
                when: root.model !== null
                value: root.model.courier
            }
            scene: root.model ? root.model.courierScene : null
            previewSource: root.model ? root.model.courierPreviewSource : ""
            symbolName: root.model ? root.model.courierSymbol : "sparkles"
        }
    }

    // The notification card, at the top centre.
    DesktopInteractiveSurfaceView {
        id: cardSurface
        objectName: "giftNotificationCard"
        width: Math.min(420, root.width - 48)
        height: card.implicitHeight + 32
        x: (root.width - width) / 2
        y: 28
        visible: root.phase === "notification"

        Rectangle {
            x: 0
            y: 8
            width: parent.width
            height: parent.height
            radius: PlumoraSurfaces.panelCardRadius
            color: "black"
            opacity: root.reduceTransparency ? 0.12 : 0.18
        }
        PlumoraRoutePanelBackground {
            anchors.fill: parent
            radius: PlumoraSurfaces.panelCardRadius
        }
        PlumoraPanelCardBackground {
            anchors.fill: parent
        }

        Column {
            id: card
            x: 16
            y: 16
            width: cardSurface.width - 32
            spacing: 14

            Row {
                width: card.width
                spacing: 12

                Rectangle {
                    width: 40
                    height: 40
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.14)
                    border.color: Qt.rgba(1, 1, 1, 0.36)
                    border.width: 1

                    PlumoraSymbol {
                        anchors.centerIn: parent
                        name: "gift.fill"
                        pointSize: 16
                        tint: PlumoraChrome.accentA
                    }
                }
                Column {
                    width: card.width - 52
                    spacing: 6

                    Text {
                        text: qsTr("Gift Delivery")
                        font: PlumoraTypography.micro
                        color: PlumoraChrome.glassInkSecondary(false)
                        opacity: 0.82
                    }
                    Text {
                        objectName: "giftNotificationMessage"
                        width: parent.width
                        text: root.model ? root.model.cardMessage : ""
                        // Names other people chose: never markup.
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: PlumoraTypography.bodyStrong
                        color: PlumoraChrome.glassInkPrimary(false)
                    }
                }
            }

            Item {
                objectName: "giftNotificationAccept"
                anchors.right: parent.right
                width: Math.max(104, acceptRow.implicitWidth + 32)
                height: acceptRow.implicitHeight + 18
                Accessible.role: Accessible.Button
                Accessible.name: root.model ? root.model.acceptAccessibleName : ""

                PlumoraEmphasisPillSurface {
                    anchors.fill: parent
                    accent: PlumoraChrome.accentA
                    isEnabled: root.model !== null && !root.model.acceptPending
                }
                Row {
                    id: acceptRow
                    anchors.centerIn: parent
                    spacing: 8

                    PlumoraSignInProgress {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.model !== null && root.model.acceptPending
                        tint: PlumoraChrome.glassInkPrimary(false)
                    }
                    Text {
                        objectName: "giftNotificationAcceptText"
                        text: root.model ? qsTr(root.model.acceptLabel) : ""
                        font: PlumoraTypography.bodyStrong
                        color: PlumoraChrome.glassInkPrimary(false)
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: root.model !== null && !root.model.acceptPending
                    onClicked: root.model.accept()
                }
            }
        }
    }

    // The box to hold open, in the centre.
    DesktopInteractiveSurfaceView {
        objectName: "giftHoldToOpenSurface"
        width: box.implicitWidth
        height: box.implicitHeight
        anchors.centerIn: parent
        visible: root.model !== null && root.model.showsHoldToOpen

        RewardRevealHoldToOpenView {
            id: box
            objectName: "giftHoldToOpenBox"
            anchors.fill: parent
            hold: root.model ? root.model.hold : null
        }
    }

    // The reveal, in the centre.
    DesktopInteractiveSurfaceView {
        objectName: "giftRevealSurface"
        width: reveal.implicitWidth
        height: reveal.implicitHeight
        anchors.centerIn: parent
        visible: root.phase === "revealing" || root.phase === "completing"

        FriendGiftRevealCard {
            id: reveal
            objectName: "giftRevealCard"
            anchors.fill: parent
            delivery: root.model
        }
    }
}
