import QtQuick
import QtQuick.Layouts

// The panel's two-column action grid (and the developer gift grid): two flexible columns, each at
// least 10 points wide, 8 points apart. Its items fill their cell (`Layout.fillWidth: true`,
// `Layout.minimumWidth: 10`).
GridLayout {
    columns: 2
    columnSpacing: 8
    rowSpacing: 8
}
