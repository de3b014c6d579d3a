import QtQuick
import Plumora.DesignSystem

// One day of the journey: its gift, checked when passed, larger today, faded when still to come.
Column {
    id: checkpoint

    required property int day
    // "passed", "current" or "upcoming".
    required property string look
    required property GlassTheme theme

    readonly property bool passed: look === "passed"
    readonly property bool current: look === "current"

    spacing: 4

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 42
        height: 42

        PlumoraSymbol {
            objectName: "questsCheckpointGift"
            anchors.centerIn: parent
            name: "gift.fill"
            // Grey stands for the desaturated look: the software renderer has no effects.
            tint: checkpoint.look === "upcoming" ? "#8e8e93" : PlumoraChrome.accentA
            pointSize: checkpoint.current ? 32 : 30
            opacity: checkpoint.look === "upcoming" ? 0.38 : 1
        }
        PlumoraSymbol {
            objectName: "questsCheckpointBadge"
            visible: checkpoint.passed
            x: parent.width - width - 2
            y: parent.height - height - 2
            name: "checkmark.circle.fill"
            tint: PlumoraChrome.activeStatusTint
            pointSize: 12
        }
    }

    Text {
        objectName: "questsCheckpointLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        textFormat: Text.PlainText
        text: "Day " + checkpoint.day
        font: PlumoraTypography.micro
        color: checkpoint.look === "upcoming" ? checkpoint.theme.withOpacity(checkpoint.theme.primaryText, 0.55)
                                               : checkpoint.theme.primaryText
    }
}
