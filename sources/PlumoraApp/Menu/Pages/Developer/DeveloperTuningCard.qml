import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Developer

// The "Companion Tuning" card: the figure's size, its talkativeness and how often it speaks, on
// the menu's glass sliders; every value is the owner's, read back after each move.
PlumoraRoutePanelCard {
    id: tuning
    objectName: "developerTuningCard"

    required property PlumoraMenuSurface surface
    required property DeveloperTuningCardModel card

    readonly property GlassTheme theme: surface.theme
    readonly property MenuRoutingModel menu: surface.menu
    readonly property color speaksAccent: tuning.card.voiceAudible ? PlumoraChrome.activeStatusTint
                                                                   : PlumoraChrome.accentA

    Column {
        width: parent.width
        spacing: 12

        DeveloperCardHeader {
            width: parent.width
            eyebrow: "Companion Tuning"
            title: "Readable Glass Controls"
            note: "Keep the dev sliders on the same glass cards and chip legends as the rest of the menu."
            theme: tuning.theme
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: tuning.menu.sharedRows
        }
        DeveloperSliderSection {
            objectName: "tuningSizeSection"
            width: parent.width
            title: "Size"
            valueText: tuning.card.sizeValueText
            legend: tuning.card.sizeLegend
            activeLegendIndex: tuning.card.sizeLegendIndex
            accent: PlumoraChrome.accentA
            theme: tuning.theme

            PlumoraMenuLiquidGlassSlider {
                id: sizeSlider
                objectName: "tuningSizeSlider"
                width: parent.width
                height: 34
                from: tuning.card.scaleLower
                to: tuning.card.scaleUpper
                value: tuning.card.scale
                accent: PlumoraChrome.accentA
                glassTheme: tuning.theme
                accessibilityLabel: "Companion Size"
                accessibilityValue: tuning.card.sizeAccessibilityValue
                onMoved: newValue => {
                    tuning.card.setScale(newValue);
                    // The slider wrote its own value; show the owner's again, refused or not.
                    sizeSlider.value = Qt.binding(() => tuning.card.scale);
                }
            }
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: tuning.menu.sharedRows
        }
        DeveloperSliderSection {
            objectName: "tuningTalkativeSection"
            width: parent.width
            title: "Talkative"
            valueText: tuning.card.talkativenessName
            legend: tuning.card.talkativenessLegend
            activeLegendIndex: tuning.card.talkativenessLegendIndex
            accent: PlumoraChrome.accentC
            theme: tuning.theme

            PlumoraMenuLiquidGlassSlider {
                id: talkativeSlider
                objectName: "tuningTalkativeSlider"
                width: parent.width
                height: 34
                value: tuning.card.talkativeness
                accent: PlumoraChrome.accentC
                glassTheme: tuning.theme
                accessibilityLabel: "Talkativeness"
                accessibilityValue: tuning.card.talkativenessName
                onMoved: newValue => {
                    tuning.card.setTalkativeness(newValue);
                    // The slider wrote its own value; show the owner's again, refused or not.
                    talkativeSlider.value = Qt.binding(() => tuning.card.talkativeness);
                }
            }
        }
        PlumoraMenuPanelDivider {
            width: parent.width
            sharedRows: tuning.menu.sharedRows
        }
        DeveloperSliderSection {
            objectName: "tuningSpeaksSection"
            width: parent.width
            title: "Speaks"
            valueText: tuning.card.voiceFrequencyName
            legend: tuning.card.voiceFrequencyLegend
            activeLegendIndex: tuning.card.voiceLegendIndex
            accent: tuning.speaksAccent
            theme: tuning.theme

            PlumoraMenuLiquidGlassSlider {
                id: speaksSlider
                objectName: "tuningSpeaksSlider"
                width: parent.width
                height: 34
                value: tuning.card.voiceFrequency
                accent: tuning.speaksAccent
                glassTheme: tuning.theme
                accessibilityLabel: "Voice Frequency"
                accessibilityValue: tuning.card.voiceFrequencyName
                onMoved: newValue => {
                    tuning.card.setVoiceFrequency(newValue);
                    // The slider wrote its own value; show the owner's again, refused or not.
                    speaksSlider.value = Qt.binding(() => tuning.card.voiceFrequency);
                }
            }
        }
    }
}
