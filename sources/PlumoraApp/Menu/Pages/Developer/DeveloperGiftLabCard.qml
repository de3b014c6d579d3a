import QtQuick
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Developer

// The "Gift Animation Lab" card: the presented gift's chips, the preview courier and what it
// wears, the preview tiles, and the courier tuning against the parked see-through copy. Every
// value is the gift part's; the card keeps none.
PlumoraRoutePanelCard {
    id: lab
    objectName: "developerGiftLabCard"

    required property PlumoraMenuSurface surface
    required property DeveloperGiftLabCardModel card

    readonly property GlassTheme theme: surface.theme
    readonly property MenuRoutingModel menu: surface.menu

    Column {
        width: parent.width
        spacing: 12

        DeveloperCardHeader {
            width: parent.width
            eyebrow: "Gift Animation Lab"
            title: "Sender and Receiver Preview"
            note: "Stage local gift copy and each receiver phase without hitting Supabase or mutating the hosted queue."
            theme: lab.theme
        }
        PlumoraMenuActionGrid {
            objectName: "giftLabChips"
            width: parent.width

            PlumoraInfoChip {
                objectName: "giftLabPhaseChip"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Phase"
                value: lab.card.phaseChip
                dark: lab.theme.dark
            }
            PlumoraInfoChip {
                objectName: "giftLabSenderChip"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Sender"
                value: lab.card.senderChip
                dark: lab.theme.dark
            }
            PlumoraInfoChip {
                objectName: "giftLabRewardChip"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Reward"
                value: lab.card.rewardChip
                dark: lab.theme.dark
            }
            PlumoraInfoChip {
                objectName: "giftLabSurfaceChip"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                label: "Surface"
                value: lab.card.surfaceChip
                dark: lab.theme.dark
            }
        }
        Column {
            width: parent.width
            spacing: 10

            Column {
                width: parent.width
                spacing: 7

                Text {
                    textFormat: Text.PlainText
                    text: "Courier"
                    font: PlumoraTypography.micro
                    color: lab.theme.secondaryText
                }
                DeveloperGiftPicker {
                    objectName: "giftLabCourierPicker"
                    width: parent.width
                    entries: lab.card.courierNames
                    shownIndex: lab.card.courierIndex
                    accessibleName: "Courier"
                    tint: PlumoraChrome.accentB
                    theme: lab.theme
                    onPicked: index => lab.card.chooseCourier(index)
                }
            }
            PlumoraMenuActionGrid {
                objectName: "giftLabWardrobe"
                width: parent.width
                visible: lab.card.hasWardrobe

                // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

                // qmllint disable unqualified

                Repeater {
                    model: lab.card.wardrobeSlots

                    Column {
                        id: slotPicker
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.minimumWidth: 10
                        Layout.preferredWidth: 10
                        spacing: 7

                        Text {
                            width: parent.width
                            textFormat: Text.PlainText
                            text: slotPicker.modelData.title
                            font: PlumoraTypography.micro
                            color: lab.theme.secondaryText
                            elide: Text.ElideRight
                        }
                        DeveloperGiftPicker {
                            width: parent.width
                            entries: slotPicker.modelData.options
                            shownIndex: slotPicker.modelData.selectedIndex
                            accessibleName: slotPicker.modelData.title
                            tint: PlumoraChrome.accentA
                            theme: lab.theme
                            onPicked: index => lab.card.chooseAccessory(slotPicker.modelData.slotID, index)
                        }
                        DeveloperGiftPicker {
                            width: parent.width
                            visible: slotPicker.modelData.variations.length >= 2
                            entries: slotPicker.modelData.variations
                            shownIndex: slotPicker.modelData.variationIndex
                            accessibleName: "Variation"
                            tint: PlumoraChrome.accentC
                            theme: lab.theme
                            onPicked: index => lab.card.chooseVariation(slotPicker.modelData.slotID, index)
                        }
                    }
                }
            }
            Rectangle {
                objectName: "giftLabNoWardrobe"
                width: parent.width
                height: noWardrobe.implicitHeight + 16
                visible: !lab.card.hasWardrobe
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.05)

                Text {
                    id: noWardrobe
                    x: 10
                    y: 8
                    width: parent.width - 20
                    textFormat: Text.PlainText
                    text: "No wardrobe for this courier"
                    font: PlumoraTypography.caption
                    color: lab.theme.secondaryText
                }
            }
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: lab.menu.sharedRows
        }
        PlumoraMenuActionGrid {
            objectName: "giftLabTiles"
            width: parent.width

            // qmllint disable unqualified

            Repeater {
                model: [
                    { key: "marker", icon: "bubble.left.and.text.bubble.right", label: "Sent Marker",
                      caption: "Stage sender-side gift copy in a friend thread" },
                    { key: "notification", icon: "bell.badge", label: "Incoming Alert",
                      caption: "Show the accept card before movement begins" },
                    { key: "delivering", icon: "figure.walk", label: "Delivery Run",
                      caption: "Start at the companion carry animation" },
                    { key: "boxReady", icon: "shippingbox", label: "Box Ready",
                      caption: "Jump straight to the unopened gift box" },
                    { key: "reveal", icon: "sparkles.rectangle.stack", label: "Reward Reveal",
                      caption: "Open directly into the reward popup" },
                    { key: "queue", icon: "square.stack.3d.forward.dottedline", label: "Queue Pair",
                      caption: "Preview the handoff from one queued gift to the next" },
                    { key: "clear", icon: "xmark.circle", label: "Clear Preview",
                      caption: "Dismiss the staged overlay preview" }
                ]

                PlumoraActionTile {
                    id: giftTile
                    required property var modelData
                    objectName: "giftLabTile-" + giftTile.modelData.key
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                    Layout.preferredWidth: 10
                    clip: true
                    icon: giftTile.modelData.icon
                    label: giftTile.modelData.label
                    caption: giftTile.modelData.caption
                    dark: lab.theme.dark
                    onActivated: {
                        if (giftTile.modelData.key === "marker")
                            lab.card.sendMarker();
                        else if (giftTile.modelData.key === "clear")
                            lab.card.clearPreview();
                        else
                            lab.card.preview(giftTile.modelData.key);
                    }
                }
            }
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: lab.menu.sharedRows
        }
        DeveloperCardHeader {
            width: parent.width
            eyebrow: "Courier Tuning"
            title: ""
            note: "Park a see-through copy of the active companion on top of the live figure and adjust the walk line, size, and position against it. Works with every companion; applies to gift delivery and emoji courier overlays."
            theme: lab.theme
        }
        PlumoraMenuActionGrid {
            objectName: "giftLabTuningTiles"
            width: parent.width

            PlumoraActionTile {
                objectName: "giftLabTile-hold"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: lab.card.holdActive ? "pause.circle.fill" : "figure.stand"
                label: lab.card.holdActive ? "Release Overlay" : "Hold Overlay"
                caption: lab.card.holdActive ? "Dismiss the parked overlay copy"
                                             : "Park a copy of the active companion over the live figure"
                dark: lab.theme.dark
                onActivated: lab.card.toggleHold()
            }
            PlumoraActionTile {
                objectName: "giftLabTile-reset"
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                clip: true
                icon: "arrow.counterclockwise"
                label: "Reset Tuning"
                caption: "Back to the shipped courier values"
                dark: lab.theme.dark
                onActivated: lab.card.resetTuning()
            }
        }
        DeveloperSliderSection {
            objectName: "giftLabWalkLineSection"
            width: parent.width
            title: "Walk Line"
            valueText: lab.card.walkLineText
            legend: ["Raise", "Default", "Lower"]
            activeLegendIndex: lab.card.walkLineLegendIndex
            accent: PlumoraChrome.accentA
            theme: lab.theme

            PlumoraMenuLiquidGlassSlider {
                id: walkLineSlider
                width: parent.width
                height: 34
                from: -40
                to: 40
                value: lab.card.lineDrop
                accent: PlumoraChrome.accentA
                glassTheme: lab.theme
                accessibilityLabel: "Courier Walk Line"
                accessibilityValue: lab.card.walkLineAccessibilityValue
                onMoved: newValue => {
                    lab.card.setLineDrop(newValue);
                    walkLineSlider.value = Qt.binding(() => lab.card.lineDrop);
                }
            }
        }
        DeveloperSliderSection {
            objectName: "giftLabSizeSection"
            width: parent.width
            title: "Courier Size"
            valueText: lab.card.sizeText
            legend: ["Small", "Default", "Large"]
            activeLegendIndex: lab.card.sizeLegendIndex
            accent: PlumoraChrome.accentB
            theme: lab.theme

            PlumoraMenuLiquidGlassSlider {
                id: sizeSlider
                width: parent.width
                height: 34
                from: 0.6
                to: 1.4
                value: lab.card.scale
                accent: PlumoraChrome.accentB
                glassTheme: lab.theme
                accessibilityLabel: "Courier Size"
                accessibilityValue: lab.card.sizeAccessibilityValue
                onMoved: newValue => {
                    lab.card.setScale(newValue);
                    sizeSlider.value = Qt.binding(() => lab.card.scale);
                }
            }
        }
        DeveloperSliderSection {
            objectName: "giftLabPositionSection"
            width: parent.width
            title: "Position"
            valueText: lab.card.positionText
            legend: ["Left", "Default", "Right"]
            activeLegendIndex: lab.card.positionLegendIndex
            accent: PlumoraChrome.accentC
            theme: lab.theme

            PlumoraMenuLiquidGlassSlider {
                id: positionSlider
                width: parent.width
                height: 34
                from: -120
                to: 120
                value: lab.card.offset
                accent: PlumoraChrome.accentC
                glassTheme: lab.theme
                accessibilityLabel: "Courier Position"
                accessibilityValue: lab.card.positionAccessibilityValue
                onMoved: newValue => {
                    lab.card.setOffset(newValue);
                    positionSlider.value = Qt.binding(() => lab.card.offset);
                }
            }
        }
    }
}
