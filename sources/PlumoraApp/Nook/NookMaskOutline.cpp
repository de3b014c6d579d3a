#include "PlumoraApp/Nook/NookMaskOutline.h"

#include <algorithm>

namespace plumora {

NookMaskOutline NookMaskOutline::make(const QRectF& bounds, double insetAmount, double topRadius,
                                      double bottomRadius)
{
    NookMaskOutline outline;
    outline.rect = bounds.adjusted(insetAmount, insetAmount, -insetAmount, -insetAmount);
    outline.topFlare = std::min(topRadius, 0.45 * outline.rect.height());
    outline.bottomCorner = std::min(bottomRadius, 0.7 * outline.rect.height());
    return outline;
}

QPainterPath NookMaskOutline::path() const
{
    const double t = topFlare;
    const double b = bottomCorner;
    const QRectF& r = rect;
    QPainterPath path({r.left(), r.top()});
    path.quadTo({r.left() + t, r.top()}, {r.left() + t, r.top() + t});
    path.lineTo(r.left() + t, r.bottom() - b);
    path.quadTo({r.left() + t, r.bottom()}, {r.left() + t + b, r.bottom()});
    path.lineTo(r.right() - t - b, r.bottom());
    path.quadTo({r.right() - t, r.bottom()}, {r.right() - t, r.bottom() - b});
    path.lineTo(r.right() - t, r.top() + t);
    path.quadTo({r.right() - t, r.top()}, {r.right(), r.top()});
    path.closeSubpath();
    return path;
}

QString NookMaskOutline::svgPath() const
{
    const double t = topFlare;
    const double b = bottomCorner;
    const QRectF& r = rect;
    const auto n = [](double value) { return QString::number(value, 'f', 3); };
    return QStringLiteral(
               "M %1 %2 Q %3 %2 %3 %4 L %3 %5 Q %3 %6 %7 %6 L %8 %6 Q %9 %6 %9 %5 L %9 %4 Q %9 %2 %10 %2 Z")
        .arg(n(r.left()), n(r.top()), n(r.left() + t), n(r.top() + t), n(r.bottom() - b), n(r.bottom()),
             n(r.left() + t + b), n(r.right() - t - b), n(r.right() - t))
        .arg(n(r.right()));
}

} // namespace plumora
