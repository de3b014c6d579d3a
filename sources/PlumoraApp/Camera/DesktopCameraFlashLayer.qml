import QtQuick
import Plumora.Camera

// The camera's flash after a photo: white over the whole stage, fading with the photo's flash.
// It takes no clicks.
Rectangle {
    id: root
    objectName: "stageCameraFlash"

    property DesktopCameraPhoto model: null

    anchors.fill: parent
    enabled: false
    color: "white"
    opacity: root.model ? root.model.flashOpacity : 0
    visible: root.opacity > 0
}
