#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// How far a tooltip keeps from the window's edges and from the item it explains, in points.
inline constexpr qreal kToolTipWindowMargin = 6;
inline constexpr qreal kToolTipGap = 3;

// The width a tooltip of natural width `width` takes in a window `windowWidth` wide: all of it,
// or the window less its margins, where the text then wraps.
qreal toolTipWidth(qreal width, qreal windowWidth);

// Where a tooltip of `size` goes for the item at `target` (both in window coordinates) in a
// window of `window`: centred `kToolTipGap` above the item, under it when that shows more of it,
// then pushed inside the window's margins.
QRectF placedToolTip(const QRectF& target, const QSizeF& size, const QSizeF& window);

// `PlumoraToolTipPlacement.width(...)` and `.placed(...)` for the tooltip's view.
class ToolTipPlacementViews : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PlumoraToolTipPlacement)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE qreal width(qreal width, qreal windowWidth) const { return toolTipWidth(width, windowWidth); }
    Q_INVOKABLE QRectF placed(const QRectF& target, const QSizeF& size, const QSizeF& window) const
    {
        return placedToolTip(target, size, window);
    }
};

} // namespace plumora
