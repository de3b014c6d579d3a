import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Home

// The choose-confirm card laid over the companion card while the onboarding holds a picked
// companion for confirmation: "Choose <name>?" with "Confirm" (also Return) and "No". A click on
// the dimmed backdrop is a "No"; a click on the card itself does nothing. It grows in from 0.96
// with a fade on the card's spring.
Item {
    id: root
    objectName: "chooseConfirmOverlay"

    required property CompanionHomeCardModel model
    required property GlassTheme theme
    // The desktop asks for less transparency: the "Confirm" fill is stronger.
    required property bool reduceTransparency

    readonly property bool shown: root.model.chooseConfirmShown
    readonly property plumoraSpring spring: PlumoraMotion.spring(0.32, 0.82)
    // 0 gone, 1 in place; the card keeps its last question while it leaves.
    property real presence: root.shown ? 1 : 0
    property string question: ""

    visible: root.presence > 0.001
    enabled: root.shown
    opacity: root.presence

    onShownChanged: {
        if (root.shown)
            root.question = root.model.chooseConfirmQuestion
    }
    // The picked tile lies under the card: the keyboard goes to its "Confirm".
    onEnabledChanged: if (enabled) confirmTarget.forceActiveFocus(Qt.OtherFocusReason)
    Connections {
        target: root.model
        function onChooseConfirmChanged() {
            if (root.model.chooseConfirmShown)
                root.question = root.model.chooseConfirmQuestion
        }
    }
    Component.onCompleted: {
        if (root.shown)
            root.question = root.model.chooseConfirmQuestion
    }

    Behavior on presence {
        enabled: !PlumoraAccessibility.reduceMotion
        SpringAnimation {
            spring: root.spring.spring
            damping: root.spring.damping
            mass: root.spring.mass
            epsilon: 0.002
        }
    }

    // "Confirm" is the default action: Return (or Enter) anywhere in the panel triggers it.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.shown && root.enabled && root.visible
        onActivated: root.model.confirmChosenCompanion()
    }

    Rectangle {
        objectName: "chooseConfirmBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.42)

        MouseArea {
            anchors.fill: parent
            onClicked: root.model.dismissChosenCompanion()
        }
    }

    Item {
        id: card
        objectName: "chooseConfirmCard"
        anchors.centerIn: parent
        width: Math.min(280, root.width - 32)
        height: stack.implicitHeight + 40
        scale: 0.96 + 0.04 * root.presence

        // The card's own area takes clicks without acting on them.
        MouseArea {
            anchors.fill: parent
        }

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 10
            anchors.bottomMargin: -10
            radius: 18
            color: Qt.rgba(0, 0, 0, 0.3)
            opacity: 0.35
        }
        // The base follows the theme's text, light under dark text and dark under light; the
        // white veil brightens only a light card, as it would turn a dark one mid-grey.
        Rectangle {
            objectName: "chooseConfirmCardBase"
            anchors.fill: parent
            radius: 18
            color: root.model.chooseConfirmCardBase(root.theme)
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: root.theme.dark ? "transparent" : Qt.rgba(1, 1, 1, 0.6)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.4)
        }

        Column {
            id: stack
            x: 20
            y: 20
            width: card.width - 40
            spacing: 16

            Text {
                objectName: "chooseConfirmQuestion"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: root.question
                font.family: PlumoraTypography.headline.family
                font.pixelSize: PlumoraTypography.headline.pixelSize
                font.weight: PlumoraTypography.headline.weight
                color: root.theme.primaryText
            }

            Column {
                width: parent.width
                spacing: 10

                Rectangle {
                    objectName: "chooseConfirmConfirm"
                    width: parent.width
                    height: confirmLabel.implicitHeight + 22
                    radius: 10
                    color: Qt.rgba(PlumoraChrome.brandBlue.r, PlumoraChrome.brandBlue.g, PlumoraChrome.brandBlue.b,
                                   root.model.chooseConfirmFillOpacity(root.reduceTransparency))
                    border.width: 2
                    border.color: PlumoraChrome.brandBlue

                    Text {
                        id: confirmLabel
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: "Confirm"
                        font.family: PlumoraTypography.bodyStrong.family
                        font.pixelSize: PlumoraTypography.bodyStrong.pixelSize
                        font.weight: Font.Bold
                        color: root.theme.activeText
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.model.confirmChosenCompanion()
                    }
                    PlumoraFocusTarget {
                        id: confirmTarget
                        name: "Confirm"
                        ringRadius: 10
                        onActivated: root.model.confirmChosenCompanion()
                    }
                }

                Rectangle {
                    objectName: "chooseConfirmNo"
                    width: parent.width
                    height: noLabel.implicitHeight + 22
                    radius: 10
                    color: Qt.rgba(root.theme.controlTone.r, root.theme.controlTone.g, root.theme.controlTone.b, 0.5)

                    Text {
                        id: noLabel
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: "No"
                        font.family: PlumoraTypography.bodyStrong.family
                        font.pixelSize: PlumoraTypography.bodyStrong.pixelSize
                        font.weight: Font.Bold
                        color: root.theme.primaryText
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.model.dismissChosenCompanion()
                    }
                    PlumoraFocusTarget {
                        name: "No"
                        ringRadius: 10
                        onActivated: root.model.dismissChosenCompanion()
                    }
                }
            }
        }
    }
}
