pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plumora.Browser
import Plumora.DesignSystem

// The toolbar: the strip of tabs with the new-tab button, and the navigation row (back, forward,
// reload, home) with the address field.
Column {
    id: toolbar

    required property BrowserWorkspaceModel workspace

    spacing: 6

    Flickable {
        width: toolbar.width
        height: 30
        contentWidth: strip.width
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: strip

            spacing: 8

            Repeater {
                model: toolbar.workspace.tabs
                delegate: Item {
                    id: slot

                    required property int index
                    required property string title
                    required property bool showsFile
                    required property bool active

                    width: tabItem.width
                    height: tabItem.height

                    BrowserTabItem {
                        id: tabItem

                        index: slot.index
                        title: slot.title
                        showsFile: slot.showsFile
                        active: slot.active
                        tabs: toolbar.workspace.tabs
                    }
                }
            }

            Item {
                objectName: "newTabButton"
                width: 26
                height: 26
                anchors.verticalCenter: parent.verticalCenter

                PlumoraSymbol {
                    anchors.centerIn: parent
                    name: "plus"
                    pointSize: 12
                    tint: PlumoraChrome.glassInkSecondary(true)
                }

                HoverHandler {
                    id: newTabHover
                }
                ToolTip.visible: newTabHover.hovered
                ToolTip.delay: 700
                ToolTip.text: "New tab"

                MouseArea {
                    anchors.fill: parent
                    onClicked: toolbar.workspace.addTab()
                }
            }
        }
    }

    RowLayout {
        width: toolbar.width
        spacing: 8

        BrowserNavButton {
            objectName: "backButton"
            symbol: "chevron.left"
            enabled: toolbar.workspace.activeTabCanGoBack
            onActivated: toolbar.workspace.goBack()
        }

        BrowserNavButton {
            objectName: "forwardButton"
            symbol: "chevron.right"
            enabled: toolbar.workspace.activeTabCanGoForward
            onActivated: toolbar.workspace.goForward()
        }

        BrowserNavButton {
            objectName: "reloadButton"
            symbol: "arrow.clockwise"
            onActivated: toolbar.workspace.reload()
        }

        BrowserNavButton {
            objectName: "homeButton"
            symbol: "house"
            onActivated: toolbar.workspace.loadWelcomePage()
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: addressInput.implicitHeight + 16
            radius: 12
            color: BrowserWorkspaceStyle.insetFill
            border.width: 1
            border.color: BrowserWorkspaceStyle.hairline

            PlumoraSymbol {
                id: schemeGlyph

                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: toolbar.workspace.activeTabShowsFile ? "doc" : "lock"
                pointSize: 12
                tint: PlumoraChrome.glassInkSecondary(true)
            }

            TextInput {
                id: addressInput

                objectName: "addressField"
                anchors.left: schemeGlyph.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: toolbar.workspace.addressText
                color: "white"
                font: PlumoraTypography.body
                clip: true
                selectByMouse: true
                onTextEdited: toolbar.workspace.addressText = text
                onAccepted: toolbar.workspace.loadAddress(toolbar.workspace.addressText)

                Text {
                    anchors.fill: parent
                    visible: addressInput.text.length === 0
                    text: "Enter a URL or local file path"
                    textFormat: Text.PlainText
                    color: PlumoraChrome.glassInkSecondary(true)
                    font: PlumoraTypography.body
                }
            }
        }
    }
}
