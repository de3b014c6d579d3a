import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Quests

// The month's quests, folded under their heading; the panel remembers whether it is open.
Column {
    id: dropdown
    objectName: "questMonthlyDropdown"

    required property DailyQuestsCardModel model
    required property MenuSurfaceState surfaceState
    required property GlassTheme theme

    readonly property bool expanded: surfaceState.questsMonthlyExpanded

    spacing: 8

    Item {
        objectName: "questMonthlyHeader"
        width: dropdown.width
        height: headerColumn.implicitHeight + 16

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.05)
            border.color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 0.5
        }
        PlumoraSymbol {
            id: monthlySymbol
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "sparkles"
            tint: PlumoraChrome.accentA
            pointSize: 16
        }
        Column {
            id: headerColumn
            x: monthlySymbol.x + monthlySymbol.width + 10
            y: 8
            width: parent.width - x - 36
            spacing: 2

            Text {
                textFormat: Text.PlainText
                text: dropdown.model.monthlyEyebrow
                font: PlumoraTypography.eyebrow
                color: dropdown.theme.secondaryText
            }
            Text {
                objectName: "questMonthlyTitle"
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: dropdown.model.monthlyTitle
                font: PlumoraTypography.label
                color: dropdown.theme.primaryText
            }
        }
        PlumoraSymbol {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: dropdown.expanded ? "chevron.up" : "chevron.down"
            tint: dropdown.theme.secondaryText
            pointSize: 12
        }
        TapHandler {
            objectName: "questMonthlyToggle"
            onTapped: dropdown.surfaceState.questsMonthlyExpanded = !dropdown.expanded
        }
        PlumoraFocusTarget {
            name: dropdown.model.monthlyTitle
            description: dropdown.model.monthlyEyebrow
            checkable: true
            checked: dropdown.expanded
            ringRadius: 12
            onActivated: dropdown.surfaceState.questsMonthlyExpanded = !dropdown.expanded
        }
    }

    // Made when first opened: the month's rows stay folded on most visits.
    // Qt 6.4's lint takes the file's outer ids for unqualified inside a component.

    // qmllint disable unqualified

    Loader {
        active: dropdown.expanded
        visible: active
        width: dropdown.width

        sourceComponent: Column {
            objectName: "questMonthlyContent"
            width: dropdown.width
            spacing: 8

            Text {
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: dropdown.model.monthlySummary
                font: PlumoraTypography.caption
                color: dropdown.theme.secondaryText
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: dropdown.model.monthlyDetail
                font: PlumoraTypography.caption
                color: dropdown.theme.secondaryText
            }
            Repeater {
                model: dropdown.model.monthlyRows

                delegate: Rectangle {
                    id: monthlyRow
                    required property QuestRowItem modelData
                    objectName: "questMonthlyRow-" + modelData.missionID
                    width: dropdown.width
                    height: rowColumn.implicitHeight + 20
                    radius: 12
                    color: Qt.rgba(1, 1, 1, 0.05)
                    border.color: Qt.rgba(1, 1, 1, modelData.done ? 0.18 : 0.12)
                    border.width: 0.5
                    opacity: modelData.done ? 0.78 : 1

                    Column {
                        id: rowColumn
                        x: 12
                        y: 10
                        width: parent.width - 24 - stateText.width - 8
                        spacing: 2

                        Text {
                            textFormat: Text.PlainText
                            text: monthlyRow.modelData.eyebrow
                            font: PlumoraTypography.eyebrow
                            color: dropdown.theme.secondaryText
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            text: monthlyRow.modelData.title
                            font.family: PlumoraTypography.label.family
                            font.pixelSize: PlumoraTypography.label.pixelSize
                            font.weight: PlumoraTypography.label.weight
                            font.strikeout: monthlyRow.modelData.done
                            color: monthlyRow.modelData.done ? dropdown.theme.secondaryText : dropdown.theme.primaryText
                        }
                    }
                    Text {
                        id: stateText
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: monthlyRow.modelData.stateLabel
                        font: PlumoraTypography.micro
                        color: dropdown.theme.secondaryText
                    }
                }
            }
        }
    }
}
