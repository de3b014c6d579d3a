pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Friends

// The inline panel for adding or removing a friend by public ID: the user's own ID to share, the
// field, its action button, the line under it and the removal question.
Item {
    id: panel
    objectName: "friendsAddPanel"

    required property FriendsAddPanelModel model
    required property GlassTheme theme
    required property MenuSurfaceState surfaceState
    required property bool reduceMotion

    function colour(role: string): color {
        switch (role) {
        case "destructiveTint": return PlumoraChrome.destructiveTint
        case "warmTint": return PlumoraChrome.warmTint
        case "secondaryText": return panel.theme.secondaryText
        default: return PlumoraChrome.accentA
        }
    }
    function faded(c: color, opacity: real): color {
        return Qt.rgba(c.r, c.g, c.b, c.a * opacity)
    }

    implicitHeight: column.implicitHeight + 28
    clip: true
    // Comes in fading and growing from 95 % at its top edge; at once under reduced motion.
    transformOrigin: Item.Top
    scale: visible || panel.reduceMotion ? 1 : 0.95
    opacity: visible || panel.reduceMotion ? 1 : 0
    Behavior on scale {
        enabled: !panel.reduceMotion
        PlumoraMenuSpring {
            response: 0.24
            dampingFraction: 0.82
        }
    }
    Behavior on opacity {
        enabled: !panel.reduceMotion
        PlumoraMenuSpring {
            response: 0.24
            dampingFraction: 0.82
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.25)
    }

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 8

        Item {
            objectName: "friendsOwnIDChip"
            visible: panel.model.ownIDShown
            Layout.fillWidth: true
            implicitHeight: chipRow.implicitHeight + 20
            clip: true

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.12)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.25)
            }

            RowLayout {
                id: chipRow
                x: 12
                y: 10
                width: parent.width - 24
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3

                    Text {
                        text: qsTr("Your Fablewisp ID")
                        textFormat: Text.PlainText
                        font: PlumoraTypography.micro
                        color: panel.theme.secondaryText
                    }

                    Text {
                        objectName: "friendsOwnID"
                        Layout.fillWidth: true
                        text: panel.model.ownID
                        textFormat: Text.PlainText
                        font: PlumoraTypography.label
                        color: panel.theme.primaryText
                        fontSizeMode: Text.HorizontalFit
                        minimumPointSize: PlumoraTypography.label.pointSize * 0.8
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }

                Item {
                    objectName: "friends.header.plumoraID.copy"
                    Layout.preferredWidth: 34
                    Layout.preferredHeight: 34

                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: Qt.rgba(1, 1, 1, 0.14)
                        border.width: 0.9
                        border.color: Qt.rgba(1, 1, 1, 0.5)
                    }

                    PlumoraSymbol {
                        anchors.centerIn: parent
                        name: "doc.on.doc"
                        tint: PlumoraChrome.accentA
                        pointSize: 12
                    }

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: panel.model.copyOwnID()
                    }
                    PlumoraFocusTarget {
                        name: qsTr("Copy Fablewisp ID")
                        ringRadius: 10
                        onActivated: panel.model.copyOwnID()
                    }
                }
            }
        }

        Text {
            text: qsTr("Add or Remove by User ID")
            textFormat: Text.PlainText
            font: PlumoraTypography.body
            color: panel.theme.primaryText
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            TextField {
                id: field
                objectName: "friendsUserIDField"
                readonly property bool isFocused: panel.surfaceState.focusedField === "friendUserID"
                Layout.fillWidth: true
                placeholderText: qsTr("friendname#0000")
                Accessible.name: qsTr("Add or Remove by User ID")
                placeholderTextColor: panel.faded(panel.theme.secondaryText, 0.82)
                text: panel.model.draft
                font: PlumoraTypography.body
                color: panel.theme.primaryText
                selectByMouse: true
                leftPadding: 12
                rightPadding: 12
                topPadding: 8
                bottomPadding: 8
                background: Item {
                    PlumoraGlassInputFieldBackground {
                        anchors.fill: parent
                        tint: panel.colour(panel.model.buttonColour)
                        isFocused: field.isFocused
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: "transparent"
                        border.width: 1
                        border.color: panel.faded(panel.colour(panel.model.rimColour), panel.model.rimOpacity)
                    }
                }
                onTextEdited: panel.model.draft = text
                onActiveFocusChanged: if (activeFocus && !isFocused) panel.surfaceState.focusedField = "friendUserID"
                // Only the field shown takes the keyboard: the panel's measuring copy of the page, which is
                // disabled, would hand the focus on to whatever follows it.
                onIsFocusedChanged: if (isFocused && !activeFocus && enabled) forceActiveFocus()
                Component.onCompleted: if (isFocused && enabled) forceActiveFocus()
                Keys.onReturnPressed: event => {
                    event.accepted = true
                    panel.model.submit()
                }
                Keys.onEnterPressed: event => {
                    event.accepted = true
                    panel.model.submit()
                }
            }

            Item {
                objectName: "friendsAddActionButton"
                Layout.preferredWidth: 34
                Layout.preferredHeight: 34
                opacity: panel.model.buttonEnabled ? 1 : 0.72

                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: panel.faded(panel.colour(panel.model.buttonColour), panel.model.buttonFillOpacity)
                    border.width: 0.8
                    border.color: panel.faded(panel.colour(panel.model.buttonColour), panel.model.buttonRimOpacity)
                }

                PlumoraSymbol {
                    anchors.centerIn: parent
                    name: panel.model.buttonSymbol
                    tint: "white"
                    pointSize: 13
                }

                MouseArea {
                    anchors.fill: parent
                    enabled: panel.model.buttonEnabled
                    cursorShape: Qt.PointingHandCursor
                    onClicked: panel.model.submit()
                }
                PlumoraFocusTarget {
                    enabled: panel.model.buttonEnabled
                    name: panel.model.buttonAccessibilityLabel
                    ringRadius: 10
                    onActivated: panel.model.submit()
                }
            }
        }

        RowLayout {
            objectName: "friendsAddPanelLine"
            Layout.fillWidth: true
            spacing: 4

            PlumoraSymbol {
                visible: panel.model.lineSymbol !== ""
                name: panel.model.lineSymbol === "" ? "clock" : panel.model.lineSymbol
                tint: panel.colour(panel.model.lineColour)
                pointSize: 10
            }

            Text {
                objectName: "friendsAddPanelLineText"
                Layout.fillWidth: true
                text: panel.model.lineText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: PlumoraTypography.micro
                color: panel.colour(panel.model.lineColour)
            }
        }

        Item {
            objectName: "friendsRemovalBox"
            visible: panel.model.removalShown
            Layout.fillWidth: true
            implicitHeight: removal.implicitHeight + 20

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: panel.faded(PlumoraChrome.destructiveTint, 0.08)
                border.width: 0.5
                border.color: panel.faded(PlumoraChrome.destructiveTint, 0.18)
            }

            ColumnLayout {
                id: removal
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 8

                Text {
                    Layout.fillWidth: true
                    text: panel.model.removalQuestion
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: PlumoraTypography.caption
                    color: panel.theme.primaryText
                }

                Row {
                    spacing: 8

                    FriendsInlineActionButton {
                        objectName: "friendsRemovalConfirm"
                        title: qsTr("Remove")
                        tint: PlumoraChrome.destructiveTint
                        isPrimary: true
                        onActivated: panel.model.confirmRemoval()
                    }

                    FriendsInlineActionButton {
                        objectName: "friendsRemovalCancel"
                        title: qsTr("Cancel")
                        tint: panel.theme.secondaryText
                        onActivated: panel.model.cancelRemoval()
                    }
                }
            }
        }
    }
}
