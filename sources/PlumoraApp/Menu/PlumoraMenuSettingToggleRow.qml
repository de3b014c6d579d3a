import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// A setting's title and subtitle beside its On/Off pill, on a panel card. Lifts a little while
// hovered.
PlumoraPanelCardBackground {
    id: row

    required property string title
    property string subtitle: ""
    required property bool isOn
    property color accent: PlumoraChrome.brandBlue
    required property GlassTheme theme
    // The surface's shared state (the menu's `surfaceState`), which holds the hovered control.
    required property MenuSurfaceState surfaceState
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    // The pill asks for the opposite value; the owner stores it and hands it back in `isOn`.
    signal toggled(bool on)

    readonly property string hoverID: "toggle-" + title
    readonly property bool hovered: surfaceState.hoveredControlID === hoverID
    readonly property bool lifted: hovered && !reduceMotion

    implicitWidth: 280
    implicitHeight: Math.max(texts.implicitHeight, pill.implicitHeight) + 20

    property real liftAmount: lifted ? 1 : 0
    Behavior on liftAmount {
        enabled: !row.reduceMotion
        PlumoraMenuSpring {
            response: 0.22
            dampingFraction: 0.78
        }
    }
    scale: 1 + 0.014 * liftAmount
    transform: Translate { y: -2 * row.liftAmount }

    HoverHandler {
        onHoveredChanged: hovered ? row.surfaceState.enterControlHover(row.hoverID)
                                  : row.surfaceState.leaveControlHover(row.hoverID)
    }

    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: pill.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: row.title
            font: PlumoraTypography.label
            color: row.theme.primaryText
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: text.length > 0
            textFormat: Text.PlainText
            text: row.subtitle
            font: PlumoraTypography.micro
            color: row.theme.secondaryText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    PlumoraTogglePill {
        id: pill
        objectName: "settingTogglePill"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        isOn: row.isOn
        tint: row.accent
        dark: row.theme.dark
        onToggled: on => row.toggled(on)
    }

    PlumoraFocusTarget {
        role: Accessible.CheckBox
        name: row.title
        description: row.subtitle
        checkable: true
        checked: row.isOn
        onActivated: row.toggled(!row.isOn)
    }
}
