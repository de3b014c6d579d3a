import QtQuick
import Plumora.Reminders
import Plumora.Shell

// The note of the day's card, a layer of the stage loaded by its address when it first shows.
DesktopMotivationalNoteCard {
    required property OverlayRoot overlay

    stageState: overlay.parts.stageState
    session: overlay.parts.motivationalNote
}
