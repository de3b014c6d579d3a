import QtQuick
import Plumora.DesignSystem

// The standard card: a flat white wash, no border, no shadow.
Rectangle {
    radius: PlumoraSurfaces.panelCardRadius
    color: PlumoraSurfaces.panelCardFill
}
