pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Integrations

// The integrations page over the settings tab: the way back, the filter chips, the search, and
// the session's integrations with their status and buttons (or a spinner, the error card, or the
// card for an empty result).
Item {
    id: page
    objectName: "integrationsRoutePane"

    required property PlumoraMenuSurface surface
    // The page's part (registered with the page).
    required property IntegrationsPageModel model

    readonly property GlassTheme theme: page.surface.theme

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 32

    Component.onCompleted: page.model.refreshIfEnabled()

    PlumoraRoutePanelBackground {
        anchors.fill: parent
    }

    Column {
        id: column
        x: 16
        y: 16
        width: page.width - 32
        spacing: 8

        RowLayout {
            width: column.width
            spacing: 10

            IntegrationsSquareButton {
                objectName: "integrationsBackButton"
                symbol: "chevron.left"
                help: "Back to settings"
                theme: page.theme
                onClicked: page.model.back()
            }
            Text {
                objectName: "integrationsTitle"
                textFormat: Text.PlainText
                text: "Integrations"
                font: PlumoraTypography.sectionTitle
                color: page.theme.primaryText
            }
            Item {
                Layout.fillWidth: true
            }
        }

        Row {
            spacing: 8

            IntegrationFilterChip {
                objectName: "integrationsAllChip"
                title: "All integrations"
                isSelected: !page.model.showActiveOnly
                theme: page.theme
                onClicked: page.model.showActiveOnly = false
            }
            IntegrationFilterChip {
                objectName: "integrationsActiveChip"
                title: "Active"
                isSelected: page.model.showActiveOnly
                theme: page.theme
                onClicked: page.model.showActiveOnly = true
            }
        }

        Item {
            width: column.width
            height: searchRow.implicitHeight + 18

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.08)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.16)
            }
            RowLayout {
                id: searchRow
                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                PlumoraSymbol {
                    name: "magnifyingglass"
                    tint: page.theme.secondaryText
                    pointSize: 12
                }
                TextField {
                    id: searchField
                    objectName: "integrationsSearchField"
                    Layout.fillWidth: true
                    placeholderText: "Search integrations"
                    placeholderTextColor: page.theme.secondaryText
                    text: page.model.searchText
                    font: PlumoraTypography.body
                    color: page.theme.primaryText
                    selectByMouse: true
                    padding: 0
                    background: null
                    onTextEdited: page.model.searchText = text
                }
            }
        }

        // Loading with nothing listed yet.
        Item {
            objectName: "integrationsSpinner"
            visible: page.model.content === "loading"
            width: column.width
            height: visible ? 48 + spinner.height : 0

            BusyIndicator {
                id: spinner
                anchors.centerIn: parent
                running: parent.visible
                width: 22
                height: 22
                palette.dark: page.theme.activeText
            }
        }

        // A failure with nothing listed.
        Item {
            objectName: "integrationsErrorCard"
            visible: page.model.content === "error"
            width: column.width
            height: visible ? errorColumn.implicitHeight + 28 : 0

            PlumoraPanelCardBackground {
                anchors.fill: parent
            }
            Column {
                id: errorColumn
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 10

                Text {
                    objectName: "integrationsErrorSentence"
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: page.model.errorSentence
                    font: PlumoraTypography.body
                    color: page.theme.secondaryText
                }
                Text {
                    objectName: "integrationsRetryButton"
                    visible: page.model.canRetry
                    textFormat: Text.PlainText
                    text: "Retry"
                    font: PlumoraTypography.meta
                    color: page.theme.activeText

                    TapHandler {
                        onTapped: page.model.refreshIfEnabled()
                    }
                }
            }
        }

        // Nothing left after the filter.
        Item {
            objectName: "integrationsEmptyCard"
            visible: page.model.content === "empty"
            width: column.width
            height: visible ? emptyText.implicitHeight + 28 : 0

            PlumoraPanelCardBackground {
                anchors.fill: parent
            }
            Text {
                id: emptyText
                x: 14
                y: 14
                width: parent.width - 28
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: "No integrations match your search."
                font: PlumoraTypography.body
                color: page.theme.secondaryText
            }
        }

        Text {
            objectName: "integrationsInlineError"
            visible: page.model.content === "rows" && page.model.errorSentence.length > 0
            width: column.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: page.model.errorSentence
            font: PlumoraTypography.meta
            color: page.theme.secondaryText
        }

        Repeater {
            model: page.model.content === "rows" ? page.model.rows : []

            IntegrationRowView {
                required property integrationRow modelData
                objectName: "integrationRow-" + modelData.slug
                width: column.width
                row: modelData
                model: page.model
                theme: page.theme
            }
        }
    }
}
