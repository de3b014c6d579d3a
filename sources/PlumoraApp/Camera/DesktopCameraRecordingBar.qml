import QtQuick
import Plumora.Camera
import Plumora.DesignSystem

// The dark bar across the top of the screen while a video records: the blinking dot, the time
// so far, the area being captured and Stop. Everything it shows comes from the HUD model.
Item {
    id: root
    objectName: "cameraRecordingBar"

    property DesktopCameraRecordingHudModel model: null

    implicitHeight: barRow.implicitHeight + 20

    Rectangle {
        id: plate
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        radius: 24
        color: Qt.rgba(0, 0, 0, 0.45)
        border.color: Qt.alpha(PlumoraChrome.destructiveTint, 0.42)
        border.width: 0.7

        Row {
            id: barRow
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            width: parent.width - 32
            spacing: 12

            Rectangle {
                objectName: "cameraRecordingDot"
                anchors.verticalCenter: parent.verticalCenter
                width: 10; height: 10; radius: 5
                color: PlumoraChrome.destructiveTint
                opacity: root.model !== null && root.model.dotLit ? 1 : 0.34
            }
            Text {
                objectName: "cameraRecordingElapsed"
                anchors.verticalCenter: parent.verticalCenter
                text: root.model ? root.model.elapsedText : ""
                color: "white"
                font: PlumoraTypography.label
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 1; height: 20
                color: Qt.rgba(1, 1, 1, 0.14)
            }
            Row {
                id: areaLabel
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                opacity: 0.78
                PlumoraSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.model ? root.model.areaSymbol : ""
                    tint: "white"
                    pointSize: 10
                }
                Text {
                    objectName: "cameraRecordingArea"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model ? root.model.areaTitle : ""
                    color: "white"
                    font: PlumoraTypography.caption
                }
            }
            Item {
                height: 1
                width: Math.max(0, barRow.width - x - stopButton.width)
            }
            DesktopCameraHoverButton {
                id: stopButton
                objectName: "cameraRecordingStop"
                anchors.verticalCenter: parent.verticalCenter
                enabled: root.model !== null && root.model.stopEnabled
                accessibleName: "Stop recording"
                implicitWidth: stopRow.implicitWidth + 28
                implicitHeight: stopRow.implicitHeight + 16
                onClicked: root.model.stop()
                PlumoraEmphasisPillSurface {
                    anchors.fill: parent
                    accent: PlumoraChrome.destructiveTint
                    isHovered: stopButton.hovered
                    isEnabled: stopButton.enabled
                }
                Row {
                    id: stopRow
                    anchors.centerIn: parent
                    spacing: 5
                    BusyIndicatorDot {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.model !== null && root.model.stopping
                    }
                    PlumoraSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.model === null || !root.model.stopping
                        name: "stop.fill"
                        tint: "white"
                        pointSize: 10
                    }
                    Text {
                        objectName: "cameraRecordingStopTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.model ? root.model.stopTitle : "Stop"
                        color: "white"
                        font: PlumoraTypography.label
                    }
                }
            }
        }
    }

    // A small spinning ring while the stop runs.
    component BusyIndicatorDot: Rectangle {
        id: ring
        width: 10; height: 10; radius: 5
        color: "transparent"
        border.color: "white"
        border.width: 1.5
        Rectangle { width: 3; height: 3; radius: 1.5; color: "white"; x: 3.5; y: -0.5 }
        RotationAnimation on rotation { from: 0; to: 360; duration: 900; loops: Animation.Infinite; running: ring.visible }
    }
}
