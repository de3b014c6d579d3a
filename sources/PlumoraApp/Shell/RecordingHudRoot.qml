import QtQuick
import Plumora.Camera
import Plumora.Shell

// The strip along the top of the screen that carries the desktop camera's recording bar while a
// video records. Transparent everywhere else.
Item {
    id: root
    objectName: "recordingHudRoot"

    // The model's parts (see DesktopOverlayParts); only the recording bar's model is read.
    property desktopOverlayParts parts
    readonly property DesktopCameraRecordingHudModel hud: root.parts.cameraRecordingHud

    DesktopCameraRecordingBar {
        objectName: "recordingHudBar"
        visible: root.hud !== null && root.hud.recording
        model: root.hud
        y: 18
        width: root.width
    }
}
