pragma ComponentBehavior: Bound

import QtQuick
import Plumora.Desktop.Stage
import Plumora.DesignSystem

// A burst of drifting "z" glyphs around a centre, started by each change of its trigger (never
// to 0, never the value it first sees). A new trigger replaces the burst at once; each Z shows
// from its reveal until its rise has run. The desktop's Zs drift up, the notch's sink down, a
// pixel or two a frame: the render clock draws them at its slow rate.
Item {
    id: root

    property real trigger: 0
    property point center: Qt.point(0, 0)
    property bool notch: false
    property real renderSeconds: 0
    // The stage state that starts the burst on the render clock; none starts it at the render
    // time given.
    property DesktopCompanionStageState stageState: null
    // Draws the bursts; none draws nothing.
    property SleepZBurstSource burstSource: null

    property real seenTrigger: 0
    property var particles: []
    property real burstAt: 0
    // The render time the Zs are drawn at: the clock's until the last of them has faded, held
    // after, so the ticks of a walk long after a burst re-run none of their bindings.
    property real shownSeconds: 0
    readonly property real burstSeconds: StageFloatLooks.sleepZBurstSeconds(root.particles)
    readonly property bool drifting: root.particles.length > 0 && root.shownSeconds - root.burstAt < root.burstSeconds

    // The first tick at or past the burst's end is still taken: every Z is left fully faded.
    onRenderSecondsChanged: {
        if (root.drifting)
            root.shownSeconds = root.renderSeconds;
    }

    enabled: false

    // The value seen when the view first shows (also one given at creation) starts nothing.
    property bool shown: false
    Component.onCompleted: {
        root.seenTrigger = root.trigger;
        root.shown = true;
    }
    onTriggerChanged: {
        if (!root.shown)
            return;
        if (StageFloatLooks.triggerStartsEffect(root.seenTrigger, root.trigger) && root.burstSource) {
            root.particles = root.burstSource.spawn(root.notch);
            root.burstAt = root.stageState ? root.stageState.startSlowTimedLook(3.2) : root.renderSeconds;
            root.shownSeconds = root.renderSeconds;
        }
        root.seenTrigger = root.trigger;
    }

    Repeater {
        model: root.particles

        StageEffect {
            id: particle

            required property var modelData
            readonly property var look: StageFloatLooks.sleepZ(particle.modelData, root.shownSeconds - root.burstAt,
                                                                root.notch)

            objectName: "sleepZParticle"
            x: root.center.x - width / 2 + particle.modelData.xOffset
            y: root.center.y - height / 2 + particle.look.yOffset
            width: glyph.implicitWidth
            height: glyph.implicitHeight
            opacity: particle.look.opacity
            glowRadius: root.notch ? 4 : 6
            glowColor: Qt.rgba(1, 1, 1, root.notch ? 0.35 : 0.4)

            Text {
                id: glyph
                text: "z"
                textFormat: Text.PlainText
                font.family: PlumoraTypography.rounded(particle.modelData.size, Font.ExtraBold).family
                font.pixelSize: particle.modelData.size
                font.weight: Font.ExtraBold
                font.italic: true
                color: Qt.rgba(1, 1, 1, root.notch ? 0.8 : 0.85)
            }
        }
    }
}
