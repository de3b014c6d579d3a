import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Interaction

// The small dark card beside the companion during onboarding: what to do next, the wake-up's
// title, the voice hotkey's pressing keycaps and the arrow under the card in the wake-up. It
// springs up from its bottom edge when it appears, and a soft light band sweeps across it while
// it shows, unless motion is reduced. It takes no hits; the stage places it.
Item {
    id: root

    required property DesktopOnboardingCoachmarkLook look
    property color secondaryTextColor: "#d9ffffff"
    property color activeTextColor: "white"
    property bool reduceMotion: false
    // The clock the sheen sweeps with; without it the sheen stands still.
    property PlumoraViewClock clock: null

    property bool hasAppeared: false

    objectName: "onboardingCoachmark"
    implicitWidth: card.width
    implicitHeight: card.height
    enabled: false

    function startEntrance() {
        hasAppeared = true
    }

    Component.onCompleted: startEntrance()

    Item {
        id: card
        objectName: "coachmarkCard"
        width: Math.min(264, content.implicitWidth + 32)
        height: content.implicitHeight + 28
        transformOrigin: Item.Bottom
        scale: root.hasAppeared ? 1 : 0.7
        opacity: root.hasAppeared ? 1 : 0

        Behavior on scale {
            enabled: !root.reduceMotion
            SpringAnimation { spring: 4.2; damping: 0.26; epsilon: 0.002 }
        }
        Behavior on opacity {
            enabled: !root.reduceMotion
            NumberAnimation { duration: 250 }
        }

        Rectangle {
            id: shape
            anchors.fill: parent
            radius: 14
            color: Qt.rgba(0, 0, 0, 0.42)
            clip: true

            // The sheen: a tilted light band, one sweep across every 1.6 s.
            Rectangle {
                id: sheen
                objectName: "coachmarkSheen"
                visible: !root.reduceMotion
                width: 0.55 * card.width
                height: card.height * 1.6
                y: -card.height * 0.3
                rotation: -22
                x: card.width * driver.shimmerPhase
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.25; color: Qt.rgba(1, 1, 1, 0) }
                    GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.45) }
                    GradientStop { position: 0.75; color: Qt.rgba(1, 1, 1, 0) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }

            PlumoraMenuPulseDriver {
                id: driver
                clock: root.clock
                active: root.visible && !root.reduceMotion
                readonly property real shimmerPhase: -1.1 + 2.7 * (((seconds % 1.6) + 1.6) % 1.6) / 1.6
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(root.look.cueAccent.r, root.look.cueAccent.g, root.look.cueAccent.b, 0.58)
        }

        Column {
            id: content
            x: 16
            y: 14
            width: Math.min(implicitWidth, 264 - 32)
            spacing: 8

            Text {
                objectName: "coachmarkTitle"
                visible: root.look.shouldShowTitle
                text: root.look.title
                textFormat: Text.PlainText
                font.family: PlumoraTypography.meta.family
                font.pixelSize: PlumoraTypography.meta.pixelSize
                font.weight: Font.DemiBold
                color: Qt.rgba(root.secondaryTextColor.r, root.secondaryTextColor.g, root.secondaryTextColor.b, 0.92)
                elide: Text.ElideRight
                maximumLineCount: 1
                width: Math.min(implicitWidth, 264 - 32)
            }

            Text {
                objectName: "coachmarkInstruction"
                visible: root.look.hasInstruction
                text: root.look.instruction
                textFormat: Text.PlainText
                font: PlumoraTypography.bodyStrong
                color: root.activeTextColor
                wrapMode: Text.Wrap
                width: Math.min(implicitWidth, 264 - 32)
            }

            Item {
                objectName: "coachmarkKeycaps"
                visible: root.look.showsHotkeyKeys
                width: parent.width
                height: keycaps.height + 2
                DesktopControlOptionKeycaps {
                    id: keycaps
                    y: 2
                    anchors.horizontalCenter: parent.horizontalCenter
                    reduceMotion: root.reduceMotion
                }
            }
        }

        Item {
            objectName: "coachmarkArrow"
            visible: root.look.showsArrow
            width: 60
            height: 104
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: -108
            DesktopCoachmarkArrow {
                anchors.fill: parent
                color: root.look.cueAccent
            }
        }
    }
}
