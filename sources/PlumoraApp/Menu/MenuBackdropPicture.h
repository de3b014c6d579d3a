#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace plumora::MenuBackdropPicture {

// The part of a `frame`-sized picture that fills `target` keeping its aspect ratio: the middle,
// with what overflows cut equally from both sides. The whole frame when either size is empty.
QRectF aspectFillSource(QSizeF frame, QSizeF target);

// `frame` cropped to fill `pixels` (premultiplied ARGB, as the backdrop paints it), clipped to a
// rounded rectangle of `cornerRadiusPixels`. The frame itself when `pixels` is empty.
QImage makePicture(const QImage& frame, QSize pixels, double cornerRadiusPixels);

} // namespace plumora::MenuBackdropPicture
