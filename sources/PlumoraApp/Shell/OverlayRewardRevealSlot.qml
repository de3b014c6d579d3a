import QtQuick
import Plumora.Shell

// The overlay root's reward reveal slot, loaded by its address while the slot is mounted (the
// whole time the reveal is on). Its view loads by its address at the first reveal and is kept;
// it is handed the reveal once made, so the first box fades in as every later one does.
Item {
    id: slot
    required property OverlayRoot overlay

    readonly property bool revealing: slot.overlay.parts.rewardReveal !== null
                                      && slot.overlay.parts.rewardReveal.face !== ""

    onRevealingChanged: view.follow()
    Component.onCompleted: view.follow()

    Loader {
        id: view

        function follow() {
            if (slot.revealing && view.item === null)
                view.setSource("qrc:/qt/qml/Plumora/Rewards/Reveal/RewardRevealOverlayView.qml")
        }

        anchors.fill: parent
        onLoaded: view.item.reveal = Qt.binding(() => slot.overlay.parts.rewardReveal)
    }
}
