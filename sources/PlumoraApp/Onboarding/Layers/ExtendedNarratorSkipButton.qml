import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem

// Skips the onboarding narration, straight to the voice-trial hotkey step. It acts once: after
// the first press it is disabled and drawn faded, so a double click skips only once. What
// skipping does is the stage's.
Item {
    id: button
    objectName: "narratorSkipButton"

    // True once the button has been pressed.
    property bool tapped: false

    // The one press this button passes on.
    signal skipRequested()

    function press() {
        if (button.tapped)
            return
        button.tapped = true
        button.skipRequested()
    }

    implicitWidth: label.implicitWidth + 40
    implicitHeight: label.implicitHeight + 18
    width: implicitWidth
    height: implicitHeight
    enabled: !button.tapped
    opacity: button.tapped ? 0.4 : 1

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Skip to the voice-trial hotkey step")
    Accessible.onPressAction: button.press()
    ToolTip.visible: hover.hovered
    ToolTip.delay: 700
    ToolTip.text: qsTr("Skip to the voice-trial hotkey step")

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(0, 0, 0, 0.3)
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.24)
        border.width: 1
    }
    Text {
        id: label
        objectName: "narratorSkipLabel"
        anchors.centerIn: parent
        text: qsTr("Skip")
        font: PlumoraTypography.callout
        color: Qt.rgba(1, 1, 1, 0.92)
        style: Text.Raised
        styleColor: Qt.rgba(0, 0, 0, 0.35)
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        objectName: "narratorSkipTap"
        onTapped: button.press()
    }
}
