#include "PlumoraApp/Shell/TransparentWindowFormat.h"

#include <QQuickWindow>

namespace plumora {

void useTransparentBackground(QQuickWindow& window)
{
    QSurfaceFormat format = window.format();
    format.setAlphaBufferSize(8);
    window.setFormat(format);
    window.setColor(Qt::transparent);
}

} // namespace plumora
