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

    Text {
        objectName: "statusText"
        width: root.width
        text: root.status.statusMessage
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: root.textColor
        font: PlumoraTypography.rounded(12, Font.Normal)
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
