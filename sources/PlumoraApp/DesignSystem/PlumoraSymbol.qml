import QtQuick
import Plumora.DesignSystem

// A system symbol drawn in one colour from the bundle's glyphs.
Image {
    id: symbol

    // The symbol's name ("xmark", "chevron.right").
    required property string name
    property color tint: "black"
    property real pointSize: 18

    width: pointSize
    height: pointSize
    sourceSize.width: pointSize * 2
    sourceSize.height: pointSize * 2
    fillMode: Image.PreserveAspectFit
    smooth: true
    source: PlumoraSymbols.source(name, tint)
}
