pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Camera
import Plumora.DesignSystem
import Plumora.Desktop.Stage

// The framing overlay over the whole stage: the dimmed desktop (a tap closes the camera), the
// chosen framing (a dashed full-screen frame, the crop frame with its four handles, or the
// track square), and the toolbar with the mode and area pickers, the capture and close buttons
// and the hint under it. Logic and geometry live in the framing model.
FocusScope {
    id: root
    objectName: "desktopCameraCaptureOverlay"

    property DesktopCameraFramingModel model: null
    property DesktopCompanionStageState stageState: null

    readonly property rect companionFrame: root.stageState
        ? Qt.rect(root.stageState.figureOrigin.x, root.stageState.figureOrigin.y,
                  root.stageState.avatarSize.width, root.stageState.avatarSize.height)
        : Qt.rect(0, 0, 0, 0)
    readonly property rect stageViewport: root.stageState ? root.stageState.stageViewport
                                                          : Qt.rect(0, 0, root.width, root.height)
    readonly property string area: root.model ? root.model.area : "smartCrop"
    readonly property rect crop: root.model ? root.model.cropRect : Qt.rect(0, 0, 0, 0)
    readonly property rect track: root.model ? root.model.trackRect : Qt.rect(0, 0, 0, 0)

    anchors.fill: parent
    focus: true
    Keys.onEscapePressed: root.model.close()
    Component.onCompleted: root.forceActiveFocus()

    Binding { target: root.model; when: root.model !== null; property: "companionFrame"; value: root.companionFrame }
    Binding { target: root.model; when: root.model !== null; property: "stageSize"; value: Qt.size(root.width, root.height) }

    // Entering: a slight scale about the top centre with the fade, none with reduce motion.
    transformOrigin: Item.Top
    scale: shown ? 1 : (PlumoraAccessibility.reduceMotion ? 1 : 0.98)
    opacity: shown ? 1 : 0
    property bool shown: false
    Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    Timer { interval: 0; running: true; onTriggered: root.shown = true }

    // The scrim: anything the frame, toolbar or hint does not take closes the camera.
    Rectangle {
        objectName: "cameraScrim"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.22)
        MouseArea {
            anchors.fill: parent
            onClicked: root.model.close()
        }
    }

    // A dashed rounded frame: 10 points drawn, 5 points apart.
    component DashedFrame: Canvas {
        id: dashed
        property color stroke: PlumoraChrome.accentB
        property real lineWidth: 2
        property real radius: 14
        enabled: false
        onStrokeChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const inset = dashed.lineWidth / 2
            const w = dashed.width - dashed.lineWidth
            const h = dashed.height - dashed.lineWidth
            const r = Math.min(dashed.radius, w / 2, h / 2)
            ctx.strokeStyle = dashed.stroke
            ctx.lineWidth = dashed.lineWidth
            ctx.lineCap = "butt"
            ctx.lineJoin = "miter"
            ctx.setLineDash([10 / dashed.lineWidth, 5 / dashed.lineWidth])
            ctx.beginPath()
            ctx.roundedRect(inset, inset, w, h, r, r)
            ctx.stroke()
        }
    }

    component FrameLabel: Rectangle {
        id: label
        property string text
        width: labelText.implicitWidth + 16
        height: labelText.implicitHeight + 10
        radius: height / 2
        color: PlumoraChrome.accentB
        Text {
            id: labelText
            anchors.centerIn: parent
            text: label.text
            color: "white"
            font: PlumoraTypography.eyebrow
        }
    }

    // Full screen: a dashed frame 18 points in from the edges.
    Item {
        anchors.fill: parent
        visible: root.area === "fullScreen"
        enabled: false
        DashedFrame {
            x: 18; y: 18
            width: parent.width - 36
            height: parent.height - 36
            radius: 18
            stroke: Qt.rgba(PlumoraChrome.accentB.r, PlumoraChrome.accentB.g, PlumoraChrome.accentB.b, 0.9)
        }
        FrameLabel { x: 26; y: 8; text: "FULL SCREEN" }
    }

    // Track: the dashed square that will follow the companion.
    Item {
        x: root.track.x; y: root.track.y
        width: root.track.width; height: root.track.height
        visible: root.area === "trackCompanion"
        enabled: false
        DashedFrame { anchors.fill: parent; stroke: PlumoraChrome.destructiveTint; lineWidth: 2.4 }
        FrameLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -14
            color: PlumoraChrome.destructiveTint
            text: "TRACK"
        }
    }

    // The crop editor: drag inside to move, a corner to resize.
    Item {
        id: cropEditor
        objectName: "cameraCropFrame"
        x: root.crop.x; y: root.crop.y
        width: root.crop.width; height: root.crop.height
        visible: root.area === "smartCrop"
        enabled: visible

        MouseArea {
            objectName: "cameraCropMoveArea"
            property point start
            anchors.fill: parent
            cursorShape: Qt.SizeAllCursor
            onPressed: (mouse) => { start = mapToItem(root, mouse.x, mouse.y); root.model.keepCaptureHoldAlive() }
            onPositionChanged: (mouse) => {
                const at = mapToItem(root, mouse.x, mouse.y)
                root.model.dragMove(at.x - start.x, at.y - start.y)
            }
            onReleased: root.model.endDrag()
            onCanceled: root.model.endDrag()
        }
        DashedFrame { anchors.fill: parent; lineWidth: 2.4 }
        Rectangle {
            anchors.centerIn: parent
            width: 27; height: 27; radius: 13.5
            color: Qt.rgba(0, 0, 0, 0.28)
            PlumoraSymbol {
                anchors.centerIn: parent
                name: "arrow.up.left.and.down.right.and.arrow.up.right.and.down.left"
                tint: Qt.rgba(PlumoraChrome.accentB.r, PlumoraChrome.accentB.g, PlumoraChrome.accentB.b, 0.65)
                pointSize: 13
            }
        }
        // Across the frame's top edge, like the full-screen label.
        FrameLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -14
            text: "SMART CROP"
        }
        Repeater {
            model: 4
            Item {
                id: handle
                required property int index
                objectName: "cameraCropHandle_" + handle.index
                property point start
                x: (handle.index % 2 === 0 ? 0 : cropEditor.width) - 20
                y: (handle.index < 2 ? 0 : cropEditor.height) - 20
                width: 40; height: 40
                Rectangle {
                    anchors.centerIn: parent
                    width: 16; height: 16; radius: 8
                    color: "white"
                    border.color: PlumoraChrome.accentB
                    border.width: 2
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: handle.index === 0 || handle.index === 3 ? Qt.SizeFDiagCursor : Qt.SizeBDiagCursor
                    onPressed: (mouse) => { handle.start = mapToItem(root, mouse.x, mouse.y) }
                    onPositionChanged: (mouse) => {
                        const at = mapToItem(root, mouse.x, mouse.y)
                        root.model.dragCorner(handle.index, at.x - handle.start.x, at.y - handle.start.y)
                    }
                    onReleased: root.model.endDrag()
                    onCanceled: root.model.endDrag()
                }
            }
        }
    }

    // The toolbar and the hint, 18 points below the stage's top.
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 18
        spacing: 10

        Item {
            id: toolbar
            objectName: "cameraToolbar"
            anchors.horizontalCenter: parent.horizontalCenter
            width: toolbarRow.implicitWidth + 24
            height: toolbarRow.implicitHeight + 20

            Rectangle {
                anchors.fill: parent
                radius: 22
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(0.16, 0.18, 0.24, 0.86) }
                    GradientStop { position: 1; color: Qt.rgba(0.10, 0.12, 0.18, 0.86) }
                }
                border.color: Qt.rgba(0.10, 0.14, 0.20, 0.22 * 0.58)
                border.width: 0.7
            }
            // Between the buttons a tap keeps the companion still and never closes the camera.
            MouseArea {
                anchors.fill: parent
                onClicked: root.model.keepCaptureHoldAlive()
            }

            Row {
                id: toolbarRow
                anchors.centerIn: parent
                spacing: 10

                component Group: Rectangle {
                    default property alias buttons: groupRow.data
                    width: groupRow.implicitWidth + 8
                    height: groupRow.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.10)
                    Row { id: groupRow; anchors.centerIn: parent; spacing: 4 }
                }

                Group {
                    anchors.verticalCenter: parent.verticalCenter
                    DesktopCameraPickerButton {
                        objectName: "cameraModePhoto"
                        title: "Photo"; symbol: "camera.fill"
                        selected: root.model !== null && root.model.mode === "photo"
                        onClicked: root.model.selectMode("photo")
                    }
                    DesktopCameraPickerButton {
                        objectName: "cameraModeVideo"
                        title: "Video"; symbol: "video.fill"
                        accent: PlumoraChrome.destructiveTint
                        selected: root.model !== null && root.model.mode === "video"
                        onClicked: root.model.selectMode("video")
                    }
                }
                Group {
                    anchors.verticalCenter: parent.verticalCenter
                    Repeater {
                        model: root.model ? root.model.areaButtons : []
                        DesktopCameraPickerButton {
                            required property var modelData
                            objectName: "cameraArea_" + modelData.id
                            title: modelData.title
                            symbol: modelData.symbol
                            accent: modelData.destructive ? PlumoraChrome.destructiveTint : PlumoraChrome.accentB
                            restingOpacity: 0.70
                            hoveredOpacity: 0.90
                            selected: root.area === modelData.id
                            onClicked: root.model.selectArea(modelData.id)
                        }
                    }
                }
                DesktopCameraHoverButton {
                    id: captureButton
                    objectName: "cameraCaptureButton"
                    anchors.verticalCenter: parent.verticalCenter
                    accessibleName: root.model ? root.model.captureTitle : "Capture"
                    implicitWidth: captureRow.implicitWidth + 32
                    implicitHeight: captureRow.implicitHeight + 18
                    onClicked: root.model.capture(root.stageViewport)
                    PlumoraEmphasisPillSurface {
                        anchors.fill: parent
                        accent: root.model && root.model.captureDestructive ? PlumoraChrome.destructiveTint
                                                                            : PlumoraChrome.accentB
                        isHovered: captureButton.hovered
                    }
                    Row {
                        id: captureRow
                        anchors.centerIn: parent
                        spacing: 6
                        PlumoraSymbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: root.model ? root.model.captureSymbol : "camera.fill"
                            tint: "white"
                            pointSize: 11
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.model ? root.model.captureTitle : "Capture"
                            color: "white"
                            font: PlumoraTypography.label
                        }
                    }
                }
                DesktopCameraHoverButton {
                    id: closeButton
                    objectName: "cameraCloseButton"
                    anchors.verticalCenter: parent.verticalCenter
                    accessibleName: "Close camera"
                    implicitWidth: 30
                    implicitHeight: 30
                    onClicked: root.model.close()
                    PlumoraCircleControlSurface {
                        anchors.fill: parent
                        accent: PlumoraChrome.destructiveTint
                        isHovered: closeButton.hovered
                        size: 30
                    }
                    PlumoraSymbol {
                        anchors.centerIn: parent
                        name: "xmark"
                        tint: Qt.rgba(1, 1, 1, 0.82)
                        pointSize: 11
                    }
                }
            }
        }

        Rectangle {
            objectName: "cameraHint"
            anchors.horizontalCenter: parent.horizontalCenter
            width: hintText.implicitWidth + 24
            height: hintText.implicitHeight + 12
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.42)
            // The hint is part of the toolbar: a tap on it does not reach the scrim.
            MouseArea { anchors.fill: parent; onClicked: root.model.keepCaptureHoldAlive() }
            Text {
                id: hintText
                anchors.centerIn: parent
                text: root.model ? root.model.hint : ""
                color: Qt.rgba(1, 1, 1, 0.82)
                font: PlumoraTypography.caption
            }
        }
    }
}
