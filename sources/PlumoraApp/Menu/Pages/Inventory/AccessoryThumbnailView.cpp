#include "PlumoraApp/Menu/Pages/Inventory/AccessoryThumbnailView.h"

#include <QPainter>

namespace plumora {

AccessoryThumbnailView::AccessoryThumbnailView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AccessoryThumbnailView::setTile(InventoryAccessoryTile* tile)
{
    if (m_tile == tile)
        return;
    m_tile = tile;
    Q_EMIT tileChanged();
    update();
}

void AccessoryThumbnailView::paint(QPainter* painter)
{
    if (!m_tile || m_tile->thumbnail.isNull())
        return;
    const QImage& image = m_tile->thumbnail;
    QSizeF fitted = QSizeF(image.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
}

} // namespace plumora
