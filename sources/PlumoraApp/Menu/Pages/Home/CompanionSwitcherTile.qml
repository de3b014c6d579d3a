import QtQuick
import Plumora.Chat
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Home

// One companion of the switcher: its picture (or symbol), name, care dot and tag.
Item {
    id: tile

    required property string packID
    required property string name
    required property string symbolName
    required property composerPicture picture
    required property bool active
    required property bool available
    required property bool dimmed
    required property bool showsCare
    required property string careText
    required property color careColor
    required property bool showsUnavailableTag
    required property string accessibleName
    required property real previewSide
    required property real previewOffset
    required property GlassTheme theme
    required property MenuSurfaceState surfaceState
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    readonly property string hoverID: "companion-pack-" + packID
    readonly property bool hovered: surfaceState.hoveredControlID === hoverID

    signal activated(string packID)

    objectName: "switcherTile_" + packID
    implicitHeight: column.implicitHeight + 8
    scale: hovered && !reduceMotion ? 1.014 : 1
    transform: Translate { y: tile.hovered && !tile.reduceMotion ? -2 : 0 }

    Column {
        id: column
        y: 4
        width: parent.width
        spacing: 4

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 104
            height: 104
            opacity: tile.dimmed ? 0.42 : 1

            CompanionPreviewPicture {
                id: preview
                objectName: "tilePicture"
                width: tile.previewSide
                height: tile.previewSide
                anchors.centerIn: parent
                anchors.verticalCenterOffset: tile.previewOffset
                picture: tile.picture
            }
            PlumoraSymbol {
                visible: !preview.hasPicture
                anchors.centerIn: parent
                name: tile.symbolName.length > 0 ? tile.symbolName : "sparkles"
                tint: tile.theme.activeText
                pointSize: tile.previewSide * 0.42
            }
        }
        Text {
            objectName: "tileName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: tile.name
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(PlumoraTypography.body.pixelSize * 0.78)
            font.family: PlumoraTypography.body.family
            font.pixelSize: PlumoraTypography.body.pixelSize
            font.weight: tile.active ? Font.DemiBold : Font.Normal
            color: tile.active || tile.available ? tile.theme.primaryText : tile.theme.secondaryText
        }
        Row {
            visible: tile.showsCare
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 5
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                radius: 3
                color: tile.careColor
            }
            Text {
                objectName: "tileCare"
                textFormat: Text.PlainText
                text: tile.careText
                font.family: PlumoraTypography.body.family
                font.pixelSize: 10
                color: tile.theme.secondaryText
            }
        }
        Text {
            visible: tile.showsUnavailableTag
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: "UNAVAILABLE"
            font.family: PlumoraTypography.body.family
            font.pixelSize: 9
            font.letterSpacing: 0.3
            color: tile.theme.secondaryText
        }
    }

    CompanionHoverArea {
        onEntered: tile.surfaceState.enterControlHover(tile.hoverID)
        onExited: tile.surfaceState.leaveControlHover(tile.hoverID)
        onClicked: tile.activated(tile.packID)
    }

    PlumoraFocusTarget {
        name: tile.accessibleName
        ringRadius: 14
        onActivated: tile.activated(tile.packID)
    }
}
