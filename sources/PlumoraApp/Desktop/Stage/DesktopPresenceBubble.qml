import QtQuick
import Plumora.Desktop.Stage
import Plumora.DesignSystem

// The line the companion says beside it on the desktop, in a glass bubble tinted by its mood,
// optionally followed by working dots. It pops out of the corner nearest the companion when it
// appears (only fades in when the desktop reduces motion and the caller allows that), and a
// bubble that invites a tap takes clicks anywhere in its rectangle. The caller places it by its
// centre.
Item {
    id: root

    // The line; empty shows only the dots.
    property string text: ""
    // The bubble's width.
    property real maxWidth: 180
    // "leading", "center" or "trailing": the side nearer the companion.
    property string attachmentSide: "center"
    // From the bubble's left edge, where it points at the companion's head.
    property real trailHeadAnchorX: maxWidth / 2
    // A unit point to grow from instead of the corner nearest the companion.
    property bool hasScaleAnchorOverride: false
    property point scaleAnchorOverride: Qt.point(0.5, 1)
    property GlassTheme glassTheme: null
    // The mood's raw value; empty for none.
    property string emotionMood: ""
    // The bubble takes a click anywhere in its rectangle and reports it as `lineTapped`.
    property bool lineTappable: false
    property bool usesReducedMotionEntrance: false
    property bool showsWorkingDots: false
    property bool reduceMotion: PlumoraAccessibility.reduceMotion
    // The chat's working dots (white ink); none until the chat interface provides them.
    property Component workingDots: null

    signal lineTapped()

    // Entry state: false until the bubble has appeared.
    property bool isVisible: false
    readonly property bool reducedEntrance: PresenceBubbleLook.reducedEntrance(root.usesReducedMotionEntrance,
                                                                               root.reduceMotion)
    readonly property real targetScale: root.isVisible || root.reducedEntrance ? 1 : 0.18
    readonly property real targetOpacity: root.isVisible ? 1 : 0
    readonly property real tappableHeight: PresenceBubbleLook.estimatedHeight(root.text, root.maxWidth)
    readonly property point growOrigin: PresenceBubbleLook.scaleOrigin(root.attachmentSide,
                                                                       root.hasScaleAnchorOverride,
                                                                       root.scaleAnchorOverride)

    width: root.maxWidth
    height: root.lineTappable ? root.tappableHeight : core.height

    PlumoraGlassThoughtBubbleContainer {
        id: core
        objectName: "presenceBubbleCore"
        anchors.centerIn: parent
        width: root.maxWidth
        cornerRadius: 20
        alignment: root.attachmentSide
        tint: PresenceBubbleLook.tint(root.emotionMood)
        emphasis: 0.52
        headAnchorX: root.trailHeadAnchorX
        trailPlacement: "none"
        horizontalPadding: 20
        topPadding: 12
        bottomPadding: 12
        theme: root.glassTheme
        opacity: root.targetOpacity
        transform: Scale {
            id: entranceScale
            origin.x: core.width * root.growOrigin.x
            origin.y: core.height * root.growOrigin.y
            xScale: root.targetScale
            yScale: root.targetScale
            Behavior on xScale { enabled: !root.reducedEntrance; PresenceBubbleSpring {} }
            Behavior on yScale { enabled: !root.reducedEntrance; PresenceBubbleSpring {} }
        }
        Behavior on opacity {
            enabled: root.reducedEntrance
            NumberAnimation { duration: 280; easing.type: Easing.OutCubic }
        }

        Row {
            id: contentRow
            objectName: "presenceBubbleRow"
            readonly property real contentWidth: Math.max(root.maxWidth - 40, 56)
            x: (parent.width - width) / 2
            spacing: 6

            Text {
                id: line
                objectName: "presenceBubbleText"
                visible: root.text.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, contentRow.contentWidth - (dots.active ? dots.width + 6 : 0))
                text: root.text
                textFormat: Text.PlainText
                font: PresenceBubbleLook.textFont()
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                lineHeightMode: Text.FixedHeight
                lineHeight: lineMetrics.height + lineMetrics.leading + 0.5
                FontMetrics { id: lineMetrics; font: PresenceBubbleLook.textFont() }
            }

            Loader {
                id: dots
                objectName: "presenceBubbleDots"
                anchors.verticalCenter: parent.verticalCenter
                active: root.showsWorkingDots && root.workingDots !== null
                visible: active
                sourceComponent: root.workingDots
            }
        }
    }

    DesktopInteractiveSurfaceView {
        objectName: "presenceBubbleTapSurface"
        anchors.centerIn: parent
        visible: root.lineTappable
        width: root.maxWidth
        height: root.tappableHeight

        MouseArea {
            anchors.fill: parent
            onClicked: root.lineTapped()
        }
    }

    Component.onCompleted: root.isVisible = true
}
