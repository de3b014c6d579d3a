import QtQuick
import Plumora.Menu
import Plumora.Settings

// The panel's chrome above the page: the drag handle (only while the host can move the panel)
// and the header card with the tab bar, and under it the app's status line. The status line is
// part of the chrome, so the panel's measured chrome height makes room for it.
Column {
    id: chrome

    // The header: tab bar, drag handle and hint; none draws no chrome.
    required property MenuHeaderModel header
    // The app's status line; none shows no line.
    property AppStatusModel status: null
    // The host moves the panel: the drag handle shows.
    property bool hostMovesPanel: false
    // The panel theme's secondary text colour, which tints the grip, and its colour scheme.
    property color secondaryText: "gray"
    property bool dark: false
    property bool reduceMotion: false

    spacing: 8

    Loader {
        objectName: "menuDragHandleSlot"
        width: chrome.width
        active: chrome.header !== null && chrome.hostMovesPanel
        visible: active

        // Qt 6.4's Loader refuses bound components, and its lint takes outer ids only in bound ones.
        // qmllint disable unqualified
        sourceComponent: PlumoraMenuDragHandleStrip {
            header: chrome.header
            secondaryText: chrome.secondaryText
            reduceMotion: chrome.reduceMotion
        }
        // qmllint enable unqualified
    }

    Loader {
        objectName: "menuHeaderSlot"
        width: chrome.width
        active: chrome.header !== null
        visible: active

        // Qt 6.4's Loader refuses bound components, and its lint takes outer ids only in bound ones.
        // qmllint disable unqualified
        sourceComponent: PlumoraMenuHeaderCard {
            header: chrome.header
            dark: chrome.dark
            reduceMotion: chrome.reduceMotion
        }
        // qmllint enable unqualified
    }

    Loader {
        objectName: "menuStatusLineSlot"
        width: chrome.width
        active: chrome.status !== null
        visible: active

        // Qt 6.4's Loader refuses bound components, and its lint takes outer ids only in bound ones.
        // qmllint disable unqualified
        sourceComponent: StatusLine {
            status: chrome.status
            textColor: chrome.secondaryText
        }
        // qmllint enable unqualified
    }
}
