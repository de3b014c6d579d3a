import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plumora.Tools

// The tools' first-use question as a small dialog window of its own: shown while the consent
// asks, answered with Allow or Don't Allow. Closing the window is no answer; the question shows
// again at the next call.
Window {
    id: dialog
    objectName: "toolConsentWindow"

    property ToolConsent consent: null
    // The desktop's order of a dialog's answers: Allow before Don't Allow, or after it.
    property bool allowComesFirst: true

    title: "Fablewisp Permission"
    flags: Qt.Dialog | Qt.WindowStaysOnTopHint
    width: 420
    height: column.implicitHeight + 40
    minimumWidth: 320
    visible: dialog.consent !== null && dialog.consent.asking
    color: palette.window

    onVisibleChanged: {
        if (dialog.visible) {
            dialog.x = (Screen.width - dialog.width) / 2
            dialog.y = (Screen.height - dialog.height) / 3
            dialog.requestActivate()
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Label {
            objectName: "toolConsentTitle"
            Layout.fillWidth: true
            text: dialog.consent ? dialog.consent.title : ""
            font.bold: true
            font.pixelSize: 16
            wrapMode: Text.WordWrap
        }

        Label {
            Layout.fillWidth: true
            text: dialog.consent ? dialog.consent.message : ""
            wrapMode: Text.WordWrap
        }

        // Declared Don't Allow first; laid out the other way round where Allow comes first.
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            layoutDirection: dialog.allowComesFirst ? Qt.RightToLeft : Qt.LeftToRight

            Button {
                objectName: "toolConsentDeny"
                text: "Don't Allow"
                onClicked: dialog.consent.answer(false)
            }

            Button {
                objectName: "toolConsentAllow"
                text: "Allow"
                highlighted: true
                focus: true
                onClicked: dialog.consent.answer(true)
                Keys.onReturnPressed: dialog.consent.answer(true)
            }
        }
    }
}
