import QtQuick
import Plumora.DesignSystem

// The placeholder of a page that is not available yet.
Item {
    id: state

    required property string title
    required property string detail
    required property string symbol
    required property GlassTheme theme

    implicitWidth: 240
    implicitHeight: Math.max(168, column.implicitHeight + 32)

    Accessible.role: Accessible.StaticText
    Accessible.name: title + ", coming soon"

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width
        spacing: 10

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 46
            height: 46
            radius: 23
            color: Qt.rgba(1, 1, 1, 0.1)
            border.width: 0.5
            border.color: Qt.rgba(1, 1, 1, 0.18)

            PlumoraSymbol {
                anchors.centerIn: parent
                name: state.symbol
                tint: PlumoraChrome.accentA
                pointSize: 26
            }
        }

        Column {
            width: parent.width
            spacing: 4

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: "Coming soon"
                font.family: PlumoraTypography.body.family
                font.pixelSize: PlumoraTypography.body.pixelSize
                font.weight: Font.DemiBold
                color: state.theme.primaryText
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: state.title
                font: PlumoraTypography.meta
                color: PlumoraChrome.accentA
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                text: state.detail
                font: PlumoraTypography.caption
                color: state.theme.withOpacity(state.theme.secondaryText, 0.88)
            }
        }
    }
}
