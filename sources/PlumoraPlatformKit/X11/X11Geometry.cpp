#include "PlumoraPlatformKit/X11/X11Geometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace plumora {

QRect nativeGeometry(const QScreen& screen)
{
    const QRect geometry = screen.geometry();
    const qreal ratio = screen.devicePixelRatio();
    return QRect(geometry.topLeft(), (QSizeF(geometry.size()) * ratio).toSize());
}

QPointF nativeToLogical(QPoint native)
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return native;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect nativeRect = nativeGeometry(*screen);
        if (!nativeRect.contains(native))
            continue;
        const QPointF offset = QPointF(native - nativeRect.topLeft()) / screen->devicePixelRatio();
        return QPointF(nativeRect.topLeft()) + offset;
    }
    return native;
}

QRectF nativeToLogical(const QRect& native)
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return QRectF(native);
    qreal ratio = 1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (nativeGeometry(*screen).contains(native.topLeft())) {
            ratio = screen->devicePixelRatio();
            break;
        }
    }
    return QRectF(nativeToLogical(native.topLeft()), QSizeF(native.size()) / ratio);
}

} // namespace plumora
