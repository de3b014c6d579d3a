pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Desktop.Stage
import Plumora.DesignSystem

// One rising label per experience award of the active companion, each shifted sideways by its
// own jitter and, when it comes while another still rises, started under that one. Each sits on
// a dark capsule: the label rises past the radial buttons' light faces, where bare blue text
// cannot be read. An event leaving the list takes its label with it.
Item {
    id: root

    // The awards waiting to be shown, oldest first: maps with "id", "amount", "companionID",
    // "spawnedAt" (render seconds) and "horizontalJitter".
    property var events: []
    property string activeCompanionID: ""
    property point anchor: Qt.point(0, 0)
    property real renderSeconds: 0
    // The stage state whose render clock may be resting: each new label wakes it for its rise.
    property DesktopCompanionStageState stageState: null

    enabled: false

    Repeater {
        model: StageFloatLooks.xpGainEventsOf(root.events, root.activeCompanionID)

        StageEffect {
            id: particle

            required property var modelData

            Component.onCompleted: {
                if (root.stageState)
                    root.stageState.startTimedLook(2.4);
            }
            readonly property var look: StageFloatLooks.xpGain(root.renderSeconds - particle.modelData.spawnedAt)

            objectName: "xpGainParticle"
            x: root.anchor.x - width / 2 + particle.modelData.horizontalJitter
            y: root.anchor.y - 8 - height / 2 + particle.modelData.stackOffset + particle.look.yOffset
            width: label.implicitWidth + 16
            height: label.implicitHeight + 6
            scale: particle.look.scale
            opacity: particle.look.opacity
            glowRadius: 4
            glowColor: Qt.rgba(PlumoraChrome.accentB.r, PlumoraChrome.accentB.g, PlumoraChrome.accentB.b, 0.25)

            Rectangle {
                objectName: "xpGainBacking"
                width: particle.width
                height: particle.height
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.55)
            }
            Text {
                id: label
                objectName: "xpGainText"
                x: 8
                y: 3
                text: StageFloatLooks.xpGainText(particle.modelData.amount)
                textFormat: Text.PlainText
                font: PlumoraTypography.rounded(13, Font.DemiBold)
                color: Qt.rgba(PlumoraChrome.accentB.r, PlumoraChrome.accentB.g, PlumoraChrome.accentB.b, 0.92)
            }
        }
    }
}
