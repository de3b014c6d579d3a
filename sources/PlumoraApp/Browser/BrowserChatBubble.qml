import QtQuick
import Plumora.Browser
import Plumora.DesignSystem

// One entry of the workspace chat: the person's words as typed, the agent's with inline Markdown.
Rectangle {
    id: bubble

    required property string role
    required property string text
    required property bool isUser

    implicitHeight: content.implicitHeight + 16
    radius: 12
    color: bubble.isUser ? Qt.rgba(PlumoraChrome.brandBlue.r, PlumoraChrome.brandBlue.g, PlumoraChrome.brandBlue.b, 0.16)
                         : BrowserWorkspaceStyle.panelFill
    border.width: 1
    border.color: bubble.isUser ? BrowserWorkspaceStyle.accentBorder : BrowserWorkspaceStyle.hairline

    Column {
        id: content

        x: 8
        y: 8
        width: bubble.width - 16
        spacing: 4

        Text {
            text: bubble.role
            textFormat: Text.PlainText
            color: bubble.isUser ? PlumoraChrome.brandBlue : PlumoraChrome.activeStatusTint
            font: PlumoraTypography.eyebrow
        }

        TextEdit {
            objectName: "bubbleText"
            width: content.width
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: "white"
            font: PlumoraTypography.body
            textFormat: bubble.isUser ? TextEdit.PlainText : TextEdit.RichText
            text: bubble.isUser ? bubble.text : PlumoraInlineMarkdown.richText(bubble.text)
            onLinkActivated: link => PlumoraInlineMarkdown.openLink(link)
        }
    }
}
