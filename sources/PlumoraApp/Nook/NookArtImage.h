#pragma once

#include <QImage>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// One picture of a room, fitted into its frame keeping its aspect ratio (or covering it, cut at the
// sides that overflow) and drawn without smoothing. Given the room's outline, it draws only what lies inside
// it: painted, because the software scene graph clips items to rectangles only. A picture well inside the
// outline's body is drawn unclipped and is not repainted when it moves or scales.
class NookArtImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A nook art address (PlumoraNookArt.source).
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // The room's size, whose notch outline (NookMaskOutline, no inset) bounds the picture; empty
    // for none.
    Q_PROPERTY(QSizeF outlineSize READ outlineSize WRITE setOutlineSize NOTIFY outlineChanged)
    Q_PROPERTY(double outlineTopRadius READ outlineTopRadius WRITE setOutlineTopRadius NOTIFY outlineChanged)
    Q_PROPERTY(double outlineBottomRadius READ outlineBottomRadius WRITE setOutlineBottomRadius NOTIFY
                   outlineChanged)
    // Where the picture's frame lies in the room and its scale about the frame's centre.
    Q_PROPERTY(QPointF frameOrigin READ frameOrigin WRITE setFrameOrigin NOTIFY outlineChanged)
    Q_PROPERTY(double frameScale READ frameScale WRITE setFrameScale NOTIFY outlineChanged)
    // Covers the frame instead of fitting into it: a room's background, whose wallpaper and floor
    // run edge to edge, fills a surface of another shape than the one it was drawn for.
    Q_PROPERTY(bool coversFrame READ coversFrame WRITE setCoversFrame NOTIFY coversFrameChanged)

public:
    explicit NookArtImage(QQuickItem* parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    QSizeF outlineSize() const { return m_outlineSize; }
    void setOutlineSize(QSizeF size);
    double outlineTopRadius() const { return m_topRadius; }
    void setOutlineTopRadius(double radius);
    double outlineBottomRadius() const { return m_bottomRadius; }
    void setOutlineBottomRadius(double radius);
    QPointF frameOrigin() const { return m_frameOrigin; }
    void setFrameOrigin(QPointF origin);
    double frameScale() const { return m_frameScale; }
    void setFrameScale(double scale);
    bool coversFrame() const { return m_coversFrame; }
    void setCoversFrame(bool covers);

    // Where a picture of `imageSize` is drawn in a frame of `frameSize`: centred, fitted inside it
    // or covering it.
    static QRectF drawnRect(QSizeF imageSize, QSizeF frameSize, bool covers);

    // Whether the frame, at `origin` and `scale` in a room of `roomSize`, reaches outside the
    // room's outline.
    static bool reachesOutsideOutline(QSizeF frameSize, QPointF origin, double scale, QSizeF roomSize,
                                      double topRadius, double bottomRadius);

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void outlineChanged();
    void coversFrameChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void load();
    bool clips() const;
    // A change of the outline or of the frame's place: repainted only when the cut may move.
    void outlineMoved(bool clippedBefore);

    QUrl m_source;
    QImage m_image;
    QSizeF m_outlineSize;
    double m_topRadius = 4;
    double m_bottomRadius = 8;
    QPointF m_frameOrigin;
    double m_frameScale = 1;
    bool m_coversFrame = false;
};

} // namespace plumora
