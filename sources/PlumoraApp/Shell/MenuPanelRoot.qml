import QtQuick
import Plumora.DesignSystem
import Plumora.Menu

// The tray's drop-down panel: the menu surface on the panel's background. The status bar
// controller hands in the application model once it exists; until then the panel is empty.
Item {
    id: root
    objectName: "menuPanelRoot"

    // The application model: its `menu`, `menuScaffold`, `menuReleaseNotes` and `menuHeader` parts.
    property QtObject appModel: null

    PlumoraRoutePanelBackground {
        objectName: "menuPanelSurface"
        anchors.fill: parent
        reduceTransparency: surfaceLoader.item ? surfaceLoader.item.reduceTransparency : false
    }

    Loader {
        id: surfaceLoader
        objectName: "menuSurfaceLoader"
        active: root.appModel !== null
        sourceComponent: PlumoraMenuSurface {
            menu: root.appModel.menu
            scaffold: root.appModel.menuScaffold
            releaseNotes: root.appModel.menuReleaseNotes
            header: root.appModel.menuHeader
            hostMovesPanel: true
            appModel: root.appModel
        }
    }
}
