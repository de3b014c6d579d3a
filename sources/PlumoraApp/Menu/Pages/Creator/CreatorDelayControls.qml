import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Creator

// The one trigger delay every creator card waits for, in whole seconds from off to 10.
Column {
    id: controls

    required property CreatorTabModel tab
    required property GlassTheme theme

    spacing: 4

    Item {
        width: controls.width
        height: delayValue.implicitHeight

        Text {
            textFormat: Text.PlainText
            text: "Delay"
            font: PlumoraTypography.caption
            color: controls.theme.secondaryText
        }
        Text {
            id: delayValue
            objectName: "creatorDelayValue"
            anchors.right: parent.right
            textFormat: Text.PlainText
            text: controls.tab.delayText
            font: PlumoraTypography.caption
            color: controls.theme.primaryText
        }
    }
    PlumoraMenuLiquidGlassSlider {
        id: slider
        objectName: "creatorDelaySlider"
        width: controls.width
        height: 34
        from: 0
        to: 10
        value: controls.tab.delaySeconds
        accent: PlumoraChrome.accentA
        glassTheme: controls.theme
        accessibilityLabel: "Trigger delay"
        accessibilityValue: controls.tab.delayAccessibilityValue
        onMoved: newValue => {
            controls.tab.setDelaySeconds(newValue);
            // The stored value is whole seconds; show it, not where the drag stopped.
            slider.value = Qt.binding(() => controls.tab.delaySeconds);
        }
    }
    Item {
        width: controls.width
        height: offText.implicitHeight

        Text {
            id: offText
            textFormat: Text.PlainText
            text: "Off"
            font: PlumoraTypography.micro
            color: controls.theme.secondaryText
        }
        Text {
            anchors.right: parent.right
            textFormat: Text.PlainText
            text: "10s"
            font: PlumoraTypography.micro
            color: controls.theme.secondaryText
        }
    }
}
