import QtQuick
import Plumora.Account

// A provider mark at its own size in the middle of a square.
Item {
    id: badge

    required property string provider
    property real frameSize: 40
    property color tint: "black"

    implicitWidth: frameSize
    implicitHeight: frameSize

    PlumoraOAuthProviderMark {
        anchors.centerIn: parent
        provider: badge.provider
        tint: badge.tint
    }
}
