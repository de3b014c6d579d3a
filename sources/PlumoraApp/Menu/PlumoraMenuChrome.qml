import QtQuick
import Plumora.Menu

// The panel's chrome above the page: the drag handle (only while the host can move the panel)
// and the header card with the tab bar.
Column {
    id: chrome

    required property Item surface

    readonly property MenuHeaderModel header: surface.header

    spacing: 8

    Loader {
        objectName: "menuDragHandleSlot"
        width: chrome.width
        active: chrome.header !== null && chrome.surface.hostMovesPanel
        visible: active

        sourceComponent: PlumoraMenuDragHandleStrip {
            header: chrome.header
            secondaryText: chrome.surface.theme.secondaryText
            reduceMotion: chrome.surface.reduceMotion
        }
    }

    Loader {
        objectName: "menuHeaderSlot"
        width: chrome.width
        active: chrome.header !== null
        visible: active

        sourceComponent: PlumoraMenuHeaderCard {
            header: chrome.header
            dark: chrome.surface.darkColorScheme
            reduceMotion: chrome.surface.reduceMotion
        }
    }
}
