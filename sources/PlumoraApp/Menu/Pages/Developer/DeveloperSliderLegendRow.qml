import QtQuick
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu.Pages.Developer

// The legend under a developer slider: one equal column per label (at least one), the chip at
// `activeIndex` lit; -1 lights none.
GridLayout {
    id: legend

    required property list<string> labels
    required property int activeIndex
    required property color accent
    required property GlassTheme theme

    columns: Math.max(1, legend.labels.length)
    columnSpacing: 6
    rowSpacing: 6

    // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

    // qmllint disable unqualified

    Repeater {
        model: legend.labels

        DeveloperSliderLegendChip {
            id: cell
            required property string modelData
            required property int index
            objectName: "legendChip-" + cell.index
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: 10
            label: cell.modelData
            isActive: legend.activeIndex === cell.index
            accent: legend.accent
            theme: legend.theme
        }
    }
}
