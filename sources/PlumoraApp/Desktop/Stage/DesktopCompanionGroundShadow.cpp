#include "PlumoraApp/Desktop/Stage/DesktopCompanionGroundShadow.h"

#include "PlumoraApp/Desktop/Stage/GroundShadowPicture.h"
#include "PlumoraApp/Desktop/Stage/GroundShadowPictures.h"

#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

namespace plumora {

DesktopCompanionGroundShadow::DesktopCompanionGroundShadow(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setEnabled(false);
}

void DesktopCompanionGroundShadow::setBlurRadius(qreal radius)
{
    if (qFuzzyCompare(m_blurRadius, radius))
        return;
    m_blurRadius = radius;
    emit blurRadiusChanged();
    update();
}

void DesktopCompanionGroundShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move changes where the whole-pixel picture lands, not only the node's transform.
    update();
}

QSGNode* DesktopCompanionGroundShadow::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(oldNode);
    const QSize ellipse(qRound(width()), qRound(height()));
    const int blur = std::max(0, qRound(m_blurRadius));
    if (ellipse.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (ellipse != m_pictureEllipse || blur != m_pictureBlur) {
        m_picture = m_pictures.picture(ellipse, blur);
        m_pictureEllipse = ellipse;
        m_pictureBlur = blur;
        m_pictureChanged = true;
    }
    if (!node || m_pictureChanged) {
        QSGTexture* texture =
            window()->createTextureFromImage(m_picture, QQuickWindow::TextureHasAlphaChannel);
        if (!texture) {
            delete node;
            return nullptr;
        }
        if (!node) {
            node = window()->createImageNode();
            node->setOwnsTexture(true);
            node->setFiltering(QSGTexture::Nearest);
        }
        node->setTexture(texture);
        m_pictureChanged = false;
    }
    // The ellipse's top left on whole scene pixels, centred on this item's own (fractional) box.
    const int reach = GroundShadowPicture::blurReach(blur);
    const QPointF sceneOrigin = mapToScene(QPointF(0, 0));
    const QPointF ellipseInScene(std::round(sceneOrigin.x() + (width() - ellipse.width()) / 2),
                                 std::round(sceneOrigin.y() + (height() - ellipse.height()) / 2));
    const QPointF topLeft = ellipseInScene - sceneOrigin - QPointF(reach, reach);
    node->setRect(QRectF(topLeft, QSizeF(m_picture.size())));
    return node;
}

} // namespace plumora
