import QtQuick

// Blur, glow and a feathered mask over the items placed inside it: the one place the stage's
// views reach the graphical effects (through StageEffectChain). The effects need a shader
// backend; under the software scene graph the content draws plainly, and a mask becomes a clip to
// its rectangle.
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

    // The effects, made by their address while they are on (see StageEffectChain).
    Loader {
        id: chain
        objectName: "stageEffectChain"

        function follow() {
            if (!root.effectsActive)
                chain.source = ""
            else if (chain.item === null)
                chain.setSource("StageEffectChain.qml", { "effect": root, "content": clipFrame })
        }

        anchors.fill: parent
        Component.onCompleted: chain.follow()
    }
    onEffectsActiveChanged: chain.follow()
}
