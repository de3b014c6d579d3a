import QtQuick
import Plumora.Desktop.Stage
import Plumora.Gags

// The gags' controls on the stage (the giant peek and the call's dismiss button), a layer the
// stage keeps mounted. Its view loads by its address at the first call or peek and is kept; it is
// handed the sessions once made, so the first button fades in as every later one does.
Item {
    id: layer

    // Handed in by the stage view.
    property DesktopCompanionStageState stageState: null
    property DoruEventsLayerModel model: null

    readonly property bool performing: layer.model !== null && layer.model.performing

    anchors.fill: parent
    onPerformingChanged: view.follow()
    Component.onCompleted: view.follow()

    Loader {
        id: view

        function follow() {
            if (layer.performing && view.item === null)
                view.setSource("qrc:/qt/qml/Plumora/Gags/DoruEventsLayer.qml",
                               { "stageState": Qt.binding(() => layer.stageState) })
        }

        anchors.fill: parent
        onLoaded: {
            view.item.call = Qt.binding(() => layer.model.call)
            view.item.peek = Qt.binding(() => layer.model.peek)
        }
    }
}
