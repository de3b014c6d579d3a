import QtQuick
import Plumora.Account
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Settings

// The settings tab: a caption, the accordion of sections (a guest has only the user section,
// which is the sign-in page) or the feedback form with the diagnostics journal's row under it,
// the developer entry, and the footer with feedback, shut down, updates and log out. Taller than
// the panel's room (an open section on a small screen), the card scrolls inside the page, so the
// footer can always be reached.
Item {
    id: page
    objectName: "settingsPage"

    required property PlumoraMenuSurface surface
    required property SettingsPageModel model

    readonly property GlassTheme theme: GlassTheme {
        depth: page.surface.animatedGlassDepth
        reduceTransparency: page.surface.reduceTransparency
    }
    readonly property MenuSharedRowsModel sharedRows: surface.menu.sharedRows

    implicitHeight: Math.min(scroller.contentHeight, page.surface.menu.lifecycle.tabContentRoom)

    // The Shut Down button's key, while the panel has the keyboard. The panel's measuring copy
    // of the page is disabled, so only the page shown takes it.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.WindowShortcut
        enabled: page.enabled
        onActivated: page.model.shutDown()
    }

    PlumoraRoutePanelBackground {
        anchors.fill: parent
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: card.implicitHeight + 36
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: card
            objectName: "settingsCard"
            x: 18
            y: 18
            width: page.width - 36
            spacing: 10

            Text {
                objectName: "settingsCaption"
                bottomPadding: 2
                textFormat: Text.PlainText
                text: qsTr("SETTINGS")
                font.family: PlumoraTypography.micro.family
                font.pixelSize: PlumoraTypography.micro.pixelSize
                font.weight: PlumoraTypography.micro.weight
                font.letterSpacing: 0.6
                color: page.theme.secondaryText
                opacity: 0.82
            }

            // Qt 6.4's Loader refuses bound components (the sections load their bodies), and its
            // lint takes outer ids only in bound ones.
            // qmllint disable unqualified
            Repeater {
                model: page.model.sections

                SettingsAccordionSection {
                    id: sectionRow
                    required property settingsSectionRow modelData
                    objectName: "settingsSection-" + sectionRow.modelData.section
                    width: card.width
                    row: sectionRow.modelData
                    theme: page.theme
                    surfaceState: page.surface.surfaceState
                    sharedRows: page.sharedRows
                    reduceMotion: page.surface.reduceMotion
                    avatarFace: page.model.avatarFace
                    avatarClock: page.model.viewClock
                    body: sectionRow.modelData.section === "user" ? (page.model.signedIn ? userBody : signInBody)
                        : sectionRow.modelData.section === "permissions" ? permissionsBody
                        : sectionRow.modelData.section === "notifications" ? notificationsBody
                        : sectionRow.modelData.section === "reminders" ? remindersBody
                        : sectionRow.modelData.section === "configurations" ? configurationsBody
                        : sectionRow.modelData.section === "integrations" ? integrationsBody
                        : null
                    onTapped: page.model.tapSection(sectionRow.modelData.section)
                }
            }
            // qmllint enable unqualified

            // In place of the sections while it is open.
            Loader {
                objectName: "settingsFeedbackFormLoader"
                active: page.model.showsFeedbackForm
                visible: active
                width: card.width
                sourceComponent: feedbackBody
            }

            // Under the feedback form, the diagnostics journal to send with a report: its folder
            // and a support bundle.
            Row {
                objectName: "settingsDiagnosticsRow"
                visible: page.model.showsFeedbackForm
                width: card.width
                spacing: 8

                SettingsFooterButton {
                    objectName: "settingsRevealDiagnosticsButton"
                    width: (card.width - 8) / 2
                    look: page.model.revealDiagnosticsLook
                    theme: page.theme
                    onClicked: page.model.diagnostics.revealFolder()
                }
                SettingsFooterButton {
                    objectName: "settingsExportDiagnosticsButton"
                    width: (card.width - 8) / 2
                    look: page.model.exportDiagnosticsLook
                    theme: page.theme
                    onClicked: page.model.diagnostics.beginExport()
                }
            }

            PlumoraActionTile {
                objectName: "settingsDevEntry"
                visible: page.model.showsDevEntry
                width: card.width
                icon: "wrench"
                label: "Dev Mode"
                caption: "Debug tools"
                dark: page.theme.dark
                onActivated: page.model.openDevTab()
            }

            PlumoraActionTile {
                objectName: "settingsCreatorEntry"
                visible: page.model.showsCreatorEntry
                width: card.width
                icon: "movieclapper"
                label: "Creator"
                caption: "Content recording tools"
                dark: page.theme.dark
                onActivated: page.model.openCreatorTab()
            }

            Row {
                objectName: "settingsFooterRow"
                width: card.width
                spacing: 8

                SettingsFooterButton {
                    objectName: "settingsFeedbackButton"
                    width: (card.width - 8) / 2
                    look: page.model.feedbackLook
                    theme: page.theme
                    onClicked: page.model.toggleFeedbackForm()
                }
                SettingsFooterButton {
                    objectName: "settingsShutDownButton"
                    width: (card.width - 8) / 2
                    look: page.model.shutDownLook
                    theme: page.theme
                    onClicked: page.model.shutDown()
                }
            }

            SettingsFooterButton {
                objectName: "settingsUpdateButton"
                width: card.width
                look: page.model.updateLook
                theme: page.theme
                onClicked: page.model.checkForUpdates()
            }

            SettingsFooterButton {
                objectName: "settingsLogOutButton"
                visible: page.model.signedIn
                width: card.width
                look: page.model.logOutLook
                theme: page.theme
                onClicked: page.model.signOut()
            }
        }
    }

    PlumoraDiagnosticsExportDialog {
        enabled: page.enabled
        actions: page.model.diagnostics
        surfaceState: page.surface.surfaceState
    }

    // Shows only while the card is taller than the page: where the view is along it.
    Rectangle {
        objectName: "settingsScrollIndicator"
        visible: scroller.interactive
        x: page.width - 7
        y: scroller.visibleArea.yPosition * page.height
        width: 3
        height: scroller.visibleArea.heightRatio * page.height
        radius: 1.5
        color: page.theme.secondaryText
        opacity: scroller.moving ? 0.5 : 0.22

        Behavior on opacity { NumberAnimation { duration: 180 } }
    }

    // qmllint disable unqualified
    Component {
        id: signInBody

        PlumoraSignInRoutePage {
            surface: page.surface
            model: page.model.account
        }
    }

    Component {
        id: permissionsBody

        SettingsPermissionsSection {
            model: page.model.voiceSections
            voiceHotkey: page.model.voiceHotkey
            wakeWord: page.model.wakeWord
            theme: page.theme
            sharedRows: page.sharedRows
        }
    }

    Component {
        id: notificationsBody

        SettingsNotificationsSection {
            model: page.model.voiceSections
            theme: page.theme
            sharedRows: page.sharedRows
        }
    }

    Component {
        id: remindersBody

        SettingsRemindersSection {
            rows: page.model.reminderRows
            theme: page.theme
            sharedRows: page.sharedRows
            model: page.model
        }
    }

    Component {
        id: userBody

        SettingsUserSection {
            pageModel: page.model
            surfaceState: page.surface.surfaceState
            theme: page.theme
            reduceMotion: page.surface.reduceMotion
        }
    }

    Component {
        id: feedbackBody

        SettingsFeedbackForm {
            model: page.model.feedbackForm
            theme: page.theme
            reduceMotion: page.surface.reduceMotion
        }
    }

    // Drawn by the integrations page's feature, with the part it registered.
    Component {
        id: integrationsBody

        Item {
            implicitHeight: integrationsLoader.item ? (integrationsLoader.item as Item).implicitHeight : 0

            Loader {
                id: integrationsLoader
                objectName: "settingsIntegrationsLoader"
                width: parent.width
                Component.onCompleted: {
                    const source = page.model.integrationsSectionContent
                    const model = page.surface.scaffold.pageModel(source)
                    if (model)
                        setSource(source, { "model": model, "theme": page.theme })
                }
                onLoaded: (item as Item).width = Qt.binding(() => integrationsLoader.width)
            }
        }
    }

    Component {
        id: configurationsBody

        SettingsConfigurationsSection {
            model: page.model
            theme: page.theme
            sharedRows: page.sharedRows
        }
    }
    // qmllint enable unqualified
}
