import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Desktop.Stage
import Plumora.Reminders
import Plumora.Tools

// The companion's question whether to connect the app of the site the user works in, in a glass
// bubble in the stage's card place: the app's logo and "Connect <App>?" over "No", "Not now" and
// "Yes"; then "Finishing connection…" with a spinner while the browser authorises; then
// "<App> connected!". It shows what the session says and fills its stage layer.
Item {
    id: root

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    property IntegrationOfferBubbleModel bubble: null
    property GlassTheme glassTheme: null
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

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
        objectName: "integrationOfferFrame"
        readonly property point center: root.stageState ? root.stageState.headCardCenter
                                                        : Qt.point(root.width / 2, root.height / 2)
        width: root.bubbleWidth
        height: root.measuredHeight > 0 ? root.measuredHeight : 120
        x: frame.center.x - frame.width / 2
        y: frame.center.y - frame.height / 2

        // Its buttons take the first click in the click-through overlay.
        DesktopInteractiveSurfaceView {
            anchors.fill: parent
            implicitWidth: frame.width
            implicitHeight: frame.height

            PlumoraGlassThoughtBubbleContainer {
                id: glass
                objectName: "integrationOfferGlass"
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
                    objectName: "integrationOfferContent"
                    visible: root.bubble !== null && root.bubble.hasContent
                    width: parent.width
                    spacing: 12

                    Row {
                        width: parent.width
                        spacing: 10

                        Rectangle {
                            id: logoTile
                            objectName: "integrationOfferLogo"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 26
                            height: 26
                            radius: 7
                            color: Qt.rgba(1, 1, 1, 0.16)
                            clip: true

                            Image {
                                id: remoteLogo
                                objectName: "integrationOfferRemoteLogo"
                                anchors.fill: parent
                                source: root.bubble !== null ? root.bubble.remoteLogo : ""
                                fillMode: Image.PreserveAspectFit
                                asynchronous: true
                                visible: remoteLogo.status === Image.Ready
                            }

                            PlumoraSymbol {
                                objectName: "integrationOfferLinkSymbol"
                                anchors.centerIn: parent
                                visible: remoteLogo.status !== Image.Ready
                                name: "link"
                                tint: "white"
                                pointSize: 13
                            }
                        }

                        Text {
                            objectName: "integrationOfferTitle"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - logoTile.width - parent.spacing
                                   - (spinner.visible ? spinner.width + parent.spacing : 0)
                            text: root.bubble !== null ? root.bubble.title : ""
                            textFormat: Text.PlainText
                            color: "white"
                            font: PlumoraTypography.bubble
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                        }

                        BusyIndicator {
                            id: spinner
                            objectName: "integrationOfferSpinner"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: root.bubble !== null && root.bubble.showsProgress
                            running: visible
                            width: 18
                            height: 18
                            palette.dark: "white"
                        }
                    }

                    Item {
                        objectName: "integrationOfferButtons"
                        visible: root.bubble !== null && root.bubble.showsButtons
                        width: parent.width
                        height: visible ? Math.max(no.height, yes.height) : 0

                        Row {
                            spacing: 8
                            anchors.verticalCenter: parent.verticalCenter

                            ReminderBubbleButton {
                                id: no
                                objectName: "integrationOfferNo"
                                title: "No"
                                onClicked: if (root.bubble) root.bubble.answerNo()
                            }

                            ReminderBubbleButton {
                                objectName: "integrationOfferNotNow"
                                title: "Not now"
                                onClicked: if (root.bubble) root.bubble.answerNotNow()
                            }
                        }

                        ReminderBubbleButton {
                            id: yes
                            objectName: "integrationOfferYes"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            title: "Yes"
                            primary: true
                            onClicked: if (root.bubble) root.bubble.answerYes()
                        }
                    }
                }
            }
        }
    }
}
