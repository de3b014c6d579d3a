import QtQuick
import Plumora.DesignSystem

// What the keyboard and a screen reader reach of a control, laid over it: Tab and Shift+Tab stop
// on it, Space or Enter presses it, a screen reader sees its role, name and state and can press
// it, and the focus is ringed. The control keeps its own pointer handling; a disabled target is
// skipped by Tab and reads as disabled.
Item {
    id: target
    objectName: "focusTarget"

    property int role: Accessible.Button
    property string name: ""
    property string description: ""
    property bool checkable: false
    property bool checked: false
    property bool selectable: false
    property bool selected: false
    // The control's corner radius, which the ring follows.
    property real ringRadius: 12
    property real ringGap: 3

    // A key, or a screen reader, pressed the control.
    signal activated()

    anchors.fill: parent
    activeFocusOnTab: true

    Keys.onSpacePressed: target.activated()
    Keys.onReturnPressed: target.activated()
    Keys.onEnterPressed: target.activated()
    // The keys that press the control are its own while it has the focus, ahead of any shortcut
    // of the page (a form's Return to submit).
    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
    }

    Accessible.role: role
    Accessible.name: name
    Accessible.description: description
    Accessible.focusable: true
    Accessible.checkable: checkable
    Accessible.checked: checked
    Accessible.selectable: selectable
    Accessible.selected: selected
    Accessible.onPressAction: target.activated()
    Accessible.onToggleAction: target.activated()

    PlumoraFocusRing {
        objectName: "focusRing"
        controlRadius: target.ringRadius
        gap: target.ringGap
        shown: target.activeFocus
    }
}
