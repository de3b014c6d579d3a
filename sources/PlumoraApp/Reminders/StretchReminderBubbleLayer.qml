import QtQuick
import Plumora.Reminders

// The stretch reminder's bubble, a layer of the stage loaded by its address while it shows.
DesktopStretchReminderBubble {
    id: layer

    // Handed in by the stage view.
    property StretchReminderSession model: null

    session: layer.model
}
