import QtQuick
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Settings

// A permission's row: its symbol, title and subtitle, then a check mark when granted or the
// button that asks the system for it.
Item {
    id: row

    required property string symbol
    required property string title
    required property string subtitle
    // "Enable", "Grant" or "Fix"; empty for a granted permission.
    required property string actionTitle
    required property GlassTheme theme

    signal fixRequested()

    implicitHeight: Math.max(labels.implicitHeight, 28) + 16

    PlumoraSymbol {
        id: icon
        width: 20
        anchors.verticalCenter: parent.verticalCenter
        name: row.symbol
        tint: row.theme.secondaryText
        pointSize: 13
    }

    SettingsLabelColumn {
        id: labels
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        label: row.title
        subtitle: row.subtitle
        theme: row.theme
    }

    Item {
        id: trailing
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: row.actionTitle.length === 0 ? 28 : pill.implicitWidth
        height: 28

        PlumoraMenuPermissionStatusOrb {
            objectName: "permissionGrantedOrb"
            visible: row.actionTitle.length === 0
            anchors.centerIn: parent
            symbol: "checkmark"
            tint: PlumoraChrome.activeStatusTint
            size: 28
        }

        PlumoraTagPill {
            id: pill
            objectName: "permissionActionPill"
            visible: row.actionTitle.length > 0
            anchors.verticalCenter: parent.verticalCenter
            title: row.actionTitle
            tint: PlumoraChrome.accentB
            isActive: true
            textFont: PlumoraTypography.meta
            dark: row.theme.dark

            TapHandler { onTapped: row.fixRequested() }
            PlumoraFocusTarget {
                name: pill.title
                ringRadius: height / 2
                onActivated: row.fixRequested()
            }
        }
    }
}
