pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plumora.Account
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.CommunityChat

// The shared rooms: the header with the way back and the state pill, the channel buttons, the
// transcript, the status line and the composer. Everything is re-read from the model.
Item {
    id: page
    objectName: "communityChatPage"

    required property PlumoraMenuSurface surface
    // The page's part (registered with the page).
    required property CommunityChatPageModel model

    readonly property GlassTheme theme: page.surface.theme
    readonly property MenuSurfaceState surfaceState: page.surface.surfaceState

    function brandColour(name: string): color {
        switch (name) {
        case "accentA": return PlumoraChrome.accentA
        case "accentB": return PlumoraChrome.accentB
        case "accentC": return PlumoraChrome.accentC
        default: return PlumoraChrome.warmTint
        }
    }

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 32

    PlumoraRoutePanelBackground {
        anchors.fill: parent
    }

    ColumnLayout {
        id: column
        x: 18
        y: 16
        width: parent.width - 36
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item {
                objectName: "communityChatBackButton"
                implicitWidth: backRow.implicitWidth
                implicitHeight: backRow.implicitHeight

                Row {
                    id: backRow
                    spacing: 4

                    PlumoraSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.left"
                        tint: PlumoraChrome.accentA
                        pointSize: 11
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: qsTr("Friends")
                        font: PlumoraTypography.meta
                        color: PlumoraChrome.accentA
                    }
                }

                TapHandler {
                    onTapped: page.model.goBackToFriends()
                }
                PlumoraFocusTarget {
                    name: qsTr("Back to Friends")
                    ringRadius: 6
                    onActivated: page.model.goBackToFriends()
                }
            }

            Item {
                Layout.fillWidth: true
            }

            PlumoraTagPill {
                objectName: "communityChatStatePill"
                title: page.model.pillTitle
                symbol: page.model.pillSymbol
                tint: page.brandColour(page.model.pillTint)
                textFont: PlumoraTypography.meta
                dark: page.theme.dark
            }
        }

        RowLayout {
            objectName: "communityChatChannelRow"
            Layout.fillWidth: true
            spacing: 8

            Repeater {
                model: page.model.channels

                CommunityChatChannelButton {
                    required property var modelData

                    Layout.fillWidth: true
                    channel: modelData.channel
                    title: modelData.title
                    subtitle: modelData.subtitle
                    selected: modelData.selected
                    theme: page.theme
                    surfaceState: page.surfaceState
                    reduceMotion: page.surface.reduceMotion
                    onActivated: page.model.selectChannel(channel)
                }
            }
        }

        CommunityChatTranscript {
            Layout.fillWidth: true
            model: page.model
            theme: page.theme
        }

        Text {
            objectName: "communityChatStatusLine"
            visible: page.model.statusLine.length > 0
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: page.model.statusLine
            wrapMode: Text.Wrap
            font: PlumoraTypography.micro
            color: page.theme.secondaryText
        }

        CommunityChatComposer {
            Layout.fillWidth: true
            model: page.model
            theme: page.theme
            surfaceState: page.surfaceState
        }
    }
}
