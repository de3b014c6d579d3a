import QtQuick
import Plumora.Menu

// The panel's chrome above the page: the drag handle and the header card with the tab bar.
Column {
    id: chrome

    required property Item surface

    spacing: 8
}
