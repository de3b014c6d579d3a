import QtQuick
import QtQuick.Controls

// Carries the attached tooltip for ChatDeferredToolTip, over the same rectangle.
Item {
    id: root

    property bool shown: false
    property string text: ""
    property int delay: 0

    ToolTip.visible: root.shown
    ToolTip.text: root.text
    ToolTip.delay: root.delay
}
