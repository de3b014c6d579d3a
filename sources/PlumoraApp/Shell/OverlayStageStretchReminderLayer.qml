import QtQuick
import Plumora.Reminders
import Plumora.Shell

// The stretch reminder's bubble, a layer of the stage loaded by its address when it first shows.
DesktopStretchReminderBubble {
    required property OverlayRoot overlay

    stageState: overlay.parts.stageState
    session: overlay.parts.stretchReminder
}
