import QtQuick
import Plumora.DesignSystem

// The inspector header's close button.
PlumoraIconButtonShell {
    id: button

    required property GlassTheme theme

    signal clicked()

    accent: PlumoraChrome.accentC
    size: 22
    cornerRadius: 11
    isHovered: hover.hovered

    PlumoraSymbol {
        anchors.centerIn: parent
        name: "xmark"
        tint: button.theme.primaryText
        pointSize: 9
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: button.clicked()
    }
}
