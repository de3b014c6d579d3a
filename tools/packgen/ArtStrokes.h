#pragma once

#include "packgen/PackDescription.h"

#include <QBrush>
#include <QPen>
#include <QRadialGradient>
#include <QRectF>

#include <algorithm>

namespace plumora::packgen {

// The figures' dark outline, round at its joins and ends.
inline QPen outlinePen(const Palette& palette, double width)
{
    QPen pen(palette.outline, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Soft shading: a light core toward the upper left, the base colour, a darker rim.
inline QBrush softShade(const QColor& base, const QRectF& box)
{
    QRadialGradient g(box.center() + QPointF(-box.width() * 0.18, -box.height() * 0.22),
                      std::max(box.width(), box.height()) * 0.75);
    g.setColorAt(0.0, base.lighter(112));
    g.setColorAt(0.55, base);
    g.setColorAt(1.0, base.darker(118));
    return QBrush(g);
}

} // namespace plumora::packgen
