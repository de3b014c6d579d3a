import QtQuick
import QtQuick.Shapes
import Plumora.Browser

// The workspace backdrop: a dark shade with a blue tint that fades towards the bottom right.
Item {
    id: backdrop

    Rectangle {
        anchors.fill: parent
        color: BrowserWorkspaceStyle.backdropShade
    }

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeWidth: 0
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: backdrop.width
                y2: backdrop.height
                GradientStop {
                    position: 0
                    color: BrowserWorkspaceStyle.backdropTintStart
                }
                GradientStop {
                    position: 1
                    color: BrowserWorkspaceStyle.backdropTintEnd
                }
            }
            startX: 0
            startY: 0
            PathLine {
                x: backdrop.width
                y: 0
            }
            PathLine {
                x: backdrop.width
                y: backdrop.height
            }
            PathLine {
                x: 0
                y: backdrop.height
            }
            PathLine {
                x: 0
                y: 0
            }
        }
    }
}
