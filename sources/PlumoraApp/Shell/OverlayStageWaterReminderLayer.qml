import QtQuick
import Plumora.Reminders
import Plumora.Shell

// The water reminder's bubble, a layer of the stage loaded by its address when it first shows.
DesktopWaterReminderBubble {
    required property OverlayRoot overlay

    stageState: overlay.parts.stageState
    session: overlay.parts.waterReminder
}
