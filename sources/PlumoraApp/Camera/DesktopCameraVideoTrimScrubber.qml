pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Camera
import Plumora.DesignSystem

// The trim bar: the clip's track with ticks, the kept range outlined in yellow and dimmed
// outside, a handle at each end, and the times under it. A handle's drag reports how far the
// pointer went; the review model moves the edge and keeps it within the clip's limits.
Column {
    id: root
    objectName: "cameraTrimScrubber"

    property DesktopCameraReviewModel model: null
    readonly property bool disabled: root.model === null || root.model.saving
    readonly property real barWidth: Math.max(bar.width, 1)
    readonly property real startX: (root.model ? root.model.trimStartFraction : 0) * root.barWidth
    readonly property real selectionWidth: Math.max((root.model ? root.model.trimEndFraction - root.model.trimStartFraction : 1), 0) * root.barWidth

    spacing: 8

    Item {
        id: bar
        width: root.width
        height: 42

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Qt.rgba(1, 1, 1, 0.1)
            Row {
                id: ticks
                anchors.fill: parent
                anchors.margins: 6
                spacing: 2
                Repeater {
                    model: 20
                    Rectangle {
                        id: tick
                        required property int index
                        width: (ticks.width - 19 * ticks.spacing) / 20
                        height: ticks.height
                        radius: 2
                        color: Qt.rgba(1, 1, 1, tick.index % 3 === 0 ? 0.22 : 0.14)
                    }
                }
            }
        }
        // Outside the kept range.
        Rectangle {
            x: 0; width: Math.max(root.startX, 0); height: bar.height
            color: Qt.rgba(0, 0, 0, 0.52)
            radius: 8
        }
        Rectangle {
            x: root.startX + root.selectionWidth
            width: Math.max(root.barWidth - (root.startX + root.selectionWidth), 0); height: bar.height
            color: Qt.rgba(0, 0, 0, 0.52)
            radius: 8
        }
        Rectangle {
            objectName: "cameraTrimSelection"
            x: root.startX
            width: Math.max(root.selectionWidth, 0); height: bar.height
            radius: 8
            color: Qt.rgba(1, 0.84, 0.04, 0.12)
            border.color: Qt.rgba(1, 0.84, 0.04, 1)
            border.width: 2
        }

        component Handle: Item {
            id: handle
            required property bool leading
            property real pressX: 0
            width: 12; height: 48
            y: -3
            Rectangle {
                anchors.fill: parent
                radius: 3
                color: Qt.rgba(1, 0.84, 0.04, 1)
                border.color: Qt.rgba(0, 0, 0, 0.26)
                border.width: 0.5
            }
            Rectangle {
                anchors.centerIn: parent
                width: 2; height: 14; radius: 1
                color: Qt.rgba(0, 0, 0, 0.35)
            }
            MouseArea {
                id: grip
                anchors.fill: parent
                anchors.margins: -6
                enabled: !root.disabled
                preventStealing: true
                cursorShape: Qt.SizeHorCursor
                onPressed: (mouse) => { handle.pressX = grip.mapToItem(bar, mouse.x, mouse.y).x }
                onPositionChanged: (mouse) => {
                    root.model.dragTrimHandle(handle.leading, grip.mapToItem(bar, mouse.x, mouse.y).x - handle.pressX,
                                             root.barWidth)
                }
                onReleased: root.model.endTrimDrag(handle.leading)
                onCanceled: root.model.endTrimDrag(handle.leading)
            }
        }
        Handle {
            objectName: "cameraTrimStartHandle"
            leading: true
            x: root.startX - 6
        }
        Handle {
            objectName: "cameraTrimEndHandle"
            leading: false
            x: root.startX + root.selectionWidth - 6
        }
    }

    Item {
        width: root.width
        height: spanRow.implicitHeight
        Text {
            objectName: "cameraTrimStartTime"
            anchors.left: parent.left
            text: root.model ? root.model.trimStartText : ""
            color: Qt.rgba(1, 1, 1, 0.82)
            font: PlumoraTypography.micro
        }
        Row {
            id: spanRow
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            PlumoraSymbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "scissors"; tint: Qt.rgba(1, 0.84, 0.04, 1); pointSize: 9
            }
            Text {
                objectName: "cameraTrimSpan"
                text: root.model ? root.model.trimSpanText : ""
                color: Qt.rgba(1, 0.84, 0.04, 1)
                font: PlumoraTypography.micro
            }
        }
        Text {
            objectName: "cameraTrimEndTime"
            anchors.right: parent.right
            text: root.model ? root.model.trimEndText : ""
            color: Qt.rgba(1, 1, 1, 0.82)
            font: PlumoraTypography.micro
        }
    }
}
