import QtQuick
import Qt5Compat.GraphicalEffects

// Blur, glow and a feathered mask over the items placed inside it: the one place the stage's
// views reach the graphical effects. The effects need a shader backend; under the software
// scene graph the content draws plainly, and a mask becomes a clip to its rectangle.
Item {
    id: root

    default property alias content: contentHolder.data

    // Blur radius in points; 0 draws sharp.
    property real blurRadius: 0
    // A glow of this colour and radius around the content's opaque parts; 0 draws none.
    property real glowRadius: 0
    property color glowColor: "white"
    // Shows only the part of the content inside `maskRect` (in this item's coordinates), its
    // edges faded over `maskFeather` points.
    property bool masked: false
    property rect maskRect: Qt.rect(0, 0, width, height)
    property real maskFeather: 0

    // The graphics backend can run the effects (known only once the item is in a window).
    readonly property bool effectsSupported: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown
    readonly property bool effectsActive: effectsSupported
                                          && (blurRadius > 0 || glowRadius > 0 || (masked && maskFeather > 0))
    readonly property bool clipsToMask: masked && !effectsActive

    // Without effects the content draws itself, clipped to the mask when there is one.
    Item {
        id: clipFrame
        objectName: "stageEffectClip"
        clip: root.clipsToMask
        x: root.clipsToMask ? root.maskRect.x : 0
        y: root.clipsToMask ? root.maskRect.y : 0
        width: root.clipsToMask ? root.maskRect.width : root.width
        height: root.clipsToMask ? root.maskRect.height : root.height

        Item {
            id: contentHolder
            x: -clipFrame.x
            y: -clipFrame.y
            width: root.width
            height: root.height
        }
    }

    // Qt 6.4's Loader refuses components bound to their file, so the chain reaches this effect's
    // ids unbound, which its qmllint cannot follow.
    // qmllint disable unqualified
    Loader {
        objectName: "stageEffectChain"
        anchors.fill: parent
        active: root.effectsActive
        sourceComponent: Item {
            ShaderEffectSource {
                id: captured
                anchors.fill: parent
                sourceItem: clipFrame
                hideSource: true
                visible: false
            }
            FastBlur {
                id: blurred
                anchors.fill: parent
                source: captured
                radius: root.blurRadius
                transparentBorder: true
                visible: false
            }
            Glow {
                id: glowing
                anchors.fill: parent
                source: blurred
                radius: root.glowRadius
                samples: Math.min(32, 1 + 2 * Math.ceil(root.glowRadius))
                color: root.glowColor
                transparentBorder: true
                visible: false
            }
            // The feathered mask: the rectangle, blurred by the feather.
            Item {
                id: maskShape
                anchors.fill: parent
                visible: false
                layer.enabled: true
                Rectangle {
                    x: root.masked ? root.maskRect.x : 0
                    y: root.masked ? root.maskRect.y : 0
                    width: root.masked ? root.maskRect.width : root.width
                    height: root.masked ? root.maskRect.height : root.height
                    color: "white"
                }
            }
            FastBlur {
                id: featheredMask
                anchors.fill: parent
                source: maskShape
                radius: root.masked ? root.maskFeather : 0
                visible: false
            }
            OpacityMask {
                anchors.fill: parent
                source: root.glowRadius > 0 ? glowing : blurred
                maskSource: featheredMask
            }
        }
    }
    // qmllint enable unqualified
}
