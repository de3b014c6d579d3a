import QtQuick
import Plumora.Menu

// The release-notes route: the notes page inside the route card.
PlumoraRoutePanelCard {
    id: route

    required property Item surface

    Loader {
        objectName: "releaseNotesPageLoader"
        width: parent.width
        height: item ? item.implicitHeight : 0
        active: route.surface.releaseNotes !== null

        sourceComponent: PlumoraReleaseNotesPage {
            notes: route.surface.releaseNotes
            glassDepth: route.surface.menu.menuGlassDepth
            reduceTransparency: route.surface.scaffold.reduceTransparency
        }
    }
}
