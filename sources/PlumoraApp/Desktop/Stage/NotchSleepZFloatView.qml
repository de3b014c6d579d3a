import QtQuick
import Plumora.Desktop.Stage

// The notch's sleep Zs, sinking from under the band, away from the screen's top edge.
SleepZBurstView {
    // The band's height and the dashboard's width, as the dashboard lays them out.
    property real chromeHeight: 30
    property real stageWidth: 0

    notch: true
    center: StageFloatLooks.notchSleepZCenter(stageWidth, chromeHeight)
}
