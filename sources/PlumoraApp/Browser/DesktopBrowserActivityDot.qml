import QtQuick
import QtQuick.Controls
import Plumora.Browser
import Plumora.DesignSystem
import Plumora.ShellHosts

// The browser agent's mark beside the companion: amber and pulsing while it works (right-click
// offers "Stop browsing"), green with an envelope when the answer is ready and red when the run
// failed (a click opens the report). Nothing at all while the session is idle.
Item {
    id: root

    required property BrowserAgentSession session
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    readonly property bool working: root.session.running
    readonly property bool ready: root.session.resultReady
    readonly property color fill: root.working ? PlumoraChrome.busyTint
                                               : root.ready ? PlumoraChrome.activeStatusTint
                                                            : PlumoraChrome.destructiveTint
    readonly property bool pulsing: root.working && !root.reduceMotion
    property real pulseOpacity: 1

    objectName: "browserActivityDot"
    width: 30
    height: 30
    visible: root.session.showsActivity

    // Redrawn at most 30 times a second, and only while pulsing.
    Timer {
        interval: 33
        repeat: true
        running: root.pulsing && root.visible
        triggeredOnStart: true
        onTriggered: root.pulseOpacity = root.session.pulseOpacity()
    }

    Item {
        id: marker

        objectName: "browserActivityDotMarker"
        anchors.centerIn: parent
        width: 30
        height: 30
        opacity: root.pulsing ? root.pulseOpacity : 1

        Rectangle {
            objectName: "browserActivityDotGlow"
            anchors.centerIn: parent
            visible: root.working
            width: circle.width + 12
            height: width
            radius: width / 2
            color: Qt.rgba(root.fill.r, root.fill.g, root.fill.b, 0.3)
        }

        Rectangle {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 1
            width: circle.width + 2
            height: width
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.35)
        }

        Rectangle {
            id: circle

            objectName: "browserActivityDotCircle"
            anchors.centerIn: parent
            width: root.ready ? 24 : 14
            height: width
            radius: width / 2
            color: root.fill
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.75)

            PlumoraSymbol {
                anchors.centerIn: parent
                visible: root.ready
                name: "envelope.fill"
                pointSize: 10
                tint: "white"
            }
        }
    }

    // The whole square takes clicks through the click-through overlay.
    MouseArea {
        id: area

        objectName: "browserActivityDotArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        OverlayInput.interactive: root.visible
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                if (root.working)
                    stopMenu.popup();
                return;
            }
            root.session.openLastReport();
        }
        ToolTip.visible: area.containsMouse
        ToolTip.delay: 500
        ToolTip.text: root.working ? "I'm looking into that for you — right-click to stop"
                                   : root.ready ? "I've got your answer — click to read it"
                                                : "That one didn't work out — click to see what happened"
    }

    Menu {
        id: stopMenu

        objectName: "browserActivityDotMenu"

        MenuItem {
            objectName: "stopBrowsingItem"
            // The menu opens outside the dot's square: it takes its own clicks in the overlay.
            OverlayInput.interactive: stopMenu.visible
            text: "Stop browsing"
            onTriggered: root.session.requestStop()
        }
    }
}
