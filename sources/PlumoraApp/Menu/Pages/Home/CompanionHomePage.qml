import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Home

// The home route's page: the active companion's card. What it says and which face it shows come
// from the card model; this file only lays it out.
Item {
    id: page
    objectName: "companionHomePage"

    required property PlumoraMenuSurface surface
    required property CompanionHomeCardModel model

    readonly property GlassTheme theme: surface.theme
    readonly property MenuSurfaceState surfaceState: surface.surfaceState

    implicitHeight: card.implicitHeight

    PlumoraRoutePanelBackground {
        anchors.fill: card
    }

    Column {
        id: card
        width: page.width
        topPadding: 16
        bottomPadding: 16
        leftPadding: 18
        rightPadding: 18
        spacing: 12

        readonly property real innerWidth: width - leftPadding - rightPadding

        // Header: a title (choose, switching) or the identity and pills (home), then the button.
        Item {
            width: card.innerWidth
            height: Math.max(header.implicitHeight, 32)

            Text {
                objectName: "homeHeaderTitle"
                visible: page.model.mode !== "home"
                anchors.left: parent.left
                anchors.right: switcherButton.left
                anchors.rightMargin: 8
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                text: page.model.headerTitle
                font.family: PlumoraTypography.sectionTitle.family
                font.pixelSize: PlumoraTypography.sectionTitle.pixelSize
                font.weight: PlumoraTypography.sectionTitle.weight
                color: page.theme.primaryText
            }

            Column {
                id: header
                visible: page.model.mode === "home"
                anchors.left: parent.left
                spacing: 2

                Text {
                    objectName: "homeCompanionName"
                    textFormat: Text.PlainText
                    text: page.model.companionName
                    font.family: PlumoraTypography.headline.family
                    font.pixelSize: PlumoraTypography.headline.pixelSize
                    font.weight: PlumoraTypography.headline.weight
                    color: page.theme.primaryText
                }
                Text {
                    objectName: "homeCompanionLevel"
                    textFormat: Text.PlainText
                    text: page.model.levelText
                    font.family: PlumoraTypography.meta.family
                    font.pixelSize: PlumoraTypography.meta.pixelSize
                    font.weight: PlumoraTypography.meta.weight
                    color: page.theme.secondaryText
                }
            }

            Row {
                visible: page.model.mode === "home"
                anchors.right: switcherButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                PlumoraStatPill {
                    objectName: "homeStreakPill"
                    symbol: "flame.fill"
                    value: page.model.streakValue
                    tint: page.model.streakLit ? PlumoraChrome.streakTint
                                               : PlumoraChrome.glassInkSecondary(page.theme.dark)
                    CompanionHoverArea { text: page.model.streakTooltip }
                }
                PlumoraStatPill {
                    objectName: "homeTokenPill"
                    symbol: "circlebadge.2.fill"
                    value: page.model.tokenValue
                    tint: PlumoraChrome.tokenTint
                    CompanionHoverArea {
                        objectName: "homeTokenPillHover"
                        text: page.model.shopOpens ? "Tokens — open the Shop" : "Tokens"
                        cursorShape: page.model.shopOpens ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: page.model.openShop()
                    }
                    PlumoraFocusTarget {
                        objectName: "homeTokenPillFocus"
                        visible: page.model.shopOpens
                        name: "Tokens — open the Shop"
                        ringRadius: height / 2
                        onActivated: page.model.openShop()
                    }
                }
            }

            PlumoraIconButtonShell {
                id: switcherButton
                objectName: "homeSwitcherButton"
                visible: page.model.mode !== "choose"
                anchors.right: parent.right
                accent: PlumoraChrome.accentA
                isActive: page.model.switcherActive
                isEnabled: page.model.switcherEnabled
                isHovered: page.surfaceState.hoveredControlID === "companion-switcher-toggle"
                opacity: isEnabled ? 1 : 0.58

                PlumoraSymbol {
                    anchors.centerIn: parent
                    visible: !page.model.swapRunning
                    name: "arrow.left.arrow.right"
                    tint: PlumoraChrome.accentA
                    pointSize: 14
                }
                CompanionHoverArea {
                    text: page.model.switcherHelpText
                    enabled: page.model.switcherEnabled
                    onEntered: page.surfaceState.enterControlHover("companion-switcher-toggle")
                    onExited: page.surfaceState.leaveControlHover("companion-switcher-toggle")
                    onClicked: page.model.toggleSwitcher()
                }
                PlumoraFocusTarget {
                    name: page.model.switcherHelpText
                    enabled: page.model.switcherEnabled
                    selectable: true
                    selected: page.model.switcherActive
                    ringRadius: width / 2
                    onActivated: page.model.toggleSwitcher()
                }
            }
        }

        // Body: the switcher grid, or the three actions.
        CompanionSwitcherGrid {
            objectName: "homeSwitcherGrid"
            visible: page.model.mode !== "home"
            width: card.innerWidth
            model: page.model
            theme: page.theme
            surfaceState: page.surfaceState
        }

        Column {
            objectName: "homeActions"
            visible: page.model.mode === "home"
            width: card.innerWidth
            spacing: 12

            Item { width: 1; height: 16 }
            // Talk and chat side by side; chat alone fills the row while the companion cannot
            // hold a voice conversation.
            Row {
                width: parent.width
                spacing: 12

                CompanionCardActionButton {
                    objectName: "homeTalkButton"
                    visible: page.model.talkShown
                    width: parent.width - chatButton.width - parent.spacing
                    hoverID: "home-talk"
                    surfaceState: page.surfaceState
                    symbol: page.model.talkSymbol
                    title: page.model.talkTitle
                    hint: page.model.talkKeyHint
                    helpText: page.model.talkHelpText
                    ink: Qt.rgba(0, 0, 0, 0.85)
                    fill: Qt.rgba(1, 1, 1, page.model.talkFillOpacity)
                    outlined: false
                    Accessible.name: page.model.talkAccessibleName
                    onClicked: page.model.toggleVoice()
                }
                CompanionCardActionButton {
                    id: chatButton
                    objectName: "homeChatButton"
                    width: page.model.talkShown ? implicitWidth : parent.width
                    hoverID: "home-chat"
                    surfaceState: page.surfaceState
                    symbol: "bubble.left.fill"
                    title: ""
                    hint: page.model.chatKeyHint
                    helpText: page.model.chatHelpText
                    ink: page.theme.primaryText
                    Accessible.name: page.model.chatAccessibleName
                    onClicked: page.model.openChat()
                }
            }
            CompanionCardActionButton {
                objectName: "homeNookButton"
                width: parent.width
                hoverID: "home-nook"
                surfaceState: page.surfaceState
                symbol: "sofa.fill"
                title: "Open Nook"
                hint: ""
                trailingSymbol: "arrow.up.right.square"
                helpText: page.model.nookHelpText
                ink: page.theme.primaryText
                onClicked: page.model.openNook()
            }
            PlumoraMenuPanelDivider {
                width: parent.width
                sharedRows: page.surface.menu.sharedRows
            }
        }

        // The update section, while a downloaded update waits.
        Column {
            visible: page.model.updateBannerVisible
            width: card.innerWidth
            spacing: 12

            PlumoraMenuPanelDivider {
                width: parent.width
                sharedRows: page.surface.menu.sharedRows
            }
            Rectangle {
                id: banner
                objectName: "homeUpdateBanner"
                readonly property bool hovered: page.surfaceState.hoveredControlID === "update-ready-banner"
                width: parent.width
                height: bannerRow.implicitHeight + 20
                radius: 14
                color: Qt.rgba(PlumoraChrome.warmTint.r, PlumoraChrome.warmTint.g, PlumoraChrome.warmTint.b,
                               hovered ? 0.14 : 0.08)
                border.width: 1
                border.color: Qt.rgba(PlumoraChrome.warmTint.r, PlumoraChrome.warmTint.g,
                                      PlumoraChrome.warmTint.b, hovered ? 0.32 : 0.25)

                Row {
                    id: bannerRow
                    anchors.centerIn: parent
                    spacing: 6
                    PlumoraSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrow.triangle.2.circlepath.circle.fill"
                        tint: PlumoraChrome.warmTint
                        pointSize: 12
                    }
                    Text {
                        objectName: "homeUpdateBannerText"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: page.model.updateBannerText
                        font.family: PlumoraTypography.body.family
                        font.pixelSize: PlumoraTypography.body.pixelSize
                        color: page.theme.secondaryText
                    }
                }
                CompanionHoverArea {
                    onEntered: page.surfaceState.enterControlHover("update-ready-banner")
                    onExited: page.surfaceState.leaveControlHover("update-ready-banner")
                    onClicked: page.model.installUpdate()
                }
                PlumoraFocusTarget {
                    name: page.model.updateBannerText
                    onActivated: page.model.installUpdate()
                }
            }
        }
    }

    // A companion picked in the onboarding waits here for its confirmation, over the whole card.
    CompanionChooseConfirmView {
        id: chooseConfirm
        anchors.fill: card
        z: 10
        model: page.model
        theme: page.theme
        reduceTransparency: page.surface.reduceTransparency
    }
}
