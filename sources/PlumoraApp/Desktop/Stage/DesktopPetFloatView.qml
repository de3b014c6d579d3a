import QtQuick
import Plumora.Desktop.Stage
import Plumora.DesignSystem

// The "+1" that rises from the anchor after each pet. Only a change of the trigger (never to 0,
// never the value it first sees) starts it; a new pet restarts the one label from the anchor.
Item {
    id: root

    // The pet counter as the stage last read it.
    property real trigger: 0
    property point anchor: Qt.point(0, 0)
    // Render time in seconds.
    property real renderSeconds: 0
    // The stage state that starts the look on the render clock; none starts it at the render time
    // given.
    property DesktopCompanionStageState stageState: null

    property real seenTrigger: 0
    property real startedAt: -1
    // The render time the label is drawn at: the clock's while it rises, held once it has faded,
    // so the ticks of a walk long after a pet re-run none of its bindings.
    property real shownSeconds: 0
    readonly property var look: StageFloatLooks.petFloat(root.startedAt < 0 ? -1 : root.shownSeconds - root.startedAt)
    readonly property bool animating: root.startedAt >= 0 && root.shownSeconds - root.startedAt < 2.2

    // The first tick at or past the fade's end is still taken: the label is left fully faded.
    onRenderSecondsChanged: {
        if (root.animating)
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
        if (StageFloatLooks.triggerStartsEffect(root.seenTrigger, root.trigger)) {
            root.startedAt = root.stageState ? root.stageState.startTimedLook(2.2) : root.renderSeconds;
            root.shownSeconds = root.renderSeconds;
        }
        root.seenTrigger = root.trigger;
    }

    // The label is made with the first pet (startedAt never goes back), and shows nothing before.
    Loader {
        active: root.startedAt >= 0
        // Qt 6.4's Loader refuses components bound to their file, and its lint takes outer ids
        // only in bound ones.
        // qmllint disable unqualified
        sourceComponent: StageEffect {
            objectName: "petFloat"
            x: root.anchor.x - width / 2
            y: root.anchor.y - 8 - height / 2 + root.look.yOffset
            width: label.implicitWidth
            height: label.implicitHeight
            opacity: root.look.opacity
            glowRadius: 8
            glowColor: Qt.rgba(0.2, 0.78, 0.35, 0.6)

            Text {
                id: label
                text: "+1"
                textFormat: Text.PlainText
                font: PlumoraTypography.rounded(26, Font.Black)
                color: Qt.rgba(0.2, 0.78, 0.35, 1)
            }
        }
        // qmllint enable unqualified
    }
}
