import QtQuick
import Plumora.DesignSystem

// A permission row's round status mark; the page that uses it draws the circle behind.
Item {
    required property string symbol
    required property color tint
    property real size: 28

    implicitWidth: size
    implicitHeight: size

    PlumoraSymbol {
        anchors.centerIn: parent
        name: parent.symbol
        tint: parent.tint
        pointSize: 0.34 * parent.size
    }
}
