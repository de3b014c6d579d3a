import QtQuick
import QtQuick.Controls
import Plumora.Browser
import Plumora.DesignSystem

// One tab of the strip: its site glyph and title select it, its cross closes it.
Rectangle {
    id: item

    required property int index
    required property string title
    required property bool showsFile
    required property bool active
    required property BrowserTabListModel tabs

    objectName: "tabItem" + index
    width: 190
    height: 30
    radius: 8
    color: item.active ? Qt.rgba(PlumoraChrome.brandBlue.r, PlumoraChrome.brandBlue.g, PlumoraChrome.brandBlue.b, 0.22)
                       : BrowserWorkspaceStyle.insetFill
    border.width: 1
    border.color: item.active ? BrowserWorkspaceStyle.accentBorder : BrowserWorkspaceStyle.hairline

    readonly property color ink: Qt.rgba(1, 1, 1, item.active ? 1 : 0.7)

    MouseArea {
        anchors.fill: parent
        onClicked: item.tabs.activate(item.index)
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.right: closeButton.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        PlumoraSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: item.showsFile ? "doc" : "globe"
            pointSize: 10
            tint: item.ink
        }

        Text {
            objectName: "tabTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 16
            text: item.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: item.ink
            font: PlumoraTypography.label
        }
    }

    Item {
        id: closeButton

        objectName: "tabClose"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16

        PlumoraSymbol {
            anchors.centerIn: parent
            name: "xmark"
            pointSize: 9
            opacity: 0.6
            tint: item.ink
        }

        HoverHandler {
            id: closeHover
        }
        ToolTip.visible: closeHover.hovered
        ToolTip.delay: 700
        ToolTip.text: "Close tab"

        MouseArea {
            anchors.fill: parent
            onClicked: item.tabs.close(item.index)
        }
    }
}
