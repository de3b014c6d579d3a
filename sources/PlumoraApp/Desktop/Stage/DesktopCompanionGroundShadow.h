#pragma once

#include "PlumoraApp/Desktop/Stage/GroundShadowPictures.h"

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The companion's ground shadow: a blurred ellipse the size of this item. The picture is made
// once per whole-pixel size and blur, kept among the recent ones, and drawn unscaled at whole
// pixels, so a redraw of the figure above it copies pixels instead of filling a gradient again.
// It takes no clicks.
class DesktopCompanionGroundShadow : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // How far the shadow's edge is softened, in pixels.
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY blurRadiusChanged)

public:
    explicit DesktopCompanionGroundShadow(QQuickItem* parent = nullptr);

    qreal blurRadius() const { return m_blurRadius; }
    void setBlurRadius(qreal radius);

signals:
    void blurRadiusChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    qreal m_blurRadius = 0;
    GroundShadowPictures m_pictures;
    QImage m_picture;
    QSize m_pictureEllipse;
    int m_pictureBlur = -1;
    bool m_pictureChanged = false;
};

} // namespace plumora
