import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// One scene the companion may use: its picture (or a gradient), its title, "Custom" or "Scene",
// and its "Active" or "Set" badge. A tap sets it; the card lifts while hovered.
Rectangle {
    id: card
    objectName: "inventoryNookScene_" + sceneID

    required property string sceneID
    required property string title
    required property string kindLabel
    required property bool active
    required property string badge
    required property url previewSource
    required property string hoverKey
    property PlumoraMenuSurface surface: null
    property GlassTheme theme: null

    signal tapped(string sceneID)

    readonly property bool lifted: card.surface !== null && card.surface.surfaceState.hoveredControlID === card.hoverKey
                                   && !card.surface.reduceMotion

    height: cardColumn.height + 14
    radius: 12
    color: Qt.rgba(1, 1, 1, card.active ? 0.09 : 0.045)
    border.color: Qt.rgba(1, 1, 1, card.active ? 0.18 : 0.08)
    border.width: 0.6
    clip: true
    scale: card.lifted ? 1.014 : 1
    transform: Translate { y: card.lifted ? -2 : 0 }

    Column {
        id: cardColumn
        x: 7
        y: 7
        width: parent.width - 14
        spacing: 8

        Rectangle {
            width: parent.width
            height: 58
            radius: 10
            clip: true
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(0.10, 0.18, 0.24, 1) }
                GradientStop { position: 1; color: Qt.rgba(0.55, 0.38, 0.60, 1) }
            }
            border.color: card.active ? Qt.rgba(1, 1, 1, 0.68) : Qt.rgba(0.10, 0.14, 0.20, 0.2)
            border.width: card.active ? 1.4 : 0.8

            Image {
                anchors.fill: parent
                source: card.previewSource
                fillMode: Image.PreserveAspectCrop
                smooth: false
            }
        }

        Text {
            width: parent.width
            text: card.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(PlumoraTypography.caption.pixelSize * 0.82)
            font.family: PlumoraTypography.caption.family
            font.pixelSize: PlumoraTypography.caption.pixelSize
            font.weight: Font.DemiBold
            color: card.theme ? (card.active ? card.theme.activeText : card.theme.primaryText) : "white"
        }

        Item {
            width: parent.width
            height: badgePill.height

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: card.kindLabel
                textFormat: Text.PlainText
                font: PlumoraTypography.micro
                color: card.theme ? card.theme.secondaryText : "white"
            }
            Rectangle {
                id: badgePill
                objectName: "inventoryNookSceneBadge"
                anchors.right: parent.right
                width: badgeText.implicitWidth + 14
                height: badgeText.implicitHeight + 6
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.08)

                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: card.badge
                    textFormat: Text.PlainText
                    font: PlumoraTypography.micro
                    color: card.active ? PlumoraChrome.accentA : (card.theme ? card.theme.secondaryText : "white")
                }
            }
        }
    }

    HoverHandler {
        onHoveredChanged: {
            if (!card.surface)
                return
            if (hovered)
                card.surface.surfaceState.enterControlHover(card.hoverKey)
            else
                card.surface.surfaceState.leaveControlHover(card.hoverKey)
        }
    }
    MouseArea {
        objectName: "inventoryNookSceneArea_" + card.sceneID
        anchors.fill: parent
        onClicked: card.tapped(card.sceneID)
    }
    PlumoraFocusTarget {
        name: card.title
        description: card.kindLabel + ", " + card.badge
        checkable: true
        checked: card.active
        ringRadius: card.radius
        onActivated: card.tapped(card.sceneID)
    }
}
