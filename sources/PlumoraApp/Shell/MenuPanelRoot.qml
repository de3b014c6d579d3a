import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// The tray's drop-down panel: the menu surface on the panel's background. The status bar
// controller hands in the application model and its menu parts once the model exists; until then
// the panel is empty.
Item {
    id: root
    objectName: "menuPanelRoot"

    // The application model, which the panel's pages read through the surface.
    property QtObject appModel: null
    // The model's menu parts: the routing, the page scaffold, the release notes and the header.
    property MenuRoutingModel menu: null
    property MenuScaffoldModel menuScaffold: null
    property MenuReleaseNotesModel menuReleaseNotes: null
    property MenuHeaderModel menuHeader: null

    PlumoraRoutePanelBackground {
        objectName: "menuPanelSurface"
        anchors.fill: parent
        reduceTransparency: root.menuScaffold?.reduceTransparency ?? false
    }

    Loader {
        id: surfaceLoader
        objectName: "menuSurfaceLoader"
        active: root.menu !== null && root.menuScaffold !== null
        // Qt 6.4's Loader refuses bound components, and its qmllint takes outer ids only in bound ones.
        // qmllint disable unqualified
        sourceComponent: PlumoraMenuSurface {
            menu: root.menu
            scaffold: root.menuScaffold
            releaseNotes: root.menuReleaseNotes
            header: root.menuHeader
            hostMovesPanel: true
            appModel: root.appModel
        }
        // qmllint enable unqualified
    }
}
