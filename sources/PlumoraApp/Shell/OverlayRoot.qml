import QtQuick

// The desktop stage: covers the whole screen and stays transparent wherever nothing is shown.
Item {
    id: root
    objectName: "overlayRoot"
}
