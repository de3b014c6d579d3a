import QtQuick

// The press look of the voice controls' buttons: pressed shrinks to 0.9, with a short ease-out.
NumberAnimation {
    duration: 120
    easing.type: Easing.OutQuad
}
