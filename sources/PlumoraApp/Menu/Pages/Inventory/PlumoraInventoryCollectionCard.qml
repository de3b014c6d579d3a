import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Inventory

// One collection card: the icon, the name and the bar of parts; while one part is missing, the
// complete-it and ask-a-friend buttons; once finished and worn, the share chip.
Rectangle {
    id: cardView

    required property CollectionCardItem card
    required property CollectionCardsModel cards
    required property PlumoraMenuSurface surface

    readonly property GlassTheme theme: surface.theme
    readonly property color accent: card.full ? PlumoraChrome.accentC : PlumoraChrome.brandBlue

    objectName: "collectionCard-" + card.accessoryID
    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.06)
    border.width: 0.5
    border.color: Qt.rgba(1, 1, 1, 0.12)

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8

        Row {
            width: parent.width
            spacing: 10

            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44

                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: Qt.rgba(1, 1, 1, 0.08)
                    border.width: 0.5
                    border.color: Qt.rgba(1, 1, 1, 0.14)
                }
                CollectionCardIconView {
                    objectName: "collectionCardThumbnail"
                    visible: cardView.card.hasThumbnail
                    anchors.centerIn: parent
                    width: 34
                    height: 34
                    card: cardView.card
                }
                PlumoraSymbol {
                    objectName: "collectionCardGlyph"
                    visible: !cardView.card.hasThumbnail
                    anchors.centerIn: parent
                    name: cardView.card.iconSymbol
                    pointSize: 18
                    tint: cardView.theme.secondaryText
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 54
                spacing: 4

                Text {
                    objectName: "collectionCardName"
                    width: parent.width
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.round(PlumoraTypography.body.pixelSize * 0.8)
                    text: cardView.card.displayName
                    font: PlumoraTypography.body
                    color: cardView.theme.primaryText
                }
                Row {
                    id: segments
                    objectName: "collectionCardSegments"
                    width: parent.width
                    spacing: 4

                    // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

                    // qmllint disable unqualified

                    Repeater {
                        model: cardView.card.total

                        delegate: Rectangle {
                            required property int index
                            width: (segments.width - 4 * (cardView.card.total - 1)) / cardView.card.total
                            height: 6
                            radius: 3
                            color: index < cardView.card.collected ? cardView.accent : Qt.rgba(1, 1, 1, 0.12)
                        }
                    }

                    // qmllint enable unqualified
                }
                Row {
                    spacing: 4

                    PlumoraSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: cardView.card.countSymbol
                        pointSize: 10
                        tint: cardView.accent
                    }
                    Text {
                        objectName: "collectionCardCount"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: cardView.card.countText
                        font: PlumoraTypography.micro
                        color: cardView.accent
                    }
                }
            }
        }

        Row {
            objectName: "collectionCardActions"
            visible: cardView.card.offersAskFriend
            spacing: 8

            PlumoraInventoryCapsuleButton {
                objectName: "collectionCompleteButton"
                visible: cardView.card.offersCompletion
                symbolName: "circlebadge.2.fill"
                title: cardView.cards.completionTitle
                ink: cardView.cards.canAffordCompletion ? PlumoraChrome.tokenTint : cardView.theme.secondaryText
                fillOpacity: cardView.cards.canAffordCompletion ? 0.14 : 0.06
                hoverKey: cardView.card.completeHoverKey
                surfaceState: cardView.surface.surfaceState
                reduceMotion: cardView.surface.reduceMotion
                interactive: cardView.cards.canAffordCompletion
                help: cardView.cards.completionTooltip
                onClicked: cardView.cards.completeWithTokens(cardView.card.accessoryID)
            }
            PlumoraInventoryCapsuleButton {
                id: askButton
                objectName: "collectionAskButton"
                symbolName: "person.2.fill"
                title: "Ask a friend"
                ink: cardView.theme.primaryText
                fillOpacity: 0.1
                hoverKey: cardView.card.askHoverKey
                surfaceState: cardView.surface.surfaceState
                reduceMotion: cardView.surface.reduceMotion
                onClicked: cardView.cards.toggleAskFriend(cardView.card.accessoryID)
            }
        }

        // The friends page's popover, below the button, while this card's picker is the open one.
        Popup {
            id: askPopover
            objectName: "collectionAskPopover"

            readonly property url popoverUrl: "qrc:/qt/qml/Plumora/Menu/Pages/Friends/AskFriendForHelpPopover.qml"
            readonly property QtObject popoverModel: cardView.surface.scaffold.pageModel(popoverUrl)
            // Not from the panel's measuring copy of the page, which is disabled: a popup draws
            // above the window whatever its parent shows.
            readonly property bool shown: popoverModel !== null && cardView.enabled
                                          && cardView.surface.surfaceState.askFriendPickerAccessoryID === cardView.card.accessoryID

            parent: askButton
            y: askButton.height + 6
            x: Math.min(0, cardView.width - askButton.x - width)
            padding: 0
            background: null
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
            // Takes the keys while open, so Escape reaches it.
            focus: true

            onShownChanged: shown ? open() : close()
            Component.onCompleted: if (shown) open()
            // Closed from outside (Escape, a press elsewhere): the picker is no longer open.
            onClosed: if (shown) cardView.cards.toggleAskFriend(cardView.card.accessoryID)

            contentItem: Loader {
                active: askPopover.opened || askPopover.visible
                Component.onCompleted: setSource(askPopover.popoverUrl, {
                    "model": askPopover.popoverModel,
                    "accessoryName": cardView.card.displayName,
                    "theme": cardView.theme,
                    "reduceMotion": cardView.surface.reduceMotion
                })
            }
        }

        PlumoraInventoryCapsule {
            objectName: "collectionShareChip"
            visible: cardView.card.showsShareChip
            symbolName: "square.and.arrow.up"
            title: "Share this look — coming soon"
            ink: cardView.theme.secondaryText
            fillOpacity: 0.05
            strokeOpacity: 0.1
            semibold: false
        }
    }
}
