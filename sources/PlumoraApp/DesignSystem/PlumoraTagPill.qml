import QtQuick
import Plumora.DesignSystem

// A tag: optional symbol, optional dot, title, in a capsule that shows the tint when active.
Rectangle {
    id: pill

    required property string title
    // Empty for none.
    property string symbol: ""
    property color tint: PlumoraChrome.brandBlue
    property bool isActive: false
    property bool isHovered: false
    // Transparent for none.
    property color leadingDotTint: "transparent"
    property font textFont: PlumoraTypography.label
    // The colour scheme of the glass the pill sits on.
    property bool dark: false

    readonly property var look: PlumoraControls.tagPill(tint, isActive, isHovered, dark)

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: look.fill
    border.width: 1
    border.color: look.border

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        PlumoraSymbol {
            objectName: "tagSymbol"
            visible: pill.symbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: pill.symbol.length > 0 ? pill.symbol : "fallback"
            tint: pill.look.ink
            pointSize: 10
        }

        Rectangle {
            objectName: "tagDot"
            visible: pill.leadingDotTint.a > 0
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: pill.leadingDotTint
        }

        Text {
            objectName: "tagTitle"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: pill.title
            font: pill.textFont
            color: pill.look.ink
        }
    }
}
