import QtQuick
import Qt5Compat.GraphicalEffects
import Plumora.Desktop.Stage

// The effects of a StageEffect over its content: blur, glow and the feathered mask. StageEffect
// makes this by its address while its effects are on, so the graphical effects and their plugins
// load with the first effect shown rather than with the stage at launch.
Item {
    id: chain

    required property StageEffect effect
    // What the effects capture: the effect's content, clipped as it draws without them.
    required property Item content

    ShaderEffectSource {
        id: captured
        anchors.fill: parent
        sourceItem: chain.content
        hideSource: true
        visible: false
    }
    FastBlur {
        id: blurred
        anchors.fill: parent
        source: captured
        radius: chain.effect.blurRadius
        transparentBorder: true
        visible: false
    }
    Glow {
        id: glowing
        anchors.fill: parent
        source: blurred
        radius: chain.effect.glowRadius
        samples: Math.min(32, 1 + 2 * Math.ceil(chain.effect.glowRadius))
        color: chain.effect.glowColor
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
            x: chain.effect.masked ? chain.effect.maskRect.x : 0
            y: chain.effect.masked ? chain.effect.maskRect.y : 0
            width: chain.effect.masked ? chain.effect.maskRect.width : chain.effect.width
            height: chain.effect.masked ? chain.effect.maskRect.height : chain.effect.height
            color: "white"
        }
    }
    FastBlur {
        id: featheredMask
        anchors.fill: parent
        source: maskShape
        radius: chain.effect.masked ? chain.effect.maskFeather : 0
        visible: false
    }
    OpacityMask {
        anchors.fill: parent
        source: chain.effect.glowRadius > 0 ? glowing : blurred
        maskSource: featheredMask
    }
}
