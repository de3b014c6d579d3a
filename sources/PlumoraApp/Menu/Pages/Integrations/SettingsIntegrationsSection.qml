pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu.Pages.Integrations

// The settings page's integrations section: the logos of the connected apps (or an invitation
// when none is), and the plus that opens the integrations page. Dimmed and inert while the
// feature is not enabled.
Column {
    id: section
    objectName: "settingsIntegrationsSection"

    required property IntegrationsPageModel model
    required property GlassTheme theme

    spacing: 10
    opacity: section.model.sectionOpacity

    Component.onCompleted: section.model.refreshIfEnabled()

    RowLayout {
        width: section.width
        spacing: 8

        Text {
            objectName: "integrationsInvitation"
            visible: section.model.activeLogos.length === 0
            textFormat: Text.PlainText
            text: "Add integrations"
            font: PlumoraTypography.body
            color: section.theme.secondaryText
        }
        Repeater {
            objectName: "integrationsActiveLogos"
            model: section.model.activeLogos

            IntegrationLogoView {
                required property integrationLogo modelData
                objectName: "integrationsActiveLogo-" + modelData.slug
                logo: modelData
                size: 30
                dark: section.theme.dark
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 4
        }
        IntegrationsSquareButton {
            objectName: "integrationsPlusButton"
            symbol: "plus"
            help: "Manage integrations"
            theme: section.theme
            enabled: section.model.enabled
            onClicked: section.model.present()
        }
    }

    Text {
        objectName: "integrationsUnavailableNote"
        visible: text.length > 0
        width: section.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: section.model.unavailableNote
        font: PlumoraTypography.micro
        color: section.theme.secondaryText
    }
}
