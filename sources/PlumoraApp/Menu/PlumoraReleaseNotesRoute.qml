import QtQuick
import Plumora.Menu

// The release-notes route: the notes page inside the route card.
PlumoraRoutePanelCard {
    id: route

    required property PlumoraMenuSurface surface

    Loader {
        id: pageLoader
        objectName: "releaseNotesPageLoader"
        width: parent.width
        height: page ? page.implicitHeight : 0
        active: route.surface.releaseNotes !== null

        readonly property Item page: item as Item

        // Qt 6.4's Loader refuses bound components, and its lint takes outer ids only in bound ones.
        // qmllint disable unqualified
        sourceComponent: PlumoraReleaseNotesPage {
            notes: route.surface.releaseNotes
            glassDepth: route.surface.menu.menuGlassDepth
            reduceTransparency: route.surface.scaffold.reduceTransparency
        }
        // qmllint enable unqualified
    }
}
