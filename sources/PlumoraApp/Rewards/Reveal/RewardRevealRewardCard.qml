import QtQuick
import Plumora.DesignSystem
import Plumora.Rewards.Reveal

// The opened box's reward: its symbol on a tile, the headline, the tokens it brings, the
// accessory's pieces when known, and the button that puts it away.
Item {
    id: card

    property RewardRevealOverlayModel reveal: null
    property bool reduceMotion: PlumoraAccessibility.reduceMotion
    // The card is on screen: each time it comes, its pieces grow from where this reward found them.
    property bool shown: false
    readonly property color ink: PlumoraChrome.glassInkPrimary(false)
    readonly property color secondaryInk: PlumoraChrome.glassInkSecondary(false)

    signal done()

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 44

    onShownChanged: {
        if (!card.shown || !card.reveal)
            return
        if (card.reduceMotion) {
            partFill.share = card.reveal.partProgressAfter
            return
        }
        growPieces.from = card.reveal.partProgressBefore
        growPieces.to = card.reveal.partProgressAfter
        growPieces.restart()
    }

    // The card as the panel draws it, over the panel's opaque fill: Linux has no blur behind a
    // window, and the desktop would read through the card's text.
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
        width: card.width - 48
        spacing: 14

        Item {
            width: 110
            height: 108
            anchors.horizontalCenter: parent.horizontalCenter

            Rectangle {
                width: 92
                height: 92
                anchors.centerIn: parent
                radius: 18
                color: Qt.rgba(PlumoraChrome.accentA.r, PlumoraChrome.accentA.g, PlumoraChrome.accentA.b, 0.12)
                border.color: Qt.rgba(PlumoraChrome.accentA.r, PlumoraChrome.accentA.g, PlumoraChrome.accentA.b, 0.28)
                border.width: 1

                PlumoraSymbol {
                    objectName: "rewardSymbol"
                    anchors.centerIn: parent
                    name: card.reveal ? card.reveal.symbolName : ""
                    pointSize: 44
                    tint: PlumoraChrome.accentA
                }
                PlumoraSymbol {
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: 28
                    anchors.verticalCenterOffset: -28
                    name: "sparkles"
                    pointSize: 14
                    tint: PlumoraChrome.tokenTint
                }
            }
        }

        Text {
            objectName: "rewardTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: card.reveal ? card.reveal.title : ""
            font: PlumoraTypography.headline
            color: card.ink
        }

        Row {
            objectName: "rewardTokens"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            visible: card.reveal !== null && card.reveal.tokenText.length > 0

            PlumoraSymbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "circlebadge.2.fill"
                pointSize: 16
                tint: PlumoraChrome.tokenTint
            }
            Text {
                objectName: "rewardTokenText"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: card.reveal ? card.reveal.tokenText : ""
                font: PlumoraTypography.bodyStrong
                color: card.ink
            }
        }

        Column {
            objectName: "rewardPartProgress"
            width: parent.width
            spacing: 6
            visible: card.reveal !== null && card.reveal.hasPartProgress

            Rectangle {
                id: track
                width: parent.width
                height: 8
                radius: 4
                color: Qt.rgba(0, 0, 0, 0.08)

                Rectangle {
                    id: partFill
                    objectName: "rewardPartProgressFill"
                    property real share: 0
                    width: track.width * share
                    height: track.height
                    radius: track.radius
                    color: PlumoraChrome.accentA

                    NumberAnimation {
                        id: growPieces
                        target: partFill
                        property: "share"
                        duration: 600
                        easing.type: Easing.OutCubic
                    }
                }
            }
            Text {
                objectName: "rewardPartProgressText"
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: card.reveal ? card.reveal.partProgressText : ""
                font: PlumoraTypography.caption
                color: card.secondaryInk
            }
        }

        Item {
            objectName: "rewardDoneButton"
            width: parent.width
            height: 40

            PlumoraCapsuleControlSurface {
                anchors.fill: parent
                accent: PlumoraChrome.accentA
                isSelected: true
                isHovered: doneArea.containsMouse
            }
            Text {
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: qsTr("Done")
                font: PlumoraTypography.bodyStrong
                color: card.ink
            }
            MouseArea {
                id: doneArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: card.done()
            }
        }
    }
}
