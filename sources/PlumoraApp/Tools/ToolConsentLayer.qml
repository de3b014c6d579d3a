import QtQuick
import Plumora.Tools

// The tools' first-use question as a child of the overlay root: a dialog window of its own above
// the desktop, loaded by its address when the tools first ask, and kept.
ToolConsentWindow {
    id: layer
    required property ToolConsent model

    consent: layer.model
}
