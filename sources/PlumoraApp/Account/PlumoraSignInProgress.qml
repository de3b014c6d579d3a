import QtQuick
import QtQuick.Controls

// The small indeterminate progress indicator that stands in for a button's glyph.
BusyIndicator {
    property color tint: "white"

    implicitWidth: 16
    implicitHeight: 16
    padding: 0
    running: visible
    palette.dark: tint
}
