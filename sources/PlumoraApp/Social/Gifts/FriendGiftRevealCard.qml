import QtQuick
import Plumora.Account
import Plumora.DesignSystem
import Plumora.Social.Gifts

// The gift's reveal: "Opening Gift" while the box is opened on the server, then the reward (an
// accessory, duplicate tokens or the gift's food) with its picture or symbol, and Done.
Item {
    id: root

    property FriendGiftDeliveryOverlayModel delivery: null
    property bool reduceTransparency: PlumoraAccessibility.reduceTransparency
    readonly property bool opened: root.delivery !== null && root.delivery.revealOpened

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 44

    Rectangle {
        x: 0
        y: 10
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
        id: column
        x: 24
        y: 22
        width: root.width - 48
        spacing: 18

        Column {
            width: parent.width
            spacing: 8
            visible: root.opened

            Text {
                objectName: "giftRevealLabel"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.delivery ? root.delivery.revealLabel : ""
                textFormat: Text.PlainText
                font: PlumoraTypography.micro
                color: PlumoraChrome.glassInkSecondary(false)
                opacity: 0.82
            }
            Text {
                objectName: "giftRevealTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.delivery ? root.delivery.revealTitle : ""
                textFormat: Text.PlainText
                font: PlumoraTypography.headline
                color: PlumoraChrome.glassInkPrimary(false)
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Gift opened")
                font: PlumoraTypography.body
                color: PlumoraChrome.glassInkSecondary(false)
            }
        }

        // The reward's tile: its picture, else its symbol, with a sparkle at the corner.
        Item {
            objectName: "giftRevealVisual"
            width: 110
            height: 108
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.opened

            Rectangle {
                anchors.centerIn: parent
                width: 92
                height: 92
                radius: 18
                color: Qt.rgba(1, 1, 1, 0.12)
                border.color: Qt.rgba(1, 1, 1, 0.28)
                border.width: 1

                Image {
                    id: icon
                    objectName: "giftRevealIcon"
                    anchors.centerIn: parent
                    width: 78
                    height: 78
                    visible: !(root.delivery && root.delivery.rewardIsTokens) && status === Image.Ready
                    source: root.delivery && !root.delivery.rewardIsTokens ? root.delivery.rewardIconSource : ""
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
                PlumoraSymbol {
                    objectName: "giftRevealSymbol"
                    anchors.centerIn: parent
                    visible: !icon.visible
                    name: root.delivery ? root.delivery.rewardSymbol : "sparkles"
                    pointSize: 34
                    tint: root.delivery && root.delivery.rewardIsTokens ? PlumoraChrome.tokenTint : PlumoraChrome.accentA
                }
                PlumoraSymbol {
                    x: parent.width / 2 + 28 - width / 2
                    y: parent.height / 2 - 28 - height / 2
                    name: "sparkles"
                    pointSize: 12
                    tint: Qt.rgba(1, 1, 1, 0.92)
                }
            }
        }

        Column {
            width: parent.width
            spacing: 10
            visible: !root.opened

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Opening Gift")
                font: PlumoraTypography.headline
                color: PlumoraChrome.glassInkPrimary(false)
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("Opening a surprise accessory...")
                font: PlumoraTypography.body
                color: PlumoraChrome.glassInkSecondary(false)
            }
            Item {
                width: 96
                height: 92
                anchors.horizontalCenter: parent.horizontalCenter

                PlumoraSignInProgress {
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    tint: PlumoraChrome.glassInkPrimary(false)
                }
            }
        }

        Item {
            objectName: "giftRevealFinish"
            width: Math.max(108, finishRow.implicitWidth + 36)
            height: finishRow.implicitHeight + 20
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Finish gift reveal")

            PlumoraEmphasisPillSurface {
                anchors.fill: parent
                accent: PlumoraChrome.accentA
                isEnabled: root.delivery !== null && root.delivery.finishEnabled
            }
            Row {
                id: finishRow
                anchors.centerIn: parent
                spacing: 8

                PlumoraSignInProgress {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.delivery !== null && root.delivery.finishBusy
                    tint: PlumoraChrome.glassInkPrimary(false)
                }
                Text {
                    objectName: "giftRevealFinishText"
                    text: root.delivery ? qsTr(root.delivery.finishText) : ""
                    font: PlumoraTypography.bodyStrong
                    color: PlumoraChrome.glassInkPrimary(false)
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: root.delivery !== null && root.delivery.finishEnabled
                onClicked: root.delivery.finish()
            }
        }
    }
}
