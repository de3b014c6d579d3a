import QtQuick
import QtQuick.Shapes
import Plumora.DesignSystem
import Plumora.Rewards.Reveal

// The closed reward box: pressing and holding it fills the ring around the box, letting go early
// empties it, and a hold kept to its end opens the box (the hold's `opened`).
Item {
    id: box

    property RewardRevealHoldToOpen hold: null
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    readonly property bool holding: box.hold !== null && box.hold.holding
    // How much of the ring is drawn, 0 to 1: it fills over the hold's time while held.
    property real fill: 0

    implicitWidth: 232
    implicitHeight: content.implicitHeight + 44

    onHoldingChanged: {
        if (!box.holding)
            box.fill = 0
    }
    NumberAnimation {
        target: box
        property: "fill"
        running: box.holding
        from: 0
        to: 1
        duration: box.hold ? box.hold.holdMilliseconds : 0
    }

    // The card as the panel draws it, over the panel's opaque fill: Linux has no blur behind a
    // window, and the desktop would read through the card's text.
    PlumoraRoutePanelBackground {
        anchors.fill: parent
        radius: PlumoraSurfaces.panelCardRadius
    }
    PlumoraPanelCardBackground {
        anchors.fill: parent
    }

    Column {
        id: content
        anchors.horizontalCenter: parent.horizontalCenter
        y: 22
        spacing: 14

        Item {
            id: ring
            width: 132
            height: 132
            anchors.horizontalCenter: parent.horizontalCenter

            Shape {
                anchors.fill: parent
                antialiasing: true

                ShapePath {
                    objectName: "holdRingTrack"
                    strokeColor: Qt.rgba(0, 0, 0, 0.08)
                    strokeWidth: 8
                    fillColor: "transparent"
                    PathAngleArc {
                        centerX: ring.width / 2
                        centerY: ring.height / 2
                        radiusX: ring.width / 2 - 6
                        radiusY: ring.height / 2 - 6
                        startAngle: 0
                        sweepAngle: 360
                    }
                }
                ShapePath {
                    strokeColor: PlumoraChrome.accentA
                    strokeWidth: 8
                    capStyle: ShapePath.RoundCap
                    fillColor: "transparent"
                    PathAngleArc {
                        centerX: ring.width / 2
                        centerY: ring.height / 2
                        radiusX: ring.width / 2 - 6
                        radiusY: ring.height / 2 - 6
                        startAngle: -90
                        sweepAngle: 360 * box.fill
                    }
                }
            }

            PlumoraSymbol {
                objectName: "holdBoxSymbol"
                anchors.centerIn: parent
                name: "gift"
                pointSize: 64
                tint: PlumoraChrome.accentA
                // The box swells a little as the hold nears its end.
                scale: box.reduceMotion ? 1 : 1 + 0.1 * box.fill
            }
        }

        Text {
            objectName: "holdCaption"
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: qsTr("Hold to open")
            font: PlumoraTypography.bodyStrong
            color: PlumoraChrome.glassInkPrimary(false)
        }
    }

    MouseArea {
        objectName: "holdArea"
        anchors.fill: parent
        enabled: box.hold !== null && box.hold.enabled
        cursorShape: Qt.PointingHandCursor
        onPressed: box.hold.press()
        onReleased: box.hold.release()
        onCanceled: box.hold.release()
    }
}
