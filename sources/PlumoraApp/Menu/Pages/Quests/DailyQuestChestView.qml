import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Quests

// The day's mystery chest: nothing until it can be opened, then a gently pulsing gift with its
// tap line, and after a claim a green panel naming what the claim granted.
Item {
    id: view
    objectName: "questsChestView"

    required property DailyQuestChestModel chest
    required property bool reduceMotion

    readonly property color green: PlumoraChrome.activeStatusTint
    readonly property color accent: PlumoraChrome.accentA

    implicitHeight: chest.look === "none" ? 0 : (chest.look === "revealed" ? revealed : unlockable).height
    height: implicitHeight

    Rectangle {
        id: unlockable
        objectName: "questsChestUnlockable"
        visible: view.chest.look === "unlockable"
        width: view.width
        height: unlockableColumn.implicitHeight + 28
        radius: 16
        color: Qt.rgba(view.accent.r, view.accent.g, view.accent.b, 0.08)
        border.color: Qt.rgba(view.accent.r, view.accent.g, view.accent.b, 0.40)
        border.width: 0.8

        Column {
            id: unlockableColumn
            y: 14
            width: parent.width
            spacing: 8

            PlumoraSymbol {
                id: pulsingGift
                objectName: "questsChestGift"
                anchors.horizontalCenter: parent.horizontalCenter
                name: "gift.fill"
                tint: view.accent
                pointSize: 88

                SequentialAnimation {
                    objectName: "questsChestPulse"
                    // Not in the panel's invisible measuring copy (disabled), where it would only draw frames.
                    running: unlockable.visible && !view.reduceMotion && view.enabled
                    loops: Animation.Infinite
                    onRunningChanged: if (!running) { pulsingGift.scale = 1; pulsingGift.opacity = 1 }

                    ParallelAnimation {
                        NumberAnimation { target: pulsingGift; property: "scale"; to: 1.06; duration: view.chest.pulseMilliseconds; easing.type: Easing.InOutQuad }
                        NumberAnimation { target: pulsingGift; property: "opacity"; to: 0.92; duration: view.chest.pulseMilliseconds; easing.type: Easing.InOutQuad }
                    }
                    ParallelAnimation {
                        NumberAnimation { target: pulsingGift; property: "scale"; to: 1; duration: view.chest.pulseMilliseconds; easing.type: Easing.InOutQuad }
                        NumberAnimation { target: pulsingGift; property: "opacity"; to: 1; duration: view.chest.pulseMilliseconds; easing.type: Easing.InOutQuad }
                    }
                }
            }
            Text {
                objectName: "questsChestTapLine"
                width: parent.width - 24
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: view.chest.tapLine
                font: PlumoraTypography.caption
                color: view.accent
            }
        }

        TapHandler {
            objectName: "questsChestTap"
            onTapped: view.chest.open()
        }
        PlumoraFocusTarget {
            name: view.chest.tapLine
            ringRadius: unlockable.radius
            onActivated: view.chest.open()
        }
    }

    Rectangle {
        id: revealed
        objectName: "questsChestRevealed"
        visible: view.chest.look === "revealed"
        width: view.width
        height: revealedColumn.implicitHeight + 28
        radius: 16
        color: Qt.rgba(view.green.r, view.green.g, view.green.b, 0.10)
        border.color: Qt.rgba(view.green.r, view.green.g, view.green.b, 0.40)
        border.width: 0.8
        transformOrigin: Item.Center

        // Grows from 0.92 while fading in, on the opening's spring; at once with reduce motion.
        property real entered: visible ? 1 : 0
        Behavior on entered {
            enabled: !view.reduceMotion
            PlumoraMenuSpring {
                response: 0.4
                dampingFraction: 0.82
            }
        }
        scale: 0.92 + 0.08 * entered
        opacity: Math.min(1, entered)

        Column {
            id: revealedColumn
            y: 14
            width: parent.width
            spacing: 8

            PlumoraSymbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "gift.fill"
                tint: view.green
                pointSize: 88
            }
            Text {
                objectName: "questsChestRewardText"
                width: parent.width - 24
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: view.chest.rewardText
                font: PlumoraTypography.callout
                color: view.green
            }
        }
    }
}
