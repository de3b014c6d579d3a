import QtQuick
import Plumora.Reminders

// The note of the day's card, a layer of the stage loaded by its address while it shows.
DesktopMotivationalNoteCard {
    id: layer

    // Handed in by the stage view.
    property MotivationalNoteSession model: null

    session: layer.model
}
