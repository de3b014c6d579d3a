#pragma once

#include <QColor>

namespace plumora {

// The glass rim and the glass shadow, which darken and strengthen with the theme's depth
// (clamped to 0…1). Rings, strokes and drop shadows of the glass look share them.
namespace GlassEdgeColours {

QColor rimColor(double depth);
QColor shadowColor(double depth);

} // namespace GlassEdgeColours

} // namespace plumora
