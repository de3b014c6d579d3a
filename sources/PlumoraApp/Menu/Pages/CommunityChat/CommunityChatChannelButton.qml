import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// One room's button in the channel row: its title and subtitle; the panel's one hover slot
// brightens it, and it lifts a little unless motion is reduced.
Item {
    id: button
    objectName: "communityChannel-" + channel

    required property string channel
    required property string title
    required property string subtitle
    property bool selected: false
    required property GlassTheme theme
    required property MenuSurfaceState surfaceState
    property bool reduceMotion: false

    signal activated()

    readonly property string hoverID: "community-channel-" + channel
    readonly property bool hovered: surfaceState.hoveredControlID === hoverID
    readonly property bool lifted: hovered && !reduceMotion

    implicitHeight: labels.implicitHeight + 18
    // From the texts' own widths: the column's follows the button's width, which the row sets
    // from this, so reading it would have the layout chase itself.
    implicitWidth: Math.max(titleText.implicitWidth, subtitleText.implicitWidth) + 24
    scale: lifted ? 1.014 : 1
    transform: Translate { y: button.lifted ? -2 : 0; Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } } }
    Behavior on scale { NumberAnimation { duration: button.reduceMotion ? 120 : 220; easing.type: Easing.OutCubic } }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: button.selected ? Qt.rgba(PlumoraChrome.accentC.r, PlumoraChrome.accentC.g, PlumoraChrome.accentC.b, 0.14)
                               : Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, button.selected ? 0.28 : (button.hovered ? 0.22 : 0.18))
    }

    Column {
        id: labels
        x: 12
        y: 9
        width: button.width - 24
        spacing: 2

        Text {
            id: titleText
            textFormat: Text.PlainText
            text: button.title
            font: PlumoraTypography.label
            color: button.selected ? button.theme.activeText : button.theme.primaryText
        }

        Text {
            id: subtitleText
            width: parent.width
            textFormat: Text.PlainText
            text: button.subtitle
            font: PlumoraTypography.micro
            elide: Text.ElideRight
            maximumLineCount: 1
            color: button.selected ? button.theme.activeText : button.theme.secondaryText
            opacity: button.selected ? 0.92 : 1
        }
    }

    HoverHandler {
        onHoveredChanged: {
            if (hovered)
                button.surfaceState.enterControlHover(button.hoverID)
            else
                button.surfaceState.leaveControlHover(button.hoverID)
        }
    }

    TapHandler {
        onTapped: button.activated()
    }
    PlumoraFocusTarget {
        name: button.title
        description: button.subtitle
        selectable: true
        selected: button.selected
        ringRadius: 16
        onActivated: button.activated()
    }
}
