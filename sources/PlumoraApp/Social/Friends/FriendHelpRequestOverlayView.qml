import QtQuick
import Plumora.DesignSystem
import Plumora.Desktop.Stage
import Plumora.Social.Friends

// A friend's help request on the desktop: a card at the top of the stage with Not now and
// Accept. Only the card takes clicks; the desktop around it stays usable.
Item {
    id: root
    objectName: "friendHelpRequestOverlay"

    property FriendHelpRequests model: null
    property bool reduceMotion: PlumoraAccessibility.reduceMotion
    property bool reduceTransparency: PlumoraAccessibility.reduceTransparency
    readonly property bool presented: root.model !== null && root.model.helpRequestPresented

    DesktopInteractiveSurfaceView {
        id: cardSurface
        objectName: "helpRequestCard"
        width: Math.min(420, root.width - 48)
        height: card.implicitHeight + 32
        x: (root.width - width) / 2
        y: 28
        visible: root.presented
        opacity: root.presented ? 1 : 0
        scale: root.presented || root.reduceMotion ? 1 : 0.94
        Behavior on opacity { NumberAnimation { duration: 180 } }
        Behavior on scale { enabled: !root.reduceMotion; NumberAnimation { duration: 180 } }

        // The card's soft shadow, a little lighter where transparency is reduced.
        Rectangle {
            x: 0
            y: 8
            width: parent.width
            height: parent.height
            radius: PlumoraSurfaces.panelCardRadius
            color: "black"
            opacity: root.reduceTransparency ? 0.12 : 0.18
        }
        PlumoraRoutePanelBackground {
            anchors.fill: parent
            radius: PlumoraSurfaces.panelCardRadius
        }
        PlumoraPanelCardBackground {
            anchors.fill: parent
        }

        Column {
            id: card
            x: 16
            y: 16
            width: cardSurface.width - 32
            spacing: 14

            Row {
                width: card.width
                spacing: 12

                Rectangle {
                    width: 40
                    height: 40
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.14)
                    border.color: Qt.rgba(1, 1, 1, 0.36)
                    border.width: 1

                    PlumoraSymbol {
                        anchors.centerIn: parent
                        name: "puzzlepiece.extension.fill"
                        pointSize: 16
                        tint: PlumoraChrome.accentA
                    }
                }
                Column {
                    width: card.width - 52
                    spacing: 6

                    Text {
                        text: qsTr("Help Request")
                        font: PlumoraTypography.micro
                        color: PlumoraChrome.glassInkSecondary(false)
                        opacity: 0.82
                    }
                    Text {
                        objectName: "helpRequestHeadline"
                        width: parent.width
                        text: root.model ? root.model.requestHeadline : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: PlumoraTypography.bodyStrong
                        color: PlumoraChrome.glassInkPrimary(false)
                    }
                }
            }

            Row {
                anchors.right: parent.right
                spacing: 8

                Item {
                    objectName: "helpRequestNotNow"
                    width: notNowLabel.implicitWidth + 32
                    height: notNowLabel.implicitHeight + 18
                    Accessible.role: Accessible.Button
                    Accessible.name: root.model ? root.model.dismissAccessibleName : ""

                    Text {
                        id: notNowLabel
                        anchors.centerIn: parent
                        text: qsTr("Not now")
                        font: PlumoraTypography.bodyStrong
                        color: PlumoraChrome.glassInkSecondary(false)
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.model.dismissPresentedHelpRequest()
                    }
                }
                Item {
                    objectName: "helpRequestAccept"
                    width: Math.max(104, acceptLabel.implicitWidth + 32)
                    height: acceptLabel.implicitHeight + 18
                    Accessible.role: Accessible.Button
                    Accessible.name: root.model ? root.model.acceptAccessibleName : ""

                    PlumoraEmphasisPillSurface {
                        anchors.fill: parent
                        accent: PlumoraChrome.accentA
                    }
                    Text {
                        id: acceptLabel
                        anchors.centerIn: parent
                        text: qsTr("Accept")
                        font: PlumoraTypography.bodyStrong
                        color: PlumoraChrome.glassInkPrimary(false)
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.model.acceptPresentedHelpRequest()
                    }
                }
            }
        }
    }
}
