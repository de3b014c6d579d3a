import QtQuick
import Plumora.DesignSystem

// What a page or list shows when it has nothing: an icon in a soft circle, a title and an
// optional subtitle.
Item {
    id: placeholder

    required property string systemImage
    required property string title
    // Empty for none.
    property string subtitle: ""
    required property GlassTheme glassTheme

    implicitWidth: column.implicitWidth
    implicitHeight: Math.max(160, column.implicitHeight + 32)

    Column {
        id: column

        anchors.centerIn: parent
        width: parent.width
        spacing: 12

        Rectangle {
            objectName: "placeholderIconCircle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 52
            height: 52
            radius: 26
            color: Qt.rgba(1, 1, 1, 0.1)

            PlumoraSymbol {
                objectName: "placeholderIcon"
                anchors.centerIn: parent
                name: placeholder.systemImage
                tint: PlumoraChrome.accentA
                pointSize: 24
            }
        }

        Text {
            objectName: "placeholderTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: placeholder.title
            font: PlumoraTypography.body
            color: placeholder.glassTheme.primaryText
        }

        Text {
            objectName: "placeholderSubtitle"
            visible: placeholder.subtitle.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: placeholder.subtitle
            font: PlumoraTypography.caption
            color: placeholder.glassTheme.secondaryText
        }
    }
}
