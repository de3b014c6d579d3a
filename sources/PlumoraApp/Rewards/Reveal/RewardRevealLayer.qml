import QtQuick
import Plumora.Rewards.Reveal

// The reward reveal's child of the overlay root, mounted the whole time the reveal is on. Its view
// loads by its address at the first reveal and is kept; it is handed the reveal once made, so the
// first box fades in as every later one does.
Item {
    id: layer

    property RewardRevealOverlayModel model: null

    readonly property bool revealing: layer.model !== null && layer.model.face !== ""

    onRevealingChanged: view.follow()
    Component.onCompleted: view.follow()

    Loader {
        id: view

        function follow() {
            if (layer.revealing && view.item === null)
                view.setSource("qrc:/qt/qml/Plumora/Rewards/Reveal/RewardRevealOverlayView.qml")
        }

        anchors.fill: parent
        onLoaded: view.item.reveal = Qt.binding(() => layer.model)
    }
}
