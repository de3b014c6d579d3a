import QtQuick
import QtQuick.Layouts
import Plumora.DesignSystem

// A notice near the top of the friends card: an icon badge, the text and, for the inbound
// banner, a dismiss button. Read by accessibility as one sentence.
Item {
    id: banner

    required property string symbol
    required property color symbolTint
    required property color fill
    required property color rim
    required property color badgeFill
    required property color badgeRim
    required property real badgeRimWidth
    required property string title
    property string body: ""
    property int titleLines: 1
    required property string accessibleLabel
    required property GlassTheme theme
    property bool dismissible: false
    property bool reduceMotion: false

    signal dismissed()

    implicitHeight: row.implicitHeight + 20
    clip: true
    // Fades in and out over 0.22 s; at once under reduced motion.
    opacity: visible ? 1 : 0
    Behavior on opacity {
        enabled: !banner.reduceMotion
        NumberAnimation {
            duration: 220
            easing.type: Easing.InOutQuad
        }
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: banner.accessibleLabel

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: banner.fill
        border.width: 1
        border.color: banner.rim
    }

    RowLayout {
        id: row
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 10

        Item {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            Accessible.ignored: true

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: banner.badgeFill
                border.width: banner.badgeRimWidth
                border.color: banner.badgeRim
            }

            PlumoraSymbol {
                anchors.centerIn: parent
                name: banner.symbol
                tint: banner.symbolTint
                pointSize: 11
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "friendsBannerTitle"
                Layout.fillWidth: true
                text: banner.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: banner.titleLines
                elide: Text.ElideRight
                font: PlumoraTypography.label
                color: banner.theme.primaryText
            }

            Text {
                visible: banner.body !== ""
                Layout.fillWidth: true
                text: banner.body
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: PlumoraTypography.caption
                color: Qt.rgba(banner.theme.secondaryText.r, banner.theme.secondaryText.g,
                               banner.theme.secondaryText.b, banner.theme.secondaryText.a * 0.85)
            }
        }

        Item {
            objectName: "friends.inbound.banner.dismiss"
            visible: banner.dismissible
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.08)
                border.width: 0.5
                border.color: Qt.rgba(1, 1, 1, 0.15)
            }

            PlumoraSymbol {
                anchors.centerIn: parent
                name: "xmark"
                tint: banner.theme.secondaryText
                pointSize: 10
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: banner.dismissed()
            }
            PlumoraFocusTarget {
                name: qsTr("Dismiss inbound friend request banner")
                ringRadius: 12
                onActivated: banner.dismissed()
            }
        }
    }
}
