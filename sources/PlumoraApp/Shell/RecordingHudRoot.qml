import QtQuick

// The strip along the top of the screen that carries the desktop camera's recording controls.
// Transparent until the camera puts its controls here.
Item {
    id: root
    objectName: "recordingHudRoot"
}
