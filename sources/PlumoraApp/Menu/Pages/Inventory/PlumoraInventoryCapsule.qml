import QtQuick
import Plumora.DesignSystem

// The collection cards' capsule: a glyph and a short text on a faint white capsule.
Rectangle {
    id: capsule

    required property string symbolName
    required property string title
    required property color ink
    required property real fillOpacity
    required property real strokeOpacity
    property bool semibold: true

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: Qt.rgba(1, 1, 1, fillOpacity)
    border.width: 0.5
    border.color: Qt.rgba(1, 1, 1, strokeOpacity)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        PlumoraSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: capsule.symbolName
            pointSize: 10
            tint: capsule.ink
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: capsule.title
            font.family: PlumoraTypography.micro.family
            font.pixelSize: PlumoraTypography.micro.pixelSize
            font.weight: capsule.semibold ? Font.DemiBold : PlumoraTypography.micro.weight
            color: capsule.ink
        }
    }
}
