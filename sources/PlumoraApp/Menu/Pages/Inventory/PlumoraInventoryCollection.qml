import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Inventory

// The collection section above the accessories: its heading and one card per part accessory
// started or finished.
Column {
    id: section

    required property CollectionCardsModel cards
    required property PlumoraMenuSurface surface

    objectName: "inventoryCollection"
    spacing: 8

    Text {
        x: 4
        textFormat: Text.PlainText
        text: "Collection"
        font.family: PlumoraTypography.eyebrow.family
        font.pixelSize: PlumoraTypography.eyebrow.pixelSize
        font.weight: PlumoraTypography.eyebrow.weight
        font.capitalization: Font.AllUppercase
        font.letterSpacing: 0.6
        color: section.surface.theme.secondaryText
    }

    // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

    // qmllint disable unqualified

    Repeater {
        model: section.cards.cards

        delegate: PlumoraInventoryCollectionCard {
            required property CollectionCardItem modelData
            width: section.width
            card: modelData
            cards: section.cards
            surface: section.surface
        }
    }
}
