#include "PlumoraApp/Menu/Pages/Home/CompanionPreviewPicture.h"

#include <QPainter>

namespace plumora {

CompanionPreviewPicture::CompanionPreviewPicture(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CompanionPreviewPicture::setPicture(const ComposerPicture& picture)
{
    if (picture.image.cacheKey() == m_image.cacheKey())
        return;
    m_image = picture.image;
    Q_EMIT pictureChanged();
    update();
}

void CompanionPreviewPicture::paint(QPainter* painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF fitted = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}

} // namespace plumora
