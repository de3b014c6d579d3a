import QtQuick
import Plumora.Shell

// The gags' controls on the stage (the giant peek and the call's dismiss button), a layer the
// stage keeps mounted. Its view loads by its address at the first call or peek and is kept; it is
// handed the sessions once made, so the first button fades in as every later one does.
Item {
    id: layer
    required property OverlayRoot overlay

    readonly property bool performing: (layer.overlay.parts.doruCall !== null && layer.overlay.parts.doruCall.calling)
                                       || (layer.overlay.parts.doruPeek !== null && layer.overlay.parts.doruPeek.peeking)

    anchors.fill: parent
    onPerformingChanged: view.follow()
    Component.onCompleted: view.follow()

    Loader {
        id: view

        function follow() {
            if (layer.performing && view.item === null)
                view.setSource("qrc:/qt/qml/Plumora/Gags/DoruEventsLayer.qml",
                               { "stageState": Qt.binding(() => layer.overlay.parts.stageState) })
        }

        anchors.fill: parent
        onLoaded: {
            view.item.call = Qt.binding(() => layer.overlay.parts.doruCall)
            view.item.peek = Qt.binding(() => layer.overlay.parts.doruPeek)
        }
    }
}
