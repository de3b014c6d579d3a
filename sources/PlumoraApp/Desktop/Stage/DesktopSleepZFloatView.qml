import QtQuick
import Plumora.Desktop.Stage

// The desktop's sleep Zs, drifting up beside the companion's head.
SleepZBurstView {
    // The point the burst is placed from (the presence bubble's centre).
    property point anchor: Qt.point(0, 0)

    notch: false
    center: StageFloatLooks.desktopSleepZCenter(anchor)
}
