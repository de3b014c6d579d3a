import QtQuick
import Plumora.Account
import Plumora.DesignSystem

// One of the two mode buttons. The button of the form shown submits it (and answers Return);
// the other only switches the form.
PlumoraSignInPressable {
    id: button

    required property PlumoraSignInPageContext page
    // The form this button stands for: "signIn" or "createAccount".
    required property string mode

    readonly property var look: PlumoraSignInLook.actionButton(mode, page.profileAuth.mode, page.profileAuth.pending,
                                                               page.profileAuth.walletPending)
    readonly property color ink: look.isActive ? page.theme.activeText : page.theme.primaryText

    isHovered: page.surfaceState.hoveredControlID === look.hoverID
    reduceMotion: page.reduceMotion
    isEnabled: look.enabled
    accessibleName: look.title
    defaultAction: look.isActive && !page.fieldHasFocus
    implicitHeight: label.implicitHeight + 20
    onHoverEntered: page.surfaceState.enterControlHover(look.hoverID)
    onHoverExited: page.surfaceState.leaveControlHover(look.hoverID)
    onActivated: look.isActive ? page.submitRequested() : page.modeRequested(mode)

    PlumoraSelectablePanelBackground {
        anchors.fill: parent
        tint: PlumoraSignInLook.accentC
        isActive: button.look.isActive
        isHovered: button.isHovered
        cornerRadius: 15
    }

    Row {
        id: label
        anchors.centerIn: parent
        spacing: 8

        Item {
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter

            PlumoraSignInProgress {
                objectName: "actionProgress"
                anchors.centerIn: parent
                visible: button.look.showsProgress
                tint: "white"
            }
            PlumoraSymbol {
                objectName: "actionSymbol"
                anchors.centerIn: parent
                visible: !button.look.showsProgress
                name: button.look.symbol
                pointSize: 12
                tint: button.ink
            }
        }

        Text {
            objectName: "actionTitle"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: button.look.title
            font: PlumoraTypography.bodyStrong
            color: button.ink
        }
    }
}
