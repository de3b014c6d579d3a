import QtQml
import QtQuick
import QtQuick.Controls
import Plumora.Menu

// The page under its identity: when the identity changes, the new page scales up from 0.88 about
// its top while it fades in and the old one scales to 1.06 while it fades out (kept under
// reduced motion too).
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
        const properties = { "routeName": pages.scaffold.activeRouteName }
        if (stack.depth === 0)
            stack.push(pageComponent, properties, StackView.Immediate)
        else
            stack.replace(pageComponent, properties)
    }

    // Qt 6.4's StackView refuses bound components, and its lint takes outer ids only in bound ones.
    // qmllint disable unqualified
    Component {
        id: pageComponent

        PlumoraMenuTabContent {
            objectName: "displayedTabContent"
            surface: pages.surface
            scaffold: pages.scaffold
            transformOrigin: Item.Top
        }
    }
    // qmllint enable unqualified

    // When a page change begins and ends (the journeys turn the lines on): presses in the page
    // wait for its end.
    LoggingCategory {
        id: pageChanges
        name: "com.plumora.app.menu.pages"
        defaultLogLevel: LoggingCategory.Warning
    }

    StackView {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent

        onBusyChanged: console.debug(pageChanges, busy ? "page change to" : "page change ended on",
                                     pages.shownIdentifier)

        // A view transition must end for the stack to settle, which a spring animation never
        // reports: the 0.42 s, 0.82-damped spring (about 1 % overshoot) is drawn as a 0.42 s
        // ease-out.
        replaceEnter: Transition {
            NumberAnimation { property: "scale"; from: 0.88; to: 1; duration: 420; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 420; easing.type: Easing.OutCubic }
        }
        replaceExit: Transition {
            NumberAnimation { property: "scale"; from: 1; to: 1.06; duration: 420; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 420; easing.type: Easing.OutCubic }
        }
    }
}
