import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.Integrations

// One integration's logo in its rounded square: the bundled icon (inset), else the remote logo
// once it has loaded, else the "link" glyph.
Item {
    id: logoView

    required property integrationLogo logo
    property real size: 30
    property bool dark: false

    readonly property real cornerRadius: size * 0.26
    readonly property bool hasIcon: String(logo.iconSource).length > 0
    readonly property bool showsRemote: !hasIcon && remote.status === Image.Ready

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: logoView.cornerRadius
        color: Qt.rgba(1, 1, 1, 0.10)
        clip: true

        Image {
            objectName: "integrationIcon"
            visible: logoView.hasIcon
            anchors.fill: parent
            anchors.margins: logoView.size * 0.14
            source: logoView.logo.iconSource
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        Image {
            id: remote
            objectName: "integrationRemoteLogo"
            visible: logoView.showsRemote
            anchors.fill: parent
            source: logoView.hasIcon ? "" : logoView.logo.remoteLogo
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        PlumoraSymbol {
            objectName: "integrationLinkGlyph"
            visible: !logoView.hasIcon && !logoView.showsRemote
            anchors.centerIn: parent
            name: "link"
            tint: PlumoraChrome.glassInkSecondary(logoView.dark)
            pointSize: logoView.size * 0.44
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: logoView.cornerRadius
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.16)
    }
}
