#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>

class QScreen;

namespace plumora {

// Qt scales a screen's size by its device pixel ratio but keeps its top-left corner where the
// X server has it; these convert between the two.
QRect nativeGeometry(const QScreen& screen);
// An X root-window position in Qt's global coordinates. Only meaningful under Qt's xcb platform;
// elsewhere the point is returned as it is.
QPointF nativeToLogical(QPoint native);
// An X root-window rectangle in Qt's global coordinates, scaled by the ratio of the screen that
// holds its top-left corner.
QRectF nativeToLogical(const QRect& native);

} // namespace plumora
