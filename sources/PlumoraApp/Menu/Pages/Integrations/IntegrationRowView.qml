import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu.Pages.Integrations

// One integration on the page: its logo, name, status pill and the control for its status.
Item {
    id: rowView

    required property integrationRow row
    required property IntegrationsPageModel model
    required property GlassTheme theme

    implicitHeight: layout.implicitHeight + 20

    PlumoraPanelCardBackground {
        anchors.fill: parent
    }

    RowLayout {
        id: layout
        x: 14
        width: rowView.width - 28
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        IntegrationLogoView {
            logo: rowView.row.logo
            size: 34
            dark: rowView.theme.dark
        }
        Text {
            objectName: "integrationName"
            textFormat: Text.PlainText
            text: rowView.row.name
            font: PlumoraTypography.bodyStrong
            color: rowView.theme.primaryText
            elide: Text.ElideRight
            Layout.maximumWidth: layout.width * 0.4
        }
        PlumoraTagPill {
            objectName: "integrationStatusPill"
            title: rowView.row.pillTitle
            tint: rowView.row.pillTint.valid ? rowView.row.pillTint : rowView.theme.secondaryText
            isActive: rowView.row.pillActive
            textFont: PlumoraTypography.micro
            dark: rowView.theme.dark
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        Row {
            objectName: "integrationConnecting"
            visible: rowView.row.action === "connecting"
            spacing: 6
            topPadding: 6
            bottomPadding: 6
            leftPadding: 12
            rightPadding: 12

            BusyIndicator {
                running: parent.visible
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
                palette.dark: rowView.theme.secondaryText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: "Connecting…"
                font: PlumoraTypography.meta
                color: rowView.theme.secondaryText
            }
        }
        IntegrationActionCapsule {
            objectName: "integrationAction"
            visible: rowView.row.action !== "connecting"
            title: rowView.row.actionTitle
            tint: rowView.row.actionTint
            isDestructive: rowView.row.destructive
            theme: rowView.theme
            enabled: rowView.model.enabled
            opacity: rowView.model.actionOpacity
            onClicked: rowView.model.act(rowView.row.slug)
        }
    }
}
