import QtQuick
import Plumora.Menu

// The release-notes route: the notes page inside the route card.
PlumoraRoutePanelCard {
    id: route

    required property Item surface

    PlumoraReleaseNotesPage {
        width: parent.width
        notes: route.surface.releaseNotes
        glassDepth: route.surface.menu.menuGlassDepth
        reduceTransparency: route.surface.scaffold.reduceTransparency
    }
}
