import QtQuick
import Plumora.DesignSystem
import Plumora.Chat

// The round badge of the desktop chat's current target: the companion's picture (or its pack's
// symbol), a friend's initials with a dot while the friend is online, or the channel's symbol.
Item {
    id: badge

    required property DesktopChatComposerModel composer
    // The diameter in points.
    property real size: 20
    readonly property targetBadgeLook look: badge.composer.targetBadge

    implicitWidth: badge.size
    implicitHeight: badge.size

    Rectangle {
        objectName: "targetBadgeFill"
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, badge.look.fillOpacity)
        clip: true

        ComposerAttachmentThumbnail {
            objectName: "targetBadgePicture"
            visible: badge.look.showsPicture
            // The upper part of the figure: scaled up from its top and moved down a little.
            width: badge.size * 1.32
            height: badge.size * 1.32
            x: (badge.size - width) / 2
            y: badge.size * 0.1
            image: badge.composer.companionBadgePicture
        }
    }

    PlumoraSymbol {
        objectName: "targetBadgeSymbol"
        visible: badge.look.symbol !== ""
        anchors.centerIn: parent
        name: badge.look.symbol !== "" ? badge.look.symbol : "circle"
        tint: PlumoraChrome.glassInkPrimary(false)
        pointSize: badge.size * (badge.look.kind === "community" ? 0.44 : 0.42)
    }

    Text {
        objectName: "targetBadgeInitials"
        visible: badge.look.initials !== ""
        anchors.centerIn: parent
        text: badge.look.initials
        textFormat: Text.PlainText
        font.pixelSize: badge.size * 0.38
        font.bold: true
        color: PlumoraChrome.glassInkPrimary(false)
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 0.8
        border.color: Qt.rgba(1, 1, 1, 0.42)
    }

    Rectangle {
        objectName: "targetBadgePresenceDot"
        visible: badge.look.showsPresenceDot
        width: Math.max(badge.size * 0.26, 5)
        height: width
        radius: width / 2
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: PlumoraChrome.activeStatusTint
        border.width: 0.8
        border.color: Qt.rgba(1, 1, 1, 0.82)
    }
}
