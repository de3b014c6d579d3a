import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// One creator card: the eyebrow, title and wrapping caption, a divider, then its controls.
PlumoraRoutePanelCard {
    id: card

    required property string eyebrow
    required property string title
    required property string caption
    required property GlassTheme theme
    required property MenuSharedRowsModel sharedRows
    required property Component controls

    Column {
        width: parent.width
        spacing: 12

        Column {
            width: parent.width
            spacing: 4

            PlumoraMenuSectionEyebrow {
                objectName: "creatorCardEyebrow"
                title: card.eyebrow
                theme: card.theme
            }
            Text {
                objectName: "creatorCardTitle"
                width: parent.width
                textFormat: Text.PlainText
                text: card.title
                font: PlumoraTypography.headline
                color: card.theme.primaryText
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "creatorCardCaption"
                width: parent.width
                textFormat: Text.PlainText
                text: card.caption
                font: PlumoraTypography.caption
                color: card.theme.secondaryText
                wrapMode: Text.Wrap
            }
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: card.sharedRows
        }
        Loader {
            objectName: "creatorCardControls"
            width: parent.width
            sourceComponent: card.controls
        }
    }
}
