import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Interaction
import Plumora.Desktop.Stage

// One round radial button: an orb with a symbol that runs its action on a click and reports its
// title while hovered. With a `holdPress` (DesktopRadialHoldPress) a press held 1.1 s runs the
// hold function instead: a ring fills around the orb and, from 0.08 s, the orb shows the hold
// function's symbol, title and colour. The press's timing lives in C++.
DesktopInteractiveSurfaceView {
    id: root

    property string title
    property string symbol
    property color accent
    property bool isActive: false
    property bool isOnboardingHighlighted: false
    property color onboardingHighlightAccent: Qt.rgba(0.08, 0.47, 1.0, 1)
    // The hold function's face; used only with a hold press.
    property DesktopRadialHoldPress holdPress: null
    property string holdTitle
    property string holdSymbol
    property color holdAccent
    // Runs on a click (a press that did not complete a hold) when there is no hold press.
    signal activated()
    // The title to show, or "" to hide the label.
    signal hoverTitleChanged(string title)

    readonly property bool previewing: root.holdPress !== null && root.holdPress.previewVisible
    readonly property bool pressed: root.holdPress !== null ? root.holdPress.pressed : hitArea.pressed
    readonly property string effectiveTitle: root.previewing ? root.holdTitle : root.title
    readonly property string effectiveSymbol: root.previewing ? root.holdSymbol : root.symbol
    readonly property color tint: root.isOnboardingHighlighted ? root.onboardingHighlightAccent
                                  : (root.previewing ? root.holdAccent : root.accent)

    width: 66
    height: 80

    onPreviewingChanged: {
        if (hitArea.containsMouse)
            root.hoverTitleChanged(root.effectiveTitle)
    }
    Component.onDestruction: {
        if (root.holdPress)
            root.holdPress.disappeared()
        root.hoverTitleChanged("")
    }

    Item {
        id: content
        width: 66
        height: 80
        scale: root.pressed ? 0.92 : ((hitArea.containsMouse || root.isOnboardingHighlighted) ? 1.07 : 1.0)
        Behavior on scale { NumberAnimation { duration: 220; easing.type: Easing.OutBack } }

        Canvas {
            id: ring
            objectName: "radialHoldRing"
            width: 52
            height: 52
            anchors.centerIn: parent
            visible: root.holdPress !== null && root.holdPress.holdProgress > 0.01
            readonly property real progress: root.holdPress ? root.holdPress.holdProgress : 0
            onProgressChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.9)
                ctx.lineWidth = 2.5
                ctx.lineCap = "round"
                ctx.beginPath()
                ctx.arc(26, 26, 24.75, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * progress)
                ctx.stroke()
            }
        }

        PlumoraOrbControlSurface {
            id: orb
            anchors.centerIn: parent
            accent: root.tint
            isHovered: root.isOnboardingHighlighted || hitArea.containsMouse
            isActive: root.isActive || root.previewing || root.isOnboardingHighlighted
            size: 46
        }

        Rectangle {
            objectName: "radialOnboardingHighlight"
            anchors.centerIn: parent
            width: 46
            height: 46
            radius: 23
            visible: root.isOnboardingHighlighted
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.3) }
                GradientStop { position: 0.5; color: Qt.rgba(root.onboardingHighlightAccent.r, root.onboardingHighlightAccent.g, root.onboardingHighlightAccent.b, 0.88) }
                GradientStop { position: 1; color: Qt.rgba(root.onboardingHighlightAccent.r, root.onboardingHighlightAccent.g, root.onboardingHighlightAccent.b, 0.58) }
            }
            border.color: Qt.rgba(1, 1, 1, 0.68)
            border.width: 1.1
        }

        PlumoraSymbol {
            objectName: "radialSymbol"
            anchors.centerIn: parent
            name: root.effectiveSymbol
            pointSize: 14
            scale: root.pressed ? 0.92 : 1
            tint: root.isOnboardingHighlighted ? "white"
                  : (root.previewing ? Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.94)
                                     : PlumoraChrome.glassInkPrimary(false))
        }
    }

    // The hit circle: hover and the press see only the 54 pt circle round the centre.
    MouseArea {
        id: hitArea
        objectName: "radialHitArea"
        width: 54
        height: 54
        anchors.centerIn: parent
        hoverEnabled: true
        containmentMask: QtObject {
            function contains(point: point): bool {
                const dx = point.x - 27
                const dy = point.y - 27
                return dx * dx + dy * dy <= 27 * 27
            }
        }
        onContainsMouseChanged: root.hoverTitleChanged(containsMouse ? root.effectiveTitle : "")
        onPressed: {
            if (root.holdPress)
                root.holdPress.pressBegan()
        }
        onReleased: {
            if (root.holdPress)
                root.holdPress.pressEnded()
            else
                root.activated()
        }
        onCanceled: {
            if (root.holdPress)
                root.holdPress.disappeared()
        }
    }
}
