import QtQuick

// The tray's drop-down panel. The menu pages will fill the surface.
Item {
    id: root
    objectName: "menuPanelRoot"

    Rectangle {
        objectName: "menuPanelSurface"
        anchors.fill: parent
        radius: 14
        color: "#f2f7fbff"
        border.color: "#33000000"
        border.width: 1
    }
}
