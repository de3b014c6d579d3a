import QtQuick
import Plumora.Reminders

// The stretch reminder's confirmation bubble: "Yes, I stretched" completes today's stretch
// quest, "Not yet" closes it.
DesktopReminderBubble {
    id: bubble
    objectName: "stretchReminderBubble"

    property StretchReminderSession session: null

    confirming: bubble.session !== null && bubble.session.confirming
    symbol: "figure.flexibility"
    message: "Stretch check! Did you stand up and stretch with me? 🙆"
    secondaryTitle: "Not yet"
    primaryTitle: "Yes, I stretched 🙆"
    onPrimaryClicked: bubble.session.confirm()
    onSecondaryClicked: bubble.session.reset()
}
