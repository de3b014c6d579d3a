import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Settings

// A settings row with a slim track: a press or drag anywhere on the strip writes the value under
// the pointer at once, and a badge riding the fill shows the value's text.
Item {
    id: row

    required property string icon
    required property string label
    property string subtitle: ""
    required property real value
    required property real lower
    required property real upper
    required property string displayValue
    property color accent: PlumoraChrome.accentA
    required property GlassTheme theme

    // Every position of a drag asks for a new value; the owner decides what it does.
    signal moved(real newValue)

    readonly property settingsSliderGeometry geometry: SettingsRowKit.sliderGeometry(
        value, lower, upper, strip.width, displayValue)

    implicitHeight: Math.max(labels.implicitHeight, strip.height) + 12

    PlumoraSymbol {
        id: symbol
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
        anchors.verticalCenter: parent.verticalCenter
        // The label column's texts take the width they are given, so the column is given a share.
        width: (row.width - 30) * 0.45
        label: row.label
        subtitle: row.subtitle
        theme: row.theme
    }

    Item {
        id: strip
        objectName: "settingsSliderStrip"
        anchors.left: labels.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 20

        Rectangle {
            objectName: "settingsSliderTrack"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 3
            radius: 1.5
            color: Qt.rgba(1, 1, 1, 0.12)
        }
        Rectangle {
            objectName: "settingsSliderFill"
            anchors.verticalCenter: parent.verticalCenter
            width: row.geometry.fillWidth
            height: 3
            radius: 1.5
            color: Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.7)
        }
        Rectangle {
            objectName: "settingsSliderBadge"
            x: row.geometry.badgeX
            anchors.verticalCenter: parent.verticalCenter
            width: badgeText.implicitWidth + 12
            height: badgeText.implicitHeight + 6
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.6)
            border.width: 0.5
            border.color: Qt.rgba(1, 1, 1, 0.7)

            Text {
                id: badgeText
                objectName: "settingsSliderBadgeText"
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: row.displayValue
                font.family: PlumoraTypography.label.family
                font.weight: Font.DemiBold
                font.pixelSize: 9
                color: row.theme.primaryText
            }
        }

        MouseArea {
            objectName: "settingsSliderDrag"
            anchors.fill: parent
            preventStealing: true
            onPressed: mouse => row.moved(SettingsRowKit.sliderValueAt(mouse.x, strip.width, row.lower, row.upper))
            onPositionChanged: mouse => row.moved(SettingsRowKit.sliderValueAt(mouse.x, strip.width, row.lower,
                                                                                row.upper))
        }
        // By keyboard the arrows move the value a step; a screen reader reads the value's text.
        PlumoraFocusTarget {
            role: Accessible.Slider
            name: row.label
            description: row.displayValue
            ringRadius: 10
            Keys.onLeftPressed: row.moved(SettingsRowKit.sliderValueStepped(row.value, -1, row.lower, row.upper))
            Keys.onRightPressed: row.moved(SettingsRowKit.sliderValueStepped(row.value, 1, row.lower, row.upper))
            Accessible.onDecreaseAction: row.moved(SettingsRowKit.sliderValueStepped(row.value, -1, row.lower,
                                                                                      row.upper))
            Accessible.onIncreaseAction: row.moved(SettingsRowKit.sliderValueStepped(row.value, 1, row.lower,
                                                                                      row.upper))
        }
    }
}
