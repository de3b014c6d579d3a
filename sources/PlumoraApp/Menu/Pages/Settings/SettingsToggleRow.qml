import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Menu.Pages.Settings

// A settings row: icon, label and optional subtitle, and a switch at three quarters of its size.
// Disabled, the whole row dims and the switch ignores clicks.
Item {
    id: row

    required property string icon
    required property string label
    property string subtitle: ""
    required property bool isOn
    property bool isEnabled: true
    required property GlassTheme theme

    // The switch asks for the opposite value; the owner decides and hands it back in `isOn`.
    signal toggled(bool on)

    implicitHeight: Math.max(labels.implicitHeight, toggle.height) + 16
    opacity: SettingsRowKit.controlOpacity(isEnabled)

    PlumoraSymbol {
        id: symbol
        x: 0
        width: 20
        anchors.verticalCenter: parent.verticalCenter
        name: row.icon
        tint: row.theme.secondaryText
        pointSize: 13
    }

    SettingsLabelColumn {
        id: labels
        anchors.left: symbol.right
        anchors.leftMargin: 10
        anchors.right: toggle.left
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        label: row.label
        subtitle: row.subtitle
        theme: row.theme
    }

    Switch {
        id: toggle
        objectName: "settingsToggleSwitch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        scale: 0.75
        enabled: row.isEnabled
        // The row's target below takes the keyboard and speaks for the switch.
        focusPolicy: Qt.NoFocus
        Accessible.ignored: true
        checked: row.isOn
        // The switch never keeps its own state: the owner's value wins.
        onToggled: {
            const wanted = checked
            checked = Qt.binding(() => row.isOn)
            row.toggled(wanted)
        }
    }

    PlumoraFocusTarget {
        role: Accessible.CheckBox
        name: row.label
        description: row.subtitle
        checkable: true
        checked: row.isOn
        enabled: row.isEnabled
        onActivated: row.toggled(!row.isOn)
    }
}
