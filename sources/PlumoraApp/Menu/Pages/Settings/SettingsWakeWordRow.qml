import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Menu.Pages.Settings

// The wake-word control: a switch that listens for the companion's name on the desktop and a
// chevron that folds out the active companion's threshold, with a button back to its default.
// While the feature is only visible, the row dims and neither the switch nor the chevron reacts.
Column {
    id: control

    required property SettingsWakeWordModel model
    required property GlassTheme theme

    spacing: 0

    Item {
        id: row
        objectName: "wakeWordSwitchRow"
        width: control.width
        implicitHeight: Math.max(labels.implicitHeight, toggle.height) + 16
        opacity: control.model.available ? 1 : 0.56

        PlumoraSymbol {
            id: symbol
            x: 0
            width: 20
            anchors.verticalCenter: parent.verticalCenter
            name: "waveform"
            tint: control.theme.secondaryText
            pointSize: 13
        }

        SettingsLabelColumn {
            id: labels
            anchors.left: symbol.right
            anchors.leftMargin: 10
            anchors.right: chevron.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            label: "Wake Word"
            subtitle: "Listen for supported companion names on desktop"
            theme: control.theme
        }

        Item {
            id: chevron
            objectName: "wakeWordThresholdChevron"
            anchors.right: toggle.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26

            PlumoraSymbol {
                anchors.centerIn: parent
                name: control.model.expanded ? "chevron.up" : "chevron.down"
                tint: control.theme.secondaryText
                pointSize: 10.5
            }
            MouseArea {
                id: chevronArea
                anchors.fill: parent
                enabled: control.model.available
                hoverEnabled: true
                onClicked: control.model.toggleExpanded()
            }
            ToolTip.visible: chevronArea.containsMouse
            ToolTip.delay: 700
            ToolTip.text: "Wake word threshold"
            Accessible.role: Accessible.Button
            Accessible.name: "Wake word threshold"
        }

        Switch {
            id: toggle
            objectName: "wakeWordSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            scale: 0.75
            enabled: control.model.available
            checked: control.model.on
            Accessible.name: "Wake Word"
            // The model's value wins: a guest's switch springs back off.
            onToggled: {
                const wanted = checked
                checked = Qt.binding(() => control.model.on)
                control.model.setOn(wanted)
            }
        }
    }

    Column {
        id: thresholdArea
        objectName: "wakeWordThresholdArea"
        width: control.width
        visible: control.model.expanded
        spacing: 8
        bottomPadding: 8

        Text {
            objectName: "wakeWordNoThreshold"
            visible: !control.model.hasThreshold
            x: 30
            width: control.width - 30
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            text: "No wake word threshold is available for the current companion."
            font: PlumoraTypography.micro
            color: control.theme.secondaryText
        }

        SettingsInlineSliderRow {
            objectName: "wakeWordThresholdRow"
            visible: control.model.hasThreshold
            width: control.width
            icon: "slider.horizontal.3"
            label: "Threshold"
            subtitle: control.model.thresholdSubtitle
            value: control.model.threshold
            lower: 0.3
            upper: 0.98
            displayValue: control.model.thresholdReadout
            accent: PlumoraChrome.accentA
            theme: control.theme
            onMoved: newValue => control.model.setThreshold(newValue)
        }

        Item {
            visible: control.model.hasThreshold
            width: control.width
            height: defaultButton.implicitHeight

            SettingsCapsuleActionButton {
                id: defaultButton
                objectName: "wakeWordDefaultButton"
                anchors.right: parent.right
                title: "Default"
                symbol: "arrow.counterclockwise"
                isEnabled: control.model.customized
                theme: control.theme
                onClicked: control.model.resetThreshold()
            }
        }
    }
}
