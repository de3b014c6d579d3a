import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Selector

// The small orb under a selector card: its colour tells active, available or unavailable; the
// ring widens with keyboard focus; the check mark says "active" without colour.
Item {
    id: orb

    property color color: "white"
    property bool isActive: false
    property bool isFocused: false
    property bool differentiateWithoutColor: false

    width: 22
    height: 22

    Rectangle {
        objectName: "orbShadow"
        x: 0
        y: 1
        width: 22
        height: 22
        radius: 11
        color: orb.color
        opacity: CompanionSelectorLook.orbShadowOpacity(orb.isActive)
        scale: 1.25
    }
    Rectangle {
        objectName: "orbFill"
        anchors.fill: parent
        radius: 11
        color: orb.color
        border.width: CompanionSelectorLook.orbRingWidth(orb.isFocused)
        border.color: Qt.rgba(1, 1, 1, CompanionSelectorLook.orbRingOpacity(orb.isFocused))
    }
    PlumoraSymbol {
        objectName: "orbCheckMark"
        anchors.centerIn: parent
        visible: CompanionSelectorLook.orbShowsCheckMark(orb.isActive, orb.differentiateWithoutColor)
        name: "checkmark"
        tint: Qt.rgba(0, 0, 0, 0.82)
        pointSize: 8
    }
}
