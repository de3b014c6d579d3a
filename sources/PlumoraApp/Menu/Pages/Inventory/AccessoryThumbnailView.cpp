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
    if (m_tile)
        paintFitted(*painter, m_tile->thumbnail.image(), size());
}

void AccessoryThumbnailView::paintFitted(QPainter& painter, const QImage& image, const QSizeF& area)
{
    if (image.isNull())
        return;
    const QSizeF fitted = QSizeF(image.size()).scaled(area, Qt::KeepAspectRatio);
    const QRectF target((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2,
                        fitted.width(), fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

} // namespace plumora
