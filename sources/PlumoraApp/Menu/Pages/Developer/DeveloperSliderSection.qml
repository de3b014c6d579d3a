import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Developer

// A developer slider section: its title with the value text on the right, the slider the caller
// places inside, and the legend row.
Column {
    id: section

    required property string title
    required property string valueText
    required property list<string> legend
    // -1: no chip lit.
    property int activeLegendIndex: -1
    required property color accent
    required property GlassTheme theme
    // The slider, between the header and the legend.
    default property alias slider: holder.data

    spacing: 10

    Item {
        width: section.width
        height: Math.max(titleText.implicitHeight, valueReadout.implicitHeight)

        Text {
            id: titleText
            width: Math.max(0, section.width - valueReadout.implicitWidth - 8)
            textFormat: Text.PlainText
            text: section.title
            font: PlumoraTypography.label
            color: section.theme.primaryText
            elide: Text.ElideRight
        }
        Text {
            id: valueReadout
            objectName: "sliderValueText"
            anchors.right: parent.right
            anchors.baseline: titleText.baseline
            textFormat: Text.PlainText
            text: section.valueText
            font: PlumoraTypography.meta
            color: section.theme.secondaryText
        }
    }
    Item {
        id: holder
        width: section.width
        height: childrenRect.height
    }
    DeveloperSliderLegendRow {
        width: section.width
        labels: section.legend
        activeIndex: section.activeLegendIndex
        accent: section.accent
        theme: section.theme
    }
}
