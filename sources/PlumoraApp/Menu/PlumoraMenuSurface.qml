import QtQuick
import Plumora.Access
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Settings

// The menu panel's root view: the header over the page of the active route, a hidden copy of
// both that measures the heights the panel sizes itself by, and the access onboarding over
// everything. Opening plays the staged entrance (header first, page 0.07 s later); a route
// change replaces the page with its transition.
Item {
    id: surface
    objectName: "menuSurface"

    required property MenuRoutingModel menu
    required property MenuScaffoldModel scaffold
    // The release notes shown on their route.
    property MenuReleaseNotesModel releaseNotes: null
    // The header: tab bar, drag handle and hint; none draws no chrome.
    property MenuHeaderModel header: null
    // The host moves the panel: the drag handle shows and the header card can be dragged.
    property bool hostMovesPanel: false
    // Who is signed in and what the access gate allows, for the pages that show it; may be none.
    property AccessModel access: null
    // The app's status line, shown under the header so every outcome and notice reaches the
    // person; none shows no line.
    property AppStatusModel status: null

    readonly property MenuSurfaceState surfaceState: menu.surfaceState
    readonly property bool reduceMotion: scaffold.reduceMotion
    readonly property bool reduceTransparency: scaffold.reduceTransparency
    // The panel's glass look; its depth follows the model's with a short ease.
    readonly property GlassTheme theme: GlassTheme {
        depth: surface.animatedGlassDepth
        reduceTransparency: surface.reduceTransparency
    }
    // The whole panel's colour scheme.
    readonly property bool darkColorScheme: theme.dark
    property real animatedGlassDepth: menu.menuGlassDepth
    Behavior on animatedGlassDepth { NumberAnimation { duration: 220; easing.type: Easing.InOutQuad } }

    width: scaffold.panelWidth
    implicitWidth: scaffold.panelWidth
    implicitHeight: menuContent.implicitHeight + 20

    PlumoraMenuSurfaceTransition {
        id: presentation
        objectName: "menuPresentation"
        width: surface.width
        height: surface.implicitHeight
        presented: surface.menu.menuPresented
        reduceMotion: surface.reduceMotion

        Behavior on progress {
            PlumoraMenuSpring {
                response: surface.menu.menuPresented ? 0.38 : 0.28
                dampingFraction: surface.menu.menuPresented ? 0.92 : 1
                reduceMotion: surface.reduceMotion
            }
        }

        Column {
            id: menuContent
            objectName: "menuContent"
            x: 10
            y: 10
            width: surface.scaffold.contentWidth
            spacing: 8

            PlumoraMenuSectionReveal {
                id: chromeReveal
                objectName: "chromeReveal"
                width: parent.width
                height: chrome.implicitHeight
                revealed: surface.surfaceState.chromeRevealed
                riseOffset: 10
                reduceMotion: surface.reduceMotion

                Behavior on revealAmount {
                    PlumoraMenuSpring {
                        response: chromeReveal.revealed ? 0.32 : 0.24
                        dampingFraction: chromeReveal.revealed ? 0.96 : 1
                        reduceMotion: surface.reduceMotion
                    }
                }

                PlumoraMenuChrome {
                    id: chrome
                    width: parent.width
                    header: surface.header
                    status: surface.status
                    hostMovesPanel: surface.hostMovesPanel
                    secondaryText: surface.theme.secondaryText
                    dark: surface.darkColorScheme
                    reduceMotion: surface.reduceMotion
                }
            }

            PlumoraMenuSectionReveal {
                id: pageReveal
                objectName: "pageReveal"
                width: parent.width
                height: pageStack.height
                revealed: surface.surfaceState.tabContentRevealed
                riseOffset: 12
                reduceMotion: surface.reduceMotion

                Behavior on revealAmount {
                    PlumoraMenuSpring {
                        response: pageReveal.revealed ? 0.32 : 0.24
                        dampingFraction: pageReveal.revealed ? 0.96 : 1
                        reduceMotion: surface.reduceMotion
                    }
                }

                PlumoraMenuPageStack {
                    id: pageStack
                    width: parent.width
                    surface: surface
                    scaffold: surface.scaffold
                }
            }
        }
    }

    // The measuring copy of the page: the final layout at the content width, without reveal or
    // transition, whatever the visible column is animating. Drawn at zero opacity rather than
    // hidden, so that it still lays out. The chrome is measured where it shows: its entrance only
    // moves and fades it, and a copy would play the header's video a second time.
    // Its pointer handlers still see the pointer through `enabled: false`, and they share the
    // surface's hover state with the visible page: the copy sits in an empty clipping frame, which
    // keeps the pointer out of it (a row of the copy lit up a different row of the page). A screen
    // reader must not meet the page twice either: the frame keeps the copy out of the
    // accessibility tree.
    HiddenFromAssistiveTechnology {
        objectName: "measuringFrame"
        x: 10
        y: 10
        width: 0
        height: 0
        clip: true

        Column {
            id: measuringCopy
            objectName: "measuringCopy"
            width: surface.scaffold.contentWidth
            spacing: 8
            opacity: 0
            enabled: false

            PlumoraMenuTabContent {
                id: measuredTabContent
                objectName: "measuredTabContent"
                width: parent.width
                routeName: surface.scaffold.activeRouteName
                surface: surface
                scaffold: surface.scaffold
            }
        }
    }

    // The heights the measuring copy reports: `chrome` and `tabContent`, in points. The panel
    // sizes itself by them.
    readonly property var measuredRegionHeights: ({
        "chrome": chrome.implicitHeight,
        "tabContent": measuredTabContent.implicitHeight
    })
    onMeasuredRegionHeightsChanged: menu.lifecycle.updateMeasuredRegionHeights(measuredRegionHeights)

    Loader {
        objectName: "appAccessOnboardingOverlay"
        anchors.fill: parent
        active: surface.scaffold.appAccessOnboardingPresented
                && String(surface.scaffold.appAccessOnboardingOverlay).length > 0
        // The overlay gets the part it was registered with, as a page does.
        onActiveChanged: if (active) setSource(surface.scaffold.appAccessOnboardingOverlay, {
            "surface": surface, "model": surface.scaffold.pageModel(surface.scaffold.appAccessOnboardingOverlay) })
    }

    // The picture choosers, made the first time one is asked for: the dialogs' module then loads
    // with them rather than with the panel. Named by address, which keeps its import out of here.
    Loader {
        id: pictureChoosers
        objectName: "pictureChoosers"

        // Made once; from then on the choosers follow the state themselves.
        function make() {
            if (pictureChoosers.status === Loader.Null)
                pictureChoosers.setSource("PlumoraMenuPictureChoosers.qml", {
                    "surfaceState": surface.surfaceState, "lifecycle": surface.menu.lifecycle })
        }
    }

    Connections {
        target: surface.surfaceState
        function onAvatarImporterPresentedChanged() {
            if (surface.surfaceState.avatarImporterPresented)
                pictureChoosers.make()
        }
        function onBugReportAttachmentImporterPresentedChanged() {
            if (surface.surfaceState.bugReportAttachmentImporterPresented)
                pictureChoosers.make()
        }
    }
}
