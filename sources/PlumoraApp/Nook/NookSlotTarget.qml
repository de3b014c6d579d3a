import QtQuick
import QtQuick.Shapes
import Plumora.DesignSystem
import Plumora.Nook

// A slot's target in editing mode: a dashed, lit frame with the slot's title, or an invisible
// target for a slot without a marker. Takes taps only while the slot can do something.
Item {
    id: target
    objectName: "nookSlotTarget_" + slotID

    property string slotID: ""
    property string title: ""
    property bool interactive: false
    property bool showsMarker: true
    property real fillOpacity: 0.1
    property real lineOpacity: 0.55

    signal tapped()

    Rectangle {
        anchors.fill: parent
        visible: target.showsMarker
        radius: 8
        color: Qt.rgba(1, 1, 1, target.fillOpacity)
    }

    Shape {
        anchors.fill: parent
        visible: target.showsMarker
        ShapePath {
            strokeColor: Qt.rgba(0, 0, 0, 0.35)
            strokeWidth: 3.5
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [6 / 3.5, 4 / 3.5]
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            PathSvg { path: NookShapes.roundedRect(1.75, 1.75, target.width - 3.5, target.height - 3.5, 6.25) }
        }
        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, target.lineOpacity)
            strokeWidth: 1.5
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [6 / 1.5, 4 / 1.5]
            capStyle: ShapePath.FlatCap
            joinStyle: ShapePath.MiterJoin
            PathSvg { path: NookShapes.roundedRect(0.75, 0.75, target.width - 1.5, target.height - 1.5, 7.25) }
        }
    }

    Rectangle {
        x: 4
        y: 4
        visible: target.showsMarker
        width: label.implicitWidth + 10
        height: label.implicitHeight + 4
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.62)

        Text {
            id: label
            anchors.centerIn: parent
            text: target.title
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.95)
            font.family: PlumoraTypography.micro.family
            font.pixelSize: PlumoraTypography.micro.pixelSize
            font.weight: Font.DemiBold
        }
    }

    MouseArea {
        objectName: "nookSlotTargetArea_" + target.slotID
        anchors.fill: parent
        enabled: target.interactive
        onClicked: target.tapped()
    }

    PlumoraFocusTarget {
        enabled: target.interactive
        name: target.title
        ringRadius: 8
        onActivated: target.tapped()
    }
}
