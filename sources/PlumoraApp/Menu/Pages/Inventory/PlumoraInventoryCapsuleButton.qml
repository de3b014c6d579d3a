import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Menu

// A capsule that is a button: it lifts while it holds the panel's hover and is enabled, and shows
// its help when the pointer rests on it, enabled or not.
Item {
    id: button

    required property string symbolName
    required property string title
    required property color ink
    required property real fillOpacity
    required property string hoverKey
    required property MenuSurfaceState surfaceState
    required property bool reduceMotion
    property bool interactive: true
    property string help: ""

    signal clicked()

    readonly property bool lifted: interactive && !reduceMotion && surfaceState.hoveredControlID === hoverKey

    implicitWidth: capsule.implicitWidth
    implicitHeight: capsule.implicitHeight

    property real liftAmount: lifted ? 1 : 0
    Behavior on liftAmount {
        enabled: !button.reduceMotion
        PlumoraMenuSpring {
            response: 0.22
            dampingFraction: 0.78
        }
    }
    scale: 1 + 0.014 * liftAmount
    transform: Translate { y: -2 * button.liftAmount }

    PlumoraInventoryCapsule {
        id: capsule
        anchors.fill: parent
        symbolName: button.symbolName
        title: button.title
        ink: button.ink
        fillOpacity: button.fillOpacity
        strokeOpacity: 0.14
    }

    HoverHandler { id: pointer }
    // A disabled button keeps its help but never takes the hover.
    HoverHandler {
        enabled: button.interactive
        onHoveredChanged: hovered ? button.surfaceState.enterControlHover(button.hoverKey)
                                  : button.surfaceState.leaveControlHover(button.hoverKey)
    }
    ToolTip.visible: pointer.hovered && button.help.length > 0
    ToolTip.delay: 700
    ToolTip.text: button.help

    TapHandler {
        enabled: button.interactive
        onTapped: button.clicked()
    }
    PlumoraFocusTarget {
        enabled: button.interactive
        name: button.title.length > 0 ? button.title : button.help
        description: button.title.length > 0 ? button.help : ""
        ringRadius: height / 2
        onActivated: button.clicked()
    }
}
