#include "PlumoraApp/Menu/MenuBackdropPicture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace plumora {

QRectF MenuBackdropPicture::aspectFillSource(QSizeF frame, QSizeF target)
{
    if (frame.isEmpty() || target.isEmpty())
        return QRectF(QPointF(0, 0), frame);
    const double scale = std::max(target.width() / frame.width(), target.height() / frame.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    return QRectF(QPointF((frame.width() - shown.width()) / 2, (frame.height() - shown.height()) / 2), shown);
}

QImage MenuBackdropPicture::makePicture(const QImage& frame, QSize pixels, double cornerRadiusPixels)
{
    if (pixels.isEmpty())
        return frame;
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QRectF bounds(QPointF(0, 0), QSizeF(pixels));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadiusPixels, cornerRadiusPixels);
    painter.setClipPath(shape);
    painter.drawImage(bounds, frame, aspectFillSource(QSizeF(frame.size()), bounds.size()));
    return picture;
}

} // namespace plumora
