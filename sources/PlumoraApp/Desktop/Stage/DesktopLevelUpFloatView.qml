pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Desktop.Stage
import Plumora.DesignSystem

// A badge for each level the active companion reaches: it springs up above its rest line, then
// rises further while it fades.
Item {
    id: root

    // Maps with "id", "companionID", "newLevel" and "spawnedAt" (render seconds), oldest first.
    property var events: []
    property string activeCompanionID: ""
    property point anchor: Qt.point(0, 0)
    property real renderSeconds: 0
    // The stage state whose render clock may be resting: each new badge wakes it for its rise.
    property DesktopCompanionStageState stageState: null

    enabled: false

    Repeater {
        model: StageFloatLooks.eventsOf(root.events, root.activeCompanionID)

        StageEffect {
            id: badge

            required property var modelData

            Component.onCompleted: {
                if (root.stageState)
                    root.stageState.startTimedLook(3.2);
            }
            readonly property var look: StageFloatLooks.levelUp(root.renderSeconds - badge.modelData.spawnedAt)

            objectName: "levelUpBadge"
            x: root.anchor.x - width / 2
            y: root.anchor.y - 4 - height / 2 + badge.look.yOffset
            width: content.width + 22
            height: content.height + 10
            scale: badge.look.scale
            opacity: badge.look.opacity
            glowRadius: 10
            glowColor: Qt.rgba(PlumoraChrome.accentB.r, PlumoraChrome.accentB.g, PlumoraChrome.accentB.b, 0.35)

            Rectangle {
                width: badge.width
                height: badge.height
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.55)
                border.width: 1
                border.color: Qt.rgba(PlumoraChrome.accentB.r, PlumoraChrome.accentB.g, PlumoraChrome.accentB.b, 0.45)
            }
            Row {
                id: content
                x: 11
                y: 5
                spacing: 5

                PlumoraSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "sparkles"
                    tint: PlumoraChrome.accentB
                    pointSize: 11
                }
                Text {
                    objectName: "levelUpText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: StageFloatLooks.levelUpText(badge.modelData.newLevel)
                    textFormat: Text.PlainText
                    font: PlumoraTypography.rounded(13, Font.Bold)
                    color: Qt.rgba(PlumoraChrome.accentB.r, PlumoraChrome.accentB.g, PlumoraChrome.accentB.b, 0.95)
                }
            }
        }
    }
}
