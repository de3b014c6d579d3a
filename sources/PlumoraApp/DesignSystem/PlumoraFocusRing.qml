import QtQuick
import Plumora.DesignSystem

// The ring drawn round the control that has the keyboard focus, a little outside its edge.
Rectangle {
    id: ring

    // The corner radius of the control it rings.
    property real controlRadius: 12
    // How far outside the control's edge the ring stands.
    property real gap: 3
    // Whether the control has the focus.
    property bool shown: false

    anchors.fill: parent
    anchors.margins: -gap
    radius: controlRadius + gap
    color: "transparent"
    border.width: 2
    border.color: PlumoraChrome.accentB
    visible: shown
}
