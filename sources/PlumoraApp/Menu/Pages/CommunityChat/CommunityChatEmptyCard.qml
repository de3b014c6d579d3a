import QtQuick
import Plumora.DesignSystem
import Plumora.Menu.Pages.CommunityChat

// What an empty room says in place of its transcript.
Item {
    id: empty
    objectName: "communityChatEmptyState"

    required property CommunityChatPageModel model
    required property GlassTheme theme

    readonly property color accent: model.emptyAccent === "accentA" ? PlumoraChrome.accentA : PlumoraChrome.accentB

    implicitHeight: Math.max(icon.height, texts.implicitHeight) + 24

    PlumoraPanelCardBackground {
        anchors.fill: parent
    }

    PlumoraIconButtonShell {
        id: icon
        x: 12
        y: 12
        accent: empty.accent
        isActive: true
        size: 28
        cornerRadius: 10

        PlumoraSymbol {
            anchors.centerIn: parent
            name: empty.model.emptySymbol
            tint: PlumoraChrome.glassInkPrimary(empty.theme.dark)
            pointSize: 11
        }
    }

    Column {
        id: texts
        x: icon.x + icon.width + 10
        y: 12
        width: empty.width - x - 12
        spacing: 4

        Text {
            objectName: "communityChatEmptyTitle"
            width: parent.width
            textFormat: Text.PlainText
            text: empty.model.emptyTitle
            wrapMode: Text.Wrap
            font: PlumoraTypography.label
            color: empty.theme.primaryText
        }

        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: empty.model.emptyBody
            wrapMode: Text.Wrap
            font: PlumoraTypography.caption
            color: empty.theme.secondaryText
        }
    }
}
