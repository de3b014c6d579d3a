import QtQuick
import Plumora.DesignSystem

// A text field's glass: brighter with a stronger hairline while focused.
PlumoraGlassSurface {
    property color tint: PlumoraChrome.brandBlue
    property real cornerRadius: 12
    property bool isFocused: false

    radius: cornerRadius
    style: PlumoraControls.inputField(tint, isFocused)
}
