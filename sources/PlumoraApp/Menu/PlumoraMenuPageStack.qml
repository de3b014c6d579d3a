pragma ComponentBehavior: Bound

import QtQml
import QtQuick
import Plumora.Menu

// The page under its identity: when the identity changes, the new page scales up from 0.88 about
// its top while it fades in and the old one scales to 1.06 while it fades out (kept under
// reduced motion too). Plain Qt Quick, so the home page shown does not load Qt Quick Controls.
Item {
    id: pages

    // The surface the pages sit in, handed to each page, and the scaffold that names the route.
    required property Item surface
    required property MenuScaffoldModel scaffold

    readonly property string identifier: scaffold.activeTabIdentifier
    // The page shown now, and whether a page change is still playing.
    readonly property Item currentPage: stack.currentItem
    readonly property bool transitioning: stack.busy

    implicitHeight: stack.currentItem ? stack.currentItem.implicitHeight : 0
    height: implicitHeight

    onIdentifierChanged: showActiveRoute()
    Component.onCompleted: showActiveRoute()

    // The identity of the page on the stack.
    property string shownIdentifier: ""

    // The first page comes without a transition; every later identity replaces the page shown.
    function showActiveRoute() {
        if (identifier.length === 0 || identifier === shownIdentifier)
            return
        shownIdentifier = identifier
        const page = pageComponent.createObject(stack, { "routeName": pages.scaffold.activeRouteName })
        if (stack.currentItem === null)
            stack.show(page)
        else
            stack.replace(page)
    }

    // One page for each identity.
    Component {
        id: pageComponent

        PlumoraMenuTabContent {
            objectName: "displayedTabContent"
            surface: pages.surface
            scaffold: pages.scaffold
            transformOrigin: Item.Top
        }
    }

    // When a page change begins and ends (the journeys turn the lines on): presses in the page
    // wait for its end.
    LoggingCategory {
        id: pageChanges
        name: "com.plumora.app.menu.pages"
        defaultLogLevel: LoggingCategory.Warning
    }

    // The pages, one at a time but for the change between two: the leaving page keeps the size it
    // had and goes when the change ends. Presses in it wait for the end of a change.
    FocusScope {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent

        // The page shown, or arriving, and the one leaving during a change.
        property Item currentItem: null
        property Item leavingItem: null
        // Whether a page change is playing.
        readonly property bool busy: changing
        // Set from the change's start to its end, so that a change replaced by another stays busy.
        property bool changing: false

        onBusyChanged: console.debug(pageChanges, busy ? "page change to" : "page change ended on",
                                     pages.shownIdentifier)

        // The first page, at once.
        function show(page: Item) {
            stack.fill(page)
            stack.currentItem = page
            page.focus = true
        }

        // A new page over the one shown; a change still playing ends first, at once.
        function replace(page: Item) {
            stack.changing = true
            change.stop()
            stack.endChange()
            const leaving = stack.currentItem
            leaving.width = leaving.width
            leaving.height = leaving.height
            page.scale = 0.88
            page.opacity = 0
            stack.show(page)
            stack.leavingItem = leaving
            change.start()
        }

        function fill(page: Item) {
            page.width = Qt.binding(() => stack.width)
            page.height = Qt.binding(() => stack.height)
        }

        function endChange() {
            if (stack.leavingItem !== null)
                stack.leavingItem.destroy()
            stack.leavingItem = null
            if (stack.currentItem !== null) {
                stack.currentItem.scale = 1
                stack.currentItem.opacity = 1
            }
        }

        // A view transition must end for the stack to settle, which a spring animation never
        // reports: the 0.42 s, 0.82-damped spring (about 1 % overshoot) is drawn as a 0.42 s
        // ease-out.
        ParallelAnimation {
            id: change

            onFinished: {
                stack.endChange()
                stack.changing = false
            }

            NumberAnimation { target: stack.currentItem; property: "scale"; from: 0.88; to: 1; duration: 420; easing.type: Easing.OutCubic }
            NumberAnimation { target: stack.currentItem; property: "opacity"; from: 0; to: 1; duration: 420; easing.type: Easing.OutCubic }
            NumberAnimation { target: stack.leavingItem; property: "scale"; from: 1; to: 1.06; duration: 420; easing.type: Easing.OutCubic }
            NumberAnimation { target: stack.leavingItem; property: "opacity"; from: 1; to: 0; duration: 420; easing.type: Easing.OutCubic }
        }

        // Over the pages, taking their presses while a change plays; the wheel still scrolls.
        MouseArea {
            objectName: "pageChangeGuard"
            anchors.fill: parent
            z: 1
            enabled: stack.busy
            acceptedButtons: Qt.AllButtons
        }
    }
}
