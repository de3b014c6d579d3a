pragma ComponentBehavior: Bound
import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// The header's row of tab buttons: one per tab the model lists, each an equal share of the width,
// drawn as the model's look says. Hovers and clicks go to the model; a locked button is dimmed,
// badged and takes no clicks. By keyboard, Tab reaches the buttons, the arrow keys move between
// them and Space or Enter presses the one with the focus, which is ringed.
Item {
    id: bar
    objectName: "menuTabBar"

    required property MenuTabBarModel tabs
    // The desktop's reduce-motion setting: colour changes then happen at once.
    property bool reduceMotion: false

    readonly property real spacing: 4
    readonly property int colourDuration: 350
    // The button the arrow keys sent the focus to; each button takes it when its index comes.
    property int keyFocusIndex: -1

    implicitHeight: buttons.implicitHeight

    Row {
        id: buttons
        width: parent.width
        spacing: bar.spacing

        Repeater {
            id: repeater
            model: bar.tabs

            delegate: Item {
                id: button
                objectName: "menuTabButton_" + tab

                required property int index
                required property string tab
                required property string title
                required property string symbolName
                required property bool active
                required property bool locked
                required property color fill
                required property color border
                required property color ink
                required property real inkOpacity
                required property real buttonOpacity
                required property bool lockBadge
                required property string accessibleName

                width: (buttons.width - bar.spacing * (bar.tabs.count - 1)) / Math.max(1, bar.tabs.count)
                // 7 points above and below the label.
                height: label.implicitHeight + 14
                opacity: buttonOpacity

                readonly property bool keyFocusWanted: bar.keyFocusIndex === index
                onKeyFocusWantedChanged: {
                    if (keyFocusWanted) {
                        focusTarget.forceActiveFocus(Qt.TabFocusReason)
                        bar.keyFocusIndex = -1
                    }
                }

                // What a click does: a locked button takes none.
                function press() {
                    if (!locked)
                        bar.tabs.selectTab(tab)
                }
                // The arrow keys go round the row.
                function focusNeighbour(step: int) {
                    const count = repeater.count
                    bar.keyFocusIndex = (index + step + count) % count
                }

                Rectangle {
                    id: shape
                    objectName: "menuTabShape"
                    anchors.fill: parent
                    radius: 13
                    color: button.fill
                    border.width: 1
                    border.color: button.border
                    Behavior on color {
                        enabled: !bar.reduceMotion
                        ColorAnimation { duration: bar.colourDuration; easing.type: Easing.OutCubic }
                    }
                    Behavior on border.color {
                        enabled: !bar.reduceMotion
                        ColorAnimation { duration: bar.colourDuration; easing.type: Easing.OutCubic }
                    }
                }

                Column {
                    id: label
                    anchors.centerIn: parent
                    width: parent.width
                    spacing: 3
                    opacity: button.inkOpacity

                    PlumoraSymbol {
                        objectName: "menuTabSymbol"
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: button.symbolName
                        tint: button.ink
                        pointSize: 15
                    }

                    Text {
                        objectName: "menuTabTitle"
                        width: parent.width - 4
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: button.title
                        font: PlumoraTypography.rounded(10, Font.Medium)
                        // One line: shrink to 80 % of the size, then cut short.
                        maximumLineCount: 1
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8
                        elide: Text.ElideRight
                        color: button.ink
                        Behavior on color {
                            enabled: !bar.reduceMotion
                            ColorAnimation { duration: bar.colourDuration; easing.type: Easing.OutCubic }
                        }
                    }
                }

                Rectangle {
                    id: badge
                    objectName: "menuTabLockBadge"
                    visible: button.lockBadge
                    width: 15
                    height: 15
                    radius: width / 2
                    x: parent.width - width - 2
                    y: 2
                    color: bar.tabs.lockBadgeFill
                    border.width: 0.5
                    border.color: bar.tabs.lockBadgeBorder

                    PlumoraSymbol {
                        anchors.centerIn: parent
                        name: "lock.fill"
                        tint: bar.tabs.lockBadgeInk
                        pointSize: 7
                    }
                }

                MouseArea {
                    objectName: "menuTabHitArea"
                    anchors.fill: parent
                    hoverEnabled: true
                    // A locked button still follows the pointer (it gives up the hover) but
                    // takes no clicks.
                    acceptedButtons: button.locked ? Qt.NoButton : Qt.LeftButton
                    cursorShape: button.locked ? Qt.ArrowCursor : Qt.PointingHandCursor
                    onContainsMouseChanged: bar.tabs.setTabHovered(button.tab, containsMouse)
                    onClicked: button.press()
                }

                PlumoraFocusTarget {
                    id: focusTarget
                    role: Accessible.PageTab
                    name: button.accessibleName
                    selectable: true
                    selected: button.active
                    ringRadius: shape.radius
                    ringGap: 2
                    onActivated: button.press()
                    Keys.onLeftPressed: button.focusNeighbour(-1)
                    Keys.onRightPressed: button.focusNeighbour(1)
                }
            }
        }
    }
}
