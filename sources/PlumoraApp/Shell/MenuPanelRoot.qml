import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Shell

// The tray's drop-down panel: the menu surface on the panel's background. The status bar
// controller hands in the model's panel parts once the model exists; until then the panel is
// empty.
Item {
    id: root
    objectName: "menuPanelRoot"

    // The parts the surface and its pages are built over (see MenuPanelParts).
    property menuPanelParts parts
    // The surface is built; the window lets it go while the panel stays closed, and builds it
    // again for the next showing (its state lives in the parts).
    property bool surfaceKept: true

    PlumoraRoutePanelBackground {
        objectName: "menuPanelSurface"
        anchors.fill: parent
    }

    Loader {
        id: surfaceLoader
        objectName: "menuSurfaceLoader"
        active: root.surfaceKept && root.parts.menu !== null && root.parts.scaffold !== null
        // Qt 6.4's Loader refuses bound components, and its qmllint takes outer ids only in bound ones.
        // qmllint disable unqualified
        sourceComponent: PlumoraMenuSurface {
            menu: root.parts.menu
            scaffold: root.parts.scaffold
            releaseNotes: root.parts.releaseNotes
            header: root.parts.header
            access: root.parts.access
            status: root.parts.status
            hostMovesPanel: true
        }
        // qmllint enable unqualified
    }
}
