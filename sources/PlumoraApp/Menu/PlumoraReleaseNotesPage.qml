pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Menu

// The release notes: where they came from and their version, the introduction, the highlights,
// the companions that are live, and how loading newer notes went.
Column {
    id: page

    required property MenuReleaseNotesModel notes
    property real glassDepth: 0.78
    property bool reduceTransparency: false

    spacing: 8

    GlassTheme {
        id: theme
        depth: page.glassDepth
        reduceTransparency: page.reduceTransparency
    }

    PlumoraRoutePanelCard {
        objectName: "releaseNotesCard"
        width: page.width

        Column {
            width: parent.width
            spacing: 12

            Item {
                width: parent.width
                height: Math.max(headingText.implicitHeight, versionBadge.implicitHeight)

                PlumoraMenuSectionEyebrow {
                    id: headingText
                    objectName: "releaseNotesHeading"
                    anchors.verticalCenter: parent.verticalCenter
                    title: page.notes.heading
                    theme: theme
                }

                PlumoraTagPill {
                    id: versionBadge
                    objectName: "releaseNotesVersionBadge"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    title: page.notes.versionBadgeText
                    tint: PlumoraChrome.accentB
                    isActive: true
                    textFont: PlumoraTypography.meta
                    dark: theme.dark
                }
            }

            Repeater {
                model: page.notes.introLines

                Text {
                    required property string modelData
                    required property int index

                    objectName: "releaseNotesIntroLine"
                    width: parent.width
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    text: modelData
                    font: index === 0 ? PlumoraTypography.callout : PlumoraTypography.body
                    color: index === 0 ? theme.primaryText : theme.secondaryText
                }
            }
        }
    }

    PlumoraRoutePanelCard {
        objectName: "releaseNotesHighlightsCard"
        visible: page.notes.highlightLines.length > 0
        width: page.width

        Column {
            width: parent.width
            spacing: 8

            PlumoraMenuSectionEyebrow {
                title: "Highlights"
                theme: theme
            }

            Repeater {
                model: page.notes.highlightLines

                Item {
                    id: highlightRow

                    required property string modelData
                    required property int index

                    objectName: "releaseNotesHighlightRow"
                    width: parent.width
                    height: Math.max(highlightIcon.height, highlightText.implicitHeight) + 18

                    PlumoraPanelCardBackground {
                        anchors.fill: parent
                    }

                    PlumoraIconButtonShell {
                        id: highlightIcon
                        objectName: "releaseNotesHighlightIcon"
                        x: 10
                        y: 9
                        accent: page.notes.highlightAccent(highlightRow.index)
                        isActive: true
                        size: 22
                        cornerRadius: 11

                        PlumoraSymbol {
                            anchors.centerIn: parent
                            name: "sparkles"
                            tint: theme.activeText
                            pointSize: 9
                        }
                    }

                    Text {
                        id: highlightText
                        objectName: "releaseNotesHighlightText"
                        x: highlightIcon.x + highlightIcon.width + 10
                        y: 9
                        width: highlightRow.width - x - 10
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        text: highlightRow.modelData
                        font: PlumoraTypography.body
                        color: theme.primaryText
                    }
                }
            }
        }
    }

    PlumoraRoutePanelCard {
        objectName: "releaseNotesCompanionsCard"
        visible: page.notes.companionTitles.length > 0
        width: page.width

        Column {
            width: parent.width
            spacing: 6

            PlumoraMenuSectionEyebrow {
                title: "Live Companions"
                theme: theme
            }

            Flickable {
                width: parent.width
                height: companionRow.implicitHeight
                contentWidth: companionRow.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Row {
                    id: companionRow
                    spacing: 6

                    Repeater {
                        model: page.notes.companionTitles

                        PlumoraTagPill {
                            required property string modelData

                            objectName: "releaseNotesCompanionPill"
                            title: modelData
                            tint: PlumoraChrome.accentA
                            textFont: PlumoraTypography.meta
                            dark: theme.dark
                        }
                    }
                }
            }
        }
    }

    PlumoraRoutePanelCard {
        objectName: "releaseNotesStatusCard"
        width: page.width

        Row {
            spacing: 8

            BusyIndicator {
                objectName: "releaseNotesProgress"
                visible: page.notes.releaseNotesLoading
                running: visible
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                padding: 0
                palette.dark: theme.activeText
            }

            PlumoraSymbol {
                objectName: "releaseNotesStatusSymbol"
                visible: page.notes.statusSymbol.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: visible ? page.notes.statusSymbol : "fallback"
                tint: theme.activeText
                pointSize: 10
            }

            Text {
                objectName: "releaseNotesStatusText"
                anchors.verticalCenter: parent.verticalCenter
                width: page.width - 24 - 22
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                text: page.notes.statusText
                font: PlumoraTypography.micro
                color: theme.secondaryText
            }
        }
    }
}
