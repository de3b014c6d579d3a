import QtQuick
import QtQuick.Layouts
import Plumora.Browser
import Plumora.DesignSystem

// A run's report: the outcome and the goal, the summary line by line (headings, blanks and body
// text with inline Markdown) and when it was delivered.
Item {
    id: root

    required property BrowserReportModel report

    BrowserWindowBackdrop {
        anchors.fill: parent
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 620
            spacing: 8

            Item {
                Layout.alignment: Qt.AlignTop
                width: 28
                height: 28

                PlumoraSymbol {
                    objectName: "outcomeSymbol"
                    anchors.centerIn: parent
                    name: root.report.outcomeSymbol
                    pointSize: 15
                    tint: root.report.failed ? PlumoraChrome.destructiveTint : PlumoraChrome.brandBlue
                }
            }

            Column {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    objectName: "outcomeLabel"
                    text: root.report.outcomeLabel
                    textFormat: Text.PlainText
                    color: PlumoraChrome.glassInkSecondary(true)
                    font: PlumoraTypography.eyebrow
                }

                Text {
                    objectName: "goalText"
                    width: parent.width
                    text: root.report.goal
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "white"
                    font: PlumoraTypography.sectionTitle
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: BrowserWorkspaceStyle.hairline
        }

        ListView {
            id: lines

            objectName: "summaryLines"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 6
            model: root.report
            delegate: Item {
                id: line

                required property string kind
                required property string text

                width: ListView.view.width
                implicitHeight: line.kind === "blank" ? 4 : (line.kind === "heading" ? heading.implicitHeight
                                                                                      : body.implicitHeight)

                Text {
                    id: heading

                    width: line.width
                    visible: line.kind === "heading"
                    text: line.kind === "heading" ? line.text : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "white"
                    font: PlumoraTypography.sectionTitle
                }

                TextEdit {
                    id: body

                    width: line.width
                    visible: line.kind === "body"
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.RichText
                    text: line.kind === "body" ? line.text : ""
                    color: "white"
                    font: PlumoraTypography.body
                    onLinkActivated: link => PlumoraInlineMarkdown.openLink(link)
                }
            }
        }

        Text {
            objectName: "deliveredText"
            text: root.report.deliveredText
            textFormat: Text.PlainText
            color: PlumoraChrome.glassInkSecondary(true)
            font: PlumoraTypography.meta
        }
    }
}
