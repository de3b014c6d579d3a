#include "PlumoraApp/Chat/ComposerAttachmentThumbnail.h"

#include <QPainter>
#include <QPainterPath>

namespace plumora {

ComposerAttachmentThumbnail::ComposerAttachmentThumbnail(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ComposerAttachmentThumbnail::setImage(const ComposerPicture& picture)
{
    if (picture.image == m_image)
        return;
    m_image = picture.image;
    Q_EMIT imageChanged();
    update();
}

void ComposerAttachmentThumbnail::paint(QPainter* painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF filled = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - filled.width()) / 2, (height() - filled.height()) / 2, filled.width(),
                        filled.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    constexpr qreal cornerRadius = 3;
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, width(), height()), cornerRadius, cornerRadius);
    painter->setClipPath(rounded);
    painter->drawImage(target, m_image);
}

} // namespace plumora
