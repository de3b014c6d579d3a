import QtQuick
import Plumora.Reminders

// The water reminder's bubble, a layer of the stage loaded by its address while it shows.
DesktopWaterReminderBubble {
    id: layer

    // Handed in by the stage view.
    property WaterReminderSession model: null

    session: layer.model
}
