import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// One of the card's large rounded buttons: an icon, a text, a small trailing hint. Tab reaches it,
// Space or Enter presses it, and the focus is ringed.
Rectangle {
    id: button

    required property string hoverID
    required property MenuSurfaceState surfaceState
    required property string symbol
    required property string title
    required property string hint
    required property string helpText
    required property color ink
    property string trailingSymbol: ""
    property color fill: Qt.rgba(1, 1, 1, 0.06)
    property bool outlined: true
    property bool reduceMotion: PlumoraAccessibility.reduceMotion

    readonly property bool hovered: surfaceState.hoveredControlID === hoverID

    signal clicked()

    implicitWidth: row.implicitWidth + 32
    implicitHeight: 46
    radius: 16
    color: fill
    border.width: outlined ? 1 : 0
    border.color: Qt.rgba(1, 1, 1, 0.16)
    scale: hovered && !reduceMotion ? 1.014 : 1
    transform: Translate { y: button.hovered && !button.reduceMotion ? -2 : 0 }
    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        PlumoraSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            tint: button.ink
            pointSize: 14
        }
        Text {
            objectName: "actionTitle"
            visible: button.title.length > 0
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: button.title
            elide: Text.ElideRight
            font.family: PlumoraTypography.callout.family
            font.pixelSize: PlumoraTypography.callout.pixelSize
            font.weight: Font.DemiBold
            color: button.ink
        }
        Text {
            objectName: "actionHint"
            visible: button.hint.length > 0
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: button.hint
            font.family: PlumoraTypography.callout.family
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: button.ink
            opacity: 0.6
        }
        PlumoraSymbol {
            visible: button.trailingSymbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: button.trailingSymbol.length > 0 ? button.trailingSymbol : "mic.fill"
            tint: button.ink
            opacity: 0.6
            pointSize: 11
        }
    }

    CompanionHoverArea {
        text: button.helpText
        onEntered: button.surfaceState.enterControlHover(button.hoverID)
        onExited: button.surfaceState.leaveControlHover(button.hoverID)
        onClicked: button.clicked()
    }

    PlumoraFocusTarget {
        // A button that shows only its symbol is named by its help.
        name: button.title.length > 0 ? button.title : button.helpText
        description: button.title.length > 0 ? button.helpText : ""
        ringRadius: button.radius
        onActivated: button.clicked()
    }
}
