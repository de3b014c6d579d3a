import QtQuick
import Plumora.Desktop.Stage

// A line under the notch in the captions' font (the one their widths are measured with), at
// most two lines.
Text {
    width: parent ? parent.width : implicitWidth
    textFormat: Text.PlainText
    font: NotchLook.captionFont()
    color: "white"
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
    maximumLineCount: 2
    elide: Text.ElideRight
    lineHeightMode: Text.FixedHeight
    lineHeight: captionMetrics.height + captionMetrics.leading + 0.7

    FontMetrics { id: captionMetrics; font: NotchLook.captionFont() }
}
