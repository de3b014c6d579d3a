import QtQuick
import Plumora.Nook
import Plumora.DesignSystem

// One furniture item of the overlay editor: its gradient and art, the placed marker, the count
// badge and its title. A tap selects it; a drag carries its id onto the room.
Item {
    id: tile
    objectName: "nookTile_" + itemID

    required property string itemID
    required property string title
    required property url source
    required property bool selected
    required property bool placed
    required property string badge
    required property color firstColor
    required property color secondColor
    required property bool decorative

    // A tap, not a drag.
    signal tapped()

    width: 98
    height: 82

    Item {
        id: preview
        anchors.horizontalCenter: parent.horizontalCenter
        y: 3
        width: 84
        height: 54
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: 9
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: tile.firstColor }
                GradientStop { position: 1; color: tile.secondColor }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 9
            color: Qt.rgba(1, 1, 1, tile.selected ? 0.12 : 0.04)
        }
        Image {
            anchors.fill: parent
            anchors.margins: tile.decorative ? 5 : 0
            source: tile.source
            fillMode: tile.decorative ? Image.PreserveAspectFit : Image.PreserveAspectCrop
            smooth: false
        }
        Rectangle {
            anchors.fill: parent
            radius: 9
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, tile.selected ? 0.72 : 0.14)
            border.width: tile.selected ? 1.2 : 0.6
        }
        Rectangle {
            objectName: "nookTilePlaced"
            visible: tile.placed
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 5
            width: 7
            height: 7
            radius: 3.5
            color: "white"
            border.color: Qt.rgba(0, 0, 0, 0.35)
            border.width: 0.5
        }
        Rectangle {
            objectName: "nookTileBadge"
            visible: tile.badge.length > 0
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.margins: 4
            width: badgeText.implicitWidth + 10
            height: badgeText.implicitHeight + 2
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.62)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: tile.badge
                textFormat: Text.PlainText
                color: "white"
                font.family: PlumoraTypography.micro.family
                font.pixelSize: PlumoraTypography.micro.pixelSize
                font.weight: Font.Bold
            }
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: preview.bottom
        anchors.topMargin: 6
        width: 92
        horizontalAlignment: Text.AlignHCenter
        text: tile.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.round(PlumoraTypography.micro.pixelSize * 0.68)
        color: tile.selected ? "white" : Qt.rgba(1, 1, 1, 0.82)
        font: PlumoraTypography.micro
    }

    NookFurnitureDragProxy {
        id: proxy
        itemID: tile.itemID
        dragging: area.drag.active
    }

    MouseArea {
        id: area
        objectName: "nookTileArea_" + tile.itemID
        anchors.fill: parent
        drag.target: proxy
        drag.threshold: 6
        onPressed: mouse => {
            proxy.x = mouse.x
            proxy.y = mouse.y
        }
        onReleased: {
            if (drag.active)
                proxy.Drag.drop()
            proxy.x = 0
            proxy.y = 0
        }
        onClicked: tile.tapped()
    }

    PlumoraFocusTarget {
        name: tile.title
        description: tile.badge
        selectable: true
        selected: tile.selected
        ringRadius: 9
        onActivated: tile.tapped()
    }
}
