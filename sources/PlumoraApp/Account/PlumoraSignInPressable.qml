import QtQuick
import QtQuick.Controls
import Plumora.Account
import Plumora.DesignSystem
import Plumora.Menu

// A plain button of the sign-in page: no chrome of its own, the hover lift, the hover report and
// an optional tooltip. Its look is its content. With `defaultAction` set, Return answers it while
// no text field of the page holds the keyboard. Tab reaches it and Space or Enter presses it; an
// inert tile takes no focus but still reads as an unavailable button.
Item {
    id: pressable

    property bool isHovered: false
    property bool reduceMotion: false
    property string helpText: ""
    // Return presses this button (the page turns it off while a text field has the keyboard).
    property bool defaultAction: false
    // Pressable at all; false for an inert tile, which still lifts and shows its help.
    property bool interactive: true
    // A disabled button ignores presses but still takes the hover and shows its help, which
    // then says why it is disabled.
    property bool isEnabled: true
    // What a screen reader calls it, with its help as the description; a button that shows only
    // a symbol is named by its help.
    property string accessibleName: ""
    default property alias content: contentSlot.data

    // The pointer entered or left; the owner keeps the hovered identifier.
    signal hoverEntered()
    signal hoverExited()
    signal activated()

    readonly property var lift: PlumoraSignInLook.hoverLift(isHovered, reduceMotion)
    property real liftScale: lift.scale
    property real liftOffset: lift.offsetY
    Behavior on liftScale { PlumoraMenuSpring { response: 0.22; dampingFraction: 0.78; reduceMotion: pressable.reduceMotion } }
    Behavior on liftOffset { PlumoraMenuSpring { response: 0.22; dampingFraction: 0.78; reduceMotion: pressable.reduceMotion } }
    scale: liftScale
    transform: Translate { y: pressable.liftOffset }

    function press() {
        if (interactive && isEnabled)
            activated()
    }

    Item {
        id: contentSlot
        anchors.fill: parent
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: pressable.interactive ? Qt.LeftButton : Qt.NoButton
        cursorShape: pressable.interactive && pressable.isEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onEntered: pressable.hoverEntered()
        onExited: pressable.hoverExited()
        onClicked: pressable.press()
        ToolTip.visible: containsMouse && pressable.helpText.length > 0
        ToolTip.delay: 600
        ToolTip.text: pressable.helpText
    }

    PlumoraFocusTarget {
        name: pressable.accessibleName.length > 0 ? pressable.accessibleName : pressable.helpText
        description: pressable.accessibleName.length > 0 ? pressable.helpText : ""
        enabled: pressable.interactive && pressable.isEnabled
        ringRadius: 15
        onActivated: pressable.press()
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        // `enabled` is false inside the panel's measuring copy of the page, which must not answer.
        enabled: pressable.defaultAction && pressable.interactive && pressable.isEnabled && pressable.visible
                 && pressable.enabled
        onActivated: pressable.press()
    }
}
