import QtQuick
import Plumora.Reminders

// The water reminder's bubble: "I drank" completes the water mission it names, "Not now"
// closes it.
DesktopReminderBubble {
    id: bubble
    objectName: "waterReminderBubble"

    property WaterReminderSession session: null

    confirming: bubble.session !== null && bubble.session.confirming
    symbol: "drop.fill"
    message: "Hydration check! Grab some water with me. 💧"
    secondaryTitle: "Not now"
    primaryTitle: "I drank 💧"
    onPrimaryClicked: bubble.session.confirm()
    onSecondaryClicked: bubble.session.reset()
}
