import QtQuick
import Plumora.DesignSystem
import Plumora.Settings

// The status line with, under it, what the desktop lacks for the companion to show and the notice
// of a recovered unclean exit, each when there is one.
Column {
    id: root

    required property AppStatusModel status
    // The host's secondary text colour, so the line reads on a light or a dark panel.
    property color textColor: "#3c3c43"

    spacing: 4

    // One line, so a long message never pushes the page under the pointer: it ends after its last
    // whole word that fits, and the whole of it is what a screen reader reads and the tooltip shows.
    Text {
        id: statusText

        readonly property string wholeText: root.status.statusMessage

        objectName: "statusText"
        width: root.width
        text: PlumoraWordElision.elided(statusText.wholeText, statusText.font, statusText.width)
        textFormat: Text.PlainText
        color: root.textColor
        font: PlumoraTypography.rounded(12, Font.Normal)
        Accessible.role: Accessible.StaticText
        Accessible.name: statusText.wholeText
        Accessible.description: statusText.wholeText

        HoverHandler {
            id: statusHover
        }

        PlumoraToolTip {
            objectName: "statusToolTip"
            shown: statusHover.hovered && statusText.text !== statusText.wholeText
            text: statusText.wholeText
        }
    }

    Text {
        objectName: "desktopNoticeText"
        width: root.width
        visible: root.status.desktopNotice !== undefined
        text: root.status.desktopNotice ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: "#b25000"
        font: PlumoraTypography.caption
    }

    Text {
        objectName: "recoveryText"
        width: root.width
        visible: root.status.diagnosticsRecoveryMessage !== undefined
        text: root.status.diagnosticsRecoveryMessage ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: "#b25000"
        font: PlumoraTypography.caption
    }
}
