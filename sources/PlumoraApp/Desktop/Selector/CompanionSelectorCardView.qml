import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Selector
import Plumora.Desktop.Stage

// One companion of the selector island: its still figure over a hover halo and the status orb.
// The card draws no name; the name reaches the user through accessibility only.
Item {
    id: card

    required property companionSelectorCard modelData
    property bool cardsEnabled: true
    property bool reduceMotion: PlumoraAccessibility.reduceMotion
    property bool differentiateWithoutColor: PlumoraAccessibility.differentiateWithoutColor

    signal pressed(string packID)

    objectName: "selectorCard_" + card.modelData.packID
    width: 126
    height: 168
    enabled: card.cardsEnabled
    opacity: CompanionSelectorLook.cardOpacity(card.modelData.active, card.modelData.available)

    Accessible.role: Accessible.Button
    Accessible.name: card.modelData.displayName
    Accessible.description: CompanionSelectorLook.accessibilityValue(card.modelData.active, card.modelData.available) + " "
                            + CompanionSelectorLook.accessibilityHint(card.modelData.active, card.modelData.available)
    readonly property string accessibilityValue: CompanionSelectorLook.accessibilityValue(card.modelData.active, card.modelData.available)
    readonly property string accessibilityHint: CompanionSelectorLook.accessibilityHint(card.modelData.active, card.modelData.available)
    readonly property bool haloShown: CompanionSelectorLook.haloShown(hover.containsMouse, card.modelData.active, card.modelData.available)

    Column {
        y: 4
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 18

        Item {
            objectName: "previewStage"
            width: 132
            height: 136
            anchors.horizontalCenter: parent.horizontalCenter

            Rectangle {
                objectName: "hoverHalo"
                anchors.centerIn: parent
                width: 104
                height: 92
                radius: 46
                opacity: card.haloShown ? 1 : 0
                visible: opacity > 0
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.08) }
                    GradientStop { position: 0.5; color: Qt.rgba(CompanionSelectorLook.halo().r, CompanionSelectorLook.halo().g, CompanionSelectorLook.halo().b, 0.1) }
                    GradientStop { position: 1; color: "transparent" }
                }
                Behavior on opacity {
                    NumberAnimation {
                        duration: CompanionSelectorLook.haloFadeMilliseconds(card.reduceMotion)
                        easing.type: Easing.OutQuad
                    }
                }
            }
            CompanionFigureView {
                objectName: "selectorFigure"
                y: 6
                anchors.horizontalCenter: parent.horizontalCenter
                width: 102
                height: 118
                previewSource: card.modelData.picture
                allowsMissingSceneFallback: true
                symbolName: card.modelData.symbolName
                motionProfile: "still"
                facing: "left"
            }
        }
        CompanionSelectorStatusOrb {
            objectName: "statusOrb"
            anchors.horizontalCenter: parent.horizontalCenter
            color: CompanionSelectorLook.orbColor(card.modelData.active, card.modelData.available)
            isActive: card.modelData.active
            isFocused: card.modelData.focused
            differentiateWithoutColor: card.differentiateWithoutColor
        }
    }

    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        onClicked: card.pressed(card.modelData.packID)
    }
}
