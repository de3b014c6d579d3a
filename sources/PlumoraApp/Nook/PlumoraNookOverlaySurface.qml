import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Plumora.Nook
import Plumora.DesignSystem

// The companion in its room under the notch. It grows with the model's expansion progress from
// the notch's size to five times the notch box; the drag handle, the controls and, while
// editing, the editor panel come into view as it opens. Clicks on the room go to the notch's own
// taps, a click in the edit zone or the edit button toggles editing, and in editing mode the
// room's slot targets take taps and furniture drops.
// Not bound to its file: Qt 6.4's Loader refuses such components, and the room loads the
// companion's from here.
Item {
    id: root
    objectName: "nookOverlaySurface"

    required property NookOverlayModel overlay
    // Draws the companion in the frame it is given (the notch's figure), playing the clip of
    // `overlay.companionAnimation`.
    property Component companion: null
    // The companion is travelling into the notch: it stays hidden until it arrives.
    property bool arriving: false
    property real notchBoxWidth: 200
    property real notchBoxHeight: 24
    property bool hasHardwareNotch: false
    property real trueNotchWidth: 0
    property real trueNotchHeight: 0
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    // A click on the room outside the edit zone, and a right click.
    signal primaryClicked()
    signal secondaryClicked()

    readonly property NookRoomModel room: root.overlay.room
    readonly property NookPresentationModel presentation: root.room.presentation
    readonly property bool editing: root.presentation.nookEditingEnabled

    // Fades the companion in once it has arrived.
    property real entryRevealOpacity: root.arriving ? 0 : 1
    Behavior on entryRevealOpacity {
        enabled: !root.arriving
        NumberAnimation { duration: 450; easing.type: Easing.InQuad }
    }

    // The room's size follows the model's progress on the overlay model's spring, stepped on the
    // program's clock (the overlay's frames come from the stage's render clock, which sleeps
    // while the figure rests, so a Qt spring here would stop part way); at once under reduced
    // motion.
    Binding { root.overlay.animatesExpansion: !root.reduceMotion }
    Binding { root.overlay.notchBoxWidth: root.notchBoxWidth }
    Binding { root.overlay.notchBoxHeight: root.notchBoxHeight }
    Binding { root.overlay.hasHardwareNotch: root.hasHardwareNotch }
    Binding { root.overlay.trueNotchWidth: root.trueNotchWidth }
    Binding { root.overlay.trueNotchHeight: root.trueNotchHeight }

    width: root.overlay.surfaceWidth
    height: column.height
    implicitWidth: root.overlay.surfaceWidth
    implicitHeight: column.height

    // The companion performs in its room while the room shows.
    Component.onCompleted: {
        editorPanel.syncSelectedEditorKind()
        root.overlay.beats.overlayShown()
    }
    Component.onDestruction: root.overlay.beats.overlayHidden()
    onEditingChanged: if (root.editing) editorPanel.syncSelectedEditorKind()

    // The pointer over the room, its handle or its editor: moving from the room to its handle
    // keeps it open.
    HoverHandler {
        onHoveredChanged: root.presentation.nookHoverChanged(hovered)
    }

    NookEditorPanelModel {
        id: editorPanel
        room: root.room
    }
    Connections {
        target: root.overlay
        function onPrimaryClicked() { root.primaryClicked() }
    }

    Column {
        id: column
        width: root.overlay.surfaceWidth
        spacing: 8

        Item {
            id: nook
            objectName: "nookRoom"
            width: root.overlay.surfaceWidth
            height: root.overlay.surfaceHeight

            // The notch-shaped underlay that the shadow falls from.
            Shape {
                anchors.fill: parent
                ShapePath {
                    strokeWidth: -1
                    fillColor: Qt.rgba(0, 0, 0, 0.28)
                    PathSvg { path: NookShapes.notchMask(nook.width, nook.height + 10, 0, 4, root.overlay.maskBottomRadius) }
                }
            }

            PlumoraNookSceneSurface {
                id: scene
                anchors.fill: parent
                room: root.room
                editing: root.editing
                enabled: root.editing
                cutToOutline: true
                outlineTopRadius: 4
                outlineBottomRadius: root.overlay.maskBottomRadius
                couchScaleBoost: root.overlay.couchScaleBoost
                couchLift: root.overlay.couchLift
                windowScaleBoost: root.overlay.windowScaleBoost
                windowLift: root.overlay.windowLift
                decorOutwardShift: root.overlay.decorOutwardShift
                // The room loads this from its own file, so its ids are reached unbound, which
                // Qt 6.4's lint cannot follow.
                // qmllint disable unqualified
                companion: Item {
                    id: companionFrame
                    objectName: "nookCompanion"
                    // Editing fades it; a companion on its way up is hidden at once.
                    property real shownOpacity: (root.editing ? 0 : 1) * root.entryRevealOpacity
                    Behavior on shownOpacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
                    opacity: root.arriving ? 0 : companionFrame.shownOpacity
                    transform: [
                        Scale {
                            origin.x: companionFrame.width / 2
                            origin.y: companionFrame.height / 2
                            xScale: root.overlay.companionScale
                            yScale: root.overlay.companionScale
                        },
                        Translate { y: root.overlay.companionLift }
                    ]
                    Loader {
                        anchors.fill: parent
                        sourceComponent: root.companion
                    }
                }
                // qmllint enable unqualified
                onSlotTapped: slotID => root.room.actions.toggleNookSlot(slotID)
                onSlotDropped: (slotID, itemID) => root.room.actions.setNookFurnitureItem(itemID, slotID)
            }

            Shape {
                id: maskBorder
                objectName: "nookMaskBorder"
                anchors.fill: parent
                // The capture below takes only presses inside the outline.
                containsMode: Shape.FillContains
                ShapePath {
                    strokeColor: Qt.rgba(1, 1, 1, 0.16)
                    strokeWidth: 0.75
                    fillColor: "transparent"
                    PathSvg { path: NookShapes.notchMask(nook.width, nook.height, 0.375, 4, root.overlay.maskBottomRadius) }
                }
            }

            // Clicks, vertical drags and hover on the room while it is not being edited.
            MouseArea {
                objectName: "nookCapture"
                anchors.fill: parent
                z: 125
                visible: !root.editing
                containmentMask: maskBorder
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                onPressed: mouse => {
                    if (mouse.button === Qt.LeftButton)
                        root.overlay.press(mapToItem(null, mouse.x, mouse.y).y, mouse.x, mouse.y)
                }
                onPositionChanged: mouse => {
                    if (pressedButtons & Qt.LeftButton)
                        root.overlay.move(mapToItem(null, mouse.x, mouse.y).y)
                }
                onReleased: mouse => {
                    if (mouse.button === Qt.RightButton)
                        root.secondaryClicked()
                    else
                        root.overlay.release(mapToItem(null, mouse.x, mouse.y).y, mouse.x, mouse.y, width, height)
                }
            }

            Item {
                objectName: "nookControls"
                anchors.fill: parent
                z: 150
                visible: root.overlay.showsControls && root.overlay.showsEditButton

                Rectangle {
                    objectName: "nookEditButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    y: root.overlay.controlsTopPadding
                    width: 30
                    height: 30
                    radius: 15
                    color: Qt.rgba(0, 0, 0, 0.42)

                    PlumoraSymbol {
                        anchors.centerIn: parent
                        name: root.editing ? "checkmark" : "slider.horizontal.3"
                        tint: "white"
                        pointSize: 12
                    }
                    MouseArea {
                        id: editButtonArea
                        objectName: "nookEditButtonArea"
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.room.actions.toggleNookEditing()
                    }
                    PlumoraFocusTarget {
                        name: root.editing ? "Done" : "Edit nook"
                        ringRadius: 15
                        onActivated: root.room.actions.toggleNookEditing()
                    }
                    ToolTip.visible: editButtonArea.containsMouse
                    ToolTip.delay: 700
                    ToolTip.text: root.editing ? "Done" : "Edit nook"
                }
            }
        }

        // The drag handle under the room.
        Item {
            objectName: "nookDragHandle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 86
            height: 22
            visible: root.overlay.showsHandle

            Rectangle {
                anchors.centerIn: parent
                width: 56
                height: 6
                radius: 3
                color: Qt.rgba(1, 1, 1, 0.34)
            }
            MouseArea {
                id: dragHandleArea
                objectName: "nookDragHandleArea"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                onPressed: mouse => root.overlay.handlePress(mapToItem(null, mouse.x, mouse.y).y)
                onPositionChanged: mouse => root.overlay.handleMove(mapToItem(null, mouse.x, mouse.y).y)
                onReleased: mouse => root.overlay.handleRelease(mapToItem(null, mouse.x, mouse.y).y)
            }
            ToolTip.visible: dragHandleArea.containsMouse && !dragHandleArea.pressed
            ToolTip.delay: 700
            ToolTip.text: "Drag nook"
        }

        NookEditorPanel {
            objectName: "nookEditorPanel"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(root.overlay.surfaceWidth, 760)
            visible: root.overlay.showsEditorPanel
            panel: editorPanel
        }
    }
}
