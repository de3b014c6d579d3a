import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// One collapsible card of the inspector: a header that opens and closes it, and its content
// below while open, on glass tinted with the section's accent.
Item {
    id: card

    required property string title
    required property string symbol
    required property color accent
    required property GlassTheme theme
    required property bool expanded
    property bool reduceMotion: PlumoraAccessibility.reduceMotion
    // How strongly the accent tints the card's glass.
    readonly property real emphasis: 0.18
    default property alias content: body.data

    signal toggled()

    implicitHeight: header.height + (expanded ? body.implicitHeight + 10 : 0)
    clip: true

    Behavior on implicitHeight {
        enabled: !card.reduceMotion
        PlumoraMenuSpring {
            response: 0.24
            dampingFraction: 0.82
        }
    }

    // The shared glass bubble is brand blue whatever its tint, a saturated slab behind each
    // section; the card's glass is its accent's, at the section cards' light emphasis.
    Rectangle {
        objectName: "inspectorSectionFill"
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, card.accent.a * card.emphasis)
    }

    PlumoraGradientBorder {
        anchors.fill: parent
        radius: 14
        lineWidth: 1
        topColor: Qt.rgba(1, 1, 1, 0.55)
        bottomColor: Qt.rgba(1, 1, 1, 0.16)
    }

    Item {
        id: header
        objectName: "inspectorSectionHeader-" + card.title
        width: card.width
        height: Math.max(titleText.implicitHeight, 18) + 18

        Row {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            PlumoraSymbol {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: card.symbol
                tint: card.accent
                pointSize: 10
            }
            Text {
                id: titleText
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: card.title
                font: PlumoraTypography.label
                color: card.theme.primaryText
            }
        }
        PlumoraSymbol {
            objectName: "inspectorSectionChevron"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: card.expanded ? "chevron.up" : "chevron.down"
            tint: card.theme.secondaryText
            pointSize: 9
        }
        TapHandler {
            onTapped: card.toggled()
        }
    }

    Column {
        id: body
        objectName: "inspectorSectionBody-" + card.title
        x: 10
        y: header.height
        width: card.width - 20
        spacing: 6
        visible: card.expanded
        opacity: card.expanded ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: card.reduceMotion ? 120 : 200
                easing.type: Easing.OutQuad
            }
        }
    }
}
