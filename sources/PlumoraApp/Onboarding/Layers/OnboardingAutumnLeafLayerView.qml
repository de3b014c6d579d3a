import QtQuick
import Plumora.DesignSystem
import Plumora.Onboarding

// The falling leaf over the stage, centred where the layer puts it; it takes no clicks.
Item {
    id: root
    objectName: "onboardingAutumnLeaf"

    required property OnboardingAutumnLeafLayer leaf

    anchors.fill: parent
    enabled: false

    Item {
        objectName: "onboardingLeaf"
        visible: root.leaf.shown
        width: root.leaf.spriteSide
        height: root.leaf.spriteSide
        x: root.leaf.leafCentre.x - width / 2
        y: root.leaf.leafCentre.y - height / 2
        rotation: root.leaf.leafTilt
        opacity: root.leaf.leafOpacity

        Image {
            objectName: "onboardingLeafSprite"
            anchors.fill: parent
            visible: root.leaf.hasSprite
            source: root.leaf.hasSprite ? root.leaf.sprite : ""
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        PlumoraSymbol {
            objectName: "onboardingLeafSymbol"
            anchors.centerIn: parent
            visible: !root.leaf.hasSprite
            name: root.leaf.fallbackSymbol
            tint: root.leaf.fallbackColor
            pointSize: root.leaf.spriteSide
        }
    }
}
