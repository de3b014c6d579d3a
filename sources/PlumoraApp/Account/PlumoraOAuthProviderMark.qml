import QtQuick
import Plumora.Account
import Plumora.DesignSystem

// A sign-in provider's mark at its own size: its symbol in the tint; else its image in the
// image's own colours; else its letter in the tint (also while the image is missing or broken).
Item {
    id: mark

    // The mark's raw value ("google", "email", ...).
    required property string provider
    property color tint: "black"

    readonly property var look: PlumoraSignInLook.mark(provider)
    readonly property bool drawsSymbol: look.symbol.length > 0
    readonly property bool drawsImage: !drawsSymbol && image.status === Image.Ready

    implicitWidth: look.width
    implicitHeight: look.height
    width: implicitWidth
    height: implicitHeight

    PlumoraSymbol {
        objectName: "markSymbol"
        anchors.centerIn: parent
        visible: mark.drawsSymbol
        name: mark.drawsSymbol ? mark.look.symbol : "fallback"
        pointSize: mark.look.height
        tint: mark.tint
    }

    Image {
        id: image
        objectName: "markImage"
        anchors.fill: parent
        visible: mark.drawsImage
        source: mark.drawsSymbol ? "" : mark.look.image
        sourceSize.width: mark.look.width * 2
        sourceSize.height: mark.look.height * 2
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    Text {
        objectName: "markFallback"
        anchors.centerIn: parent
        visible: !mark.drawsSymbol && !mark.drawsImage
        textFormat: Text.PlainText
        text: mark.look.fallbackText
        font: PlumoraTypography.sectionTitleBold
        color: mark.tint
    }
}
