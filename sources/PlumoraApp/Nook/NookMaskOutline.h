#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace plumora {

// The notch-shaped outline the nook is clipped to: the top edge spans the whole rectangle and
// flares down into a body `topFlare` narrower on each side, whose bottom corners are rounded by
// `bottomCorner`. Both are limited by the rectangle's height (0.45 and 0.7 of it).
struct NookMaskOutline
{
    QRectF rect;
    double topFlare = 0;
    double bottomCorner = 0;

    static NookMaskOutline make(const QRectF& bounds, double insetAmount, double topRadius,
                                double bottomRadius);
    QPainterPath path() const;
    // The same outline as SVG path data, for a QML Shape.
    QString svgPath() const;
};

} // namespace plumora
