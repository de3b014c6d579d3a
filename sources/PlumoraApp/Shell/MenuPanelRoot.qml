import QtQuick
import Plumora.DesignSystem

// The tray's drop-down panel. The menu pages will fill the surface.
Item {
    id: root
    objectName: "menuPanelRoot"

    PlumoraRoutePanelBackground {
        objectName: "menuPanelSurface"
        anchors.fill: parent
    }

    Image {
        objectName: "menuPanelBrandGlyph"
        x: 16
        y: 14
        width: 18
        height: 18
        sourceSize: Qt.size(36, 36)
        source: PlumoraBrand.menuBarGlyph
        opacity: 0.8
    }
}
