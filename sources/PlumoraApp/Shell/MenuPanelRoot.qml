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

    // The surface loads by its address, not as a component of this file: a component here would
    // keep the surface's compiled files and those of every type it uses as long as this root
    // lives, where a loader that lets go of its address lets the engine's component trim drop
    // them while the panel stays closed.
    readonly property url surfaceSource: "qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml"
    readonly property bool surfaceShown: root.surfaceKept && root.parts.menu !== null
                                         && root.parts.scaffold !== null

    onSurfaceShownChanged: root.loadSurface()
    Component.onCompleted: root.loadSurface()

    function loadSurface() {
        if (!root.surfaceShown) {
            surfaceLoader.source = ""
            return
        }
        surfaceLoader.setSource(root.surfaceSource, {
            "menu": root.parts.menu,
            "scaffold": root.parts.scaffold,
            "releaseNotes": root.parts.releaseNotes,
            "header": root.parts.header,
            "access": root.parts.access,
            "status": root.parts.status,
            "hostMovesPanel": true
        })
    }

    Loader {
        id: surfaceLoader
        objectName: "menuSurfaceLoader"
    }
}
