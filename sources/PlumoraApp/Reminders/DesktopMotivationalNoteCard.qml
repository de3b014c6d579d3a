import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Stage
import Plumora.Reminders

// The note of the day on a small paper card in the stage's card place beside the companion,
// growing out of the corner nearest it. A click takes it down at once.
Item {
    id: root
    objectName: "motivationalNoteCard"

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    property MotivationalNoteSession session: null
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    // False until first shown: every showing grows in anew.
    property bool isVisible: false
    property real measuredHeight: 0
    readonly property string note: root.session !== null ? root.session.note : ""
    readonly property real cardWidth: root.stageState ? root.stageState.headCardWidth : 272
    readonly property point scaleAnchor: root.stageState ? root.stageState.headCardScaleAnchor : Qt.point(0.5, 1)
    readonly property real targetScale: root.isVisible || root.reduceMotion ? 1 : 0.18

    anchors.fill: parent

    Component.onCompleted: root.isVisible = true

    // One rim of the paper's shadow: the paper grown by `spread` on every side, lowered 9 px.
    component ShadowRim: Rectangle {
        required property real spread
        required property size paperSize
        required property real opacityShare
        z: -1
        x: -spread
        y: 9 - spread
        width: paperSize.width + spread * 2
        height: paperSize.height + spread * 2
        radius: 20 + spread
        color: Qt.rgba(0, 0, 0, 0.22 / 3 * opacityShare)
    }

    Item {
        id: frame
        objectName: "motivationalNoteFrame"
        readonly property point center: root.stageState ? root.stageState.headCardCenter
                                                        : Qt.point(root.width / 2, root.height / 2)
        width: root.cardWidth
        height: root.measuredHeight > 0 ? root.measuredHeight : 150
        x: frame.center.x - frame.width / 2
        y: frame.center.y - frame.height / 2

        // Takes its click in the click-through overlay.
        DesktopInteractiveSurfaceView {
            anchors.fill: parent
            implicitWidth: frame.width
            implicitHeight: frame.height

            Item {
                id: paper
                objectName: "motivationalNotePaper"
                width: root.cardWidth
                height: content.implicitHeight + 32
                opacity: root.isVisible ? 1 : 0
                onHeightChanged: root.measuredHeight = paper.height
                Component.onCompleted: root.measuredHeight = paper.height
                transform: Scale {
                    origin.x: paper.width * root.scaleAnchor.x
                    origin.y: paper.height * root.scaleAnchor.y
                    xScale: root.targetScale
                    yScale: root.targetScale
                    Behavior on xScale { enabled: !root.reduceMotion; PresenceBubbleSpring {} }
                    Behavior on yScale { enabled: !root.reduceMotion; PresenceBubbleSpring {} }
                }
                Behavior on opacity { enabled: !root.reduceMotion; PresenceBubbleSpring {} }

                // The shadow: stacked rims lowered 9 px, as the software renderer has no blur.
                ShadowRim { spread: 16 / 3; paperSize: Qt.size(paper.width, paper.height); opacityShare: 1 }
                ShadowRim { spread: 32 / 3; paperSize: Qt.size(paper.width, paper.height); opacityShare: 1 / 2 }
                ShadowRim { spread: 16; paperSize: Qt.size(paper.width, paper.height); opacityShare: 1 / 3 }

                Rectangle {
                    anchors.fill: parent
                    radius: 20
                    color: PlumoraChrome.motivationalNotePaper
                    border.width: 1
                    border.color: PlumoraChrome.motivationalNotePaperEdge
                }

                Column {
                    id: content
                    x: 16
                    y: 16
                    width: paper.width - 32
                    spacing: 8

                    Row {
                        spacing: 6

                        PlumoraSymbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "sparkles"
                            tint: PlumoraChrome.brandBlue
                            pointSize: PlumoraTypography.eyebrow.pixelSize
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: "TODAY'S NOTE"
                            font.family: PlumoraTypography.eyebrow.family
                            font.pixelSize: PlumoraTypography.eyebrow.pixelSize
                            font.weight: PlumoraTypography.eyebrow.weight
                            font.letterSpacing: 1.2
                            color: PlumoraChrome.motivationalNoteInkSoft
                        }
                    }

                    Text {
                        objectName: "motivationalNoteText"
                        width: parent.width
                        textFormat: Text.PlainText
                        text: root.note
                        font: PlumoraTypography.bodyStrong
                        color: PlumoraChrome.motivationalNoteInk
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.ceil(PlumoraTypography.bodyStrong.pixelSize * 1.2) + 2
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                    }
                }

                MouseArea {
                    objectName: "motivationalNoteButton"
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        if (root.session !== null)
                            root.session.reset();
                    }
                }
            }
        }
    }
}
