import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Stage

// A reminder's confirmation bubble on the stage's card place beside the companion: a symbol and
// a message over two buttons, growing out of the corner nearest the companion. The stretch and
// water bubbles give it their texts and session; it fills its stage layer.
Item {
    id: root

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    // The session is in its confirming phase; otherwise the glass stays empty.
    property bool confirming: false
    property string symbol: ""
    property string message: ""
    property string secondaryTitle: ""
    property string primaryTitle: ""
    property GlassTheme glassTheme: null
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    signal primaryClicked()
    signal secondaryClicked()

    // False until first shown: every showing grows in anew.
    property bool isVisible: false
    property real measuredHeight: 0
    readonly property real bubbleWidth: root.stageState ? root.stageState.headCardWidth : 272
    readonly property point scaleAnchor: root.stageState ? root.stageState.headCardScaleAnchor : Qt.point(0.5, 1)
    readonly property real targetScale: root.isVisible || root.reduceMotion ? 1 : 0.18

    anchors.fill: parent

    Component.onCompleted: root.isVisible = true

    Item {
        id: frame
        objectName: "reminderBubbleFrame"
        readonly property point center: root.stageState ? root.stageState.headCardCenter
                                                        : Qt.point(root.width / 2, root.height / 2)
        width: root.bubbleWidth
        height: root.measuredHeight > 0 ? root.measuredHeight : 120
        x: frame.center.x - frame.width / 2
        y: frame.center.y - frame.height / 2

        // Its buttons take the first click in the click-through overlay.
        DesktopInteractiveSurfaceView {
            // Sized by the frame, which the glass's measured height sizes.
            anchors.fill: parent
            implicitWidth: frame.width
            implicitHeight: frame.height

            PlumoraGlassThoughtBubbleContainer {
                id: glass
                objectName: "reminderBubbleGlass"
                width: root.bubbleWidth
                cornerRadius: 20
                alignment: "center"
                tint: PlumoraChrome.brandBlue
                emphasis: 0.52
                headAnchorX: root.bubbleWidth / 2
                trailPlacement: "none"
                horizontalPadding: 16
                topPadding: 14
                bottomPadding: 14
                theme: root.glassTheme
                opacity: root.isVisible ? 1 : 0
                onHeightChanged: root.measuredHeight = glass.height
                Component.onCompleted: root.measuredHeight = glass.height
                transform: Scale {
                    origin.x: glass.width * root.scaleAnchor.x
                    origin.y: glass.height * root.scaleAnchor.y
                    xScale: root.targetScale
                    yScale: root.targetScale
                    Behavior on xScale { enabled: !root.reduceMotion; PresenceBubbleSpring {} }
                    Behavior on yScale { enabled: !root.reduceMotion; PresenceBubbleSpring {} }
                }
                Behavior on opacity { enabled: !root.reduceMotion; PresenceBubbleSpring {} }

                Column {
                    objectName: "reminderBubbleContent"
                    visible: root.confirming
                    width: parent.width
                    height: root.confirming ? implicitHeight : 0
                    spacing: 12

                    Row {
                        width: parent.width
                        spacing: 10

                        PlumoraSymbol {
                            id: glyph
                            anchors.verticalCenter: parent.verticalCenter
                            name: root.symbol
                            tint: "white"
                            pointSize: PlumoraTypography.bubble.pixelSize
                        }

                        Text {
                            objectName: "reminderBubbleMessage"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - glyph.width - parent.spacing
                            text: root.message
                            color: "white"
                            font: PlumoraTypography.bubble
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                        }
                    }

                    Item {
                        width: parent.width
                        height: Math.max(secondary.height, primary.height)

                        ReminderBubbleButton {
                            id: secondary
                            objectName: "reminderBubbleSecondary"
                            anchors.verticalCenter: parent.verticalCenter
                            title: root.secondaryTitle
                            primary: false
                            onClicked: root.secondaryClicked()
                        }

                        ReminderBubbleButton {
                            id: primary
                            objectName: "reminderBubblePrimary"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            title: root.primaryTitle
                            primary: true
                            onClicked: root.primaryClicked()
                        }
                    }
                }
            }
        }
    }
}
