import QtQuick
import Plumora.Chat

// The chat nook's panel: Linux has no system glass, so it is the flat material fill at 34 %
// in a rounded rectangle, faded towards its top as the fade mask would show it (the fill is
// flat, so drawing the fade into it is the same as masking it).
Item {
    id: root

    property real cornerRadius: 18
    // The fade: the upper part at `minimumOpacity`, fully shown from `fadeDistance` above the
    // bottom (see DesktopChatNookLook.fadeMaskStops).
    property real fadeDistance: 558
    property real minimumOpacity: 0.03

    readonly property color materialColor: Qt.rgba(0.11, 0.11, 0.13, 1)
    readonly property real materialOpacity: 0.34
    readonly property var stops: DesktopChatNookLook.fadeMaskStops(root.fadeDistance, root.minimumOpacity,
                                                                   root.height)

    Rectangle {
        objectName: "chatNookBackgroundFill"
        anchors.fill: parent
        radius: root.cornerRadius
        gradient: Gradient {
            GradientStop {
                position: root.stops[0].location
                color: Qt.rgba(root.materialColor.r, root.materialColor.g, root.materialColor.b,
                               root.materialOpacity * root.stops[0].opacity)
            }
            GradientStop {
                position: root.stops[1].location
                color: Qt.rgba(root.materialColor.r, root.materialColor.g, root.materialColor.b,
                               root.materialOpacity * root.stops[1].opacity)
            }
            GradientStop {
                position: root.stops[2].location
                color: Qt.rgba(root.materialColor.r, root.materialColor.g, root.materialColor.b,
                               root.materialOpacity * root.stops[2].opacity)
            }
            GradientStop {
                position: root.stops[3].location
                color: Qt.rgba(root.materialColor.r, root.materialColor.g, root.materialColor.b,
                               root.materialOpacity * root.stops[3].opacity)
            }
            GradientStop {
                position: root.stops[4].location
                color: Qt.rgba(root.materialColor.r, root.materialColor.g, root.materialColor.b,
                               root.materialOpacity * root.stops[4].opacity)
            }
        }
    }
}
