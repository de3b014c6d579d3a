#include "PlumoraApp/Nook/NookArtImage.h"

#include "PlumoraApp/Nook/NookMaskOutline.h"

#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QTransform>

namespace plumora {

NookArtImage::NookArtImage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // Pixel art: a scaled frame shows its pixels square.
    setSmooth(false);
    setAntialiasing(false);
}

void NookArtImage::setSource(const QUrl& source)
{
    if (source == m_source)
        return;
    m_source = source;
    if (isComponentComplete())
        load();
    emit sourceChanged();
}

void NookArtImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    load();
}

void NookArtImage::load()
{
    QImage image;
    QQmlEngine* engine = qmlEngine(this);
    if (engine && m_source.scheme() == u"image")
        if (auto* provider = dynamic_cast<QQuickImageProvider*>(engine->imageProvider(m_source.host()))) {
            QSize size;
            image = provider->requestImage(m_source.path(QUrl::FullyDecoded).mid(1), &size, {});
        }
    m_image = image;
    update();
}

void NookArtImage::setOutlineSize(QSizeF size)
{
    if (size == m_outlineSize)
        return;
    const bool before = clips();
    m_outlineSize = size;
    outlineMoved(before);
}

void NookArtImage::setOutlineTopRadius(double radius)
{
    if (radius == m_topRadius)
        return;
    const bool before = clips();
    m_topRadius = radius;
    outlineMoved(before);
}

void NookArtImage::setOutlineBottomRadius(double radius)
{
    if (radius == m_bottomRadius)
        return;
    const bool before = clips();
    m_bottomRadius = radius;
    outlineMoved(before);
}

void NookArtImage::setFrameOrigin(QPointF origin)
{
    if (origin == m_frameOrigin)
        return;
    const bool before = clips();
    m_frameOrigin = origin;
    outlineMoved(before);
}

void NookArtImage::setFrameScale(double scale)
{
    if (scale == m_frameScale)
        return;
    const bool before = clips();
    m_frameScale = scale;
    outlineMoved(before);
}

void NookArtImage::outlineMoved(bool clippedBefore)
{
    if (clippedBefore || clips())
        update();
    emit outlineChanged();
}

void NookArtImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

bool NookArtImage::reachesOutsideOutline(QSizeF frameSize, QPointF origin, double scale, QSizeF roomSize,
                                         double topRadius, double bottomRadius)
{
    const NookMaskOutline outline = NookMaskOutline::make({{0, 0}, roomSize}, 0, topRadius, bottomRadius);
    const QRectF body = outline.rect.adjusted(outline.topFlare, 0, -outline.topFlare, 0);
    const QPointF centre = origin + QPointF(frameSize.width() / 2, frameSize.height() / 2);
    const QRectF drawn(centre.x() - frameSize.width() * scale / 2,
                       centre.y() - frameSize.height() * scale / 2, frameSize.width() * scale,
                       frameSize.height() * scale);
    // Outside the outline lie the strips beside its body and, under the body's straight sides,
    // its rounded bottom corners.
    if (drawn.left() < body.left() || drawn.right() > body.right())
        return true;
    if (drawn.bottom() <= body.bottom() - outline.bottomCorner)
        return false;
    return drawn.left() < body.left() + outline.bottomCorner ||
           drawn.right() > body.right() - outline.bottomCorner;
}

bool NookArtImage::clips() const
{
    return !m_outlineSize.isEmpty() && reachesOutsideOutline(size(), m_frameOrigin, m_frameScale,
                                                             m_outlineSize, m_topRadius, m_bottomRadius);
}

void NookArtImage::paint(QPainter* painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0 || m_frameScale <= 0)
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (clips()) {
        // The room's outline in this frame's own coordinates: undo the scale about the centre and
        // the frame's place.
        const QPointF centre(width() / 2, height() / 2);
        QTransform roomToFrame;
        roomToFrame.translate(centre.x(), centre.y());
        roomToFrame.scale(1 / m_frameScale, 1 / m_frameScale);
        roomToFrame.translate(-(m_frameOrigin.x() + centre.x()), -(m_frameOrigin.y() + centre.y()));
        const QPainterPath outline =
            NookMaskOutline::make({{0, 0}, m_outlineSize}, 0, m_topRadius, m_bottomRadius).path();
        painter->setClipPath(roomToFrame.map(outline));
    }
    painter->drawImage(drawnRect(m_image.size(), size(), m_coversFrame), m_image);
}

QRectF NookArtImage::drawnRect(QSizeF imageSize, QSizeF frameSize, bool covers)
{
    const QSizeF drawn =
        imageSize.scaled(frameSize, covers ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    return {(frameSize.width() - drawn.width()) / 2, (frameSize.height() - drawn.height()) / 2, drawn.width(),
            drawn.height()};
}

void NookArtImage::setCoversFrame(bool covers)
{
    if (m_coversFrame == covers)
        return;
    m_coversFrame = covers;
    update();
    emit coversFrameChanged();
}

} // namespace plumora
