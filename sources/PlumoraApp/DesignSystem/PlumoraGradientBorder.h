#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// A rounded rectangle's inner border whose colour runs from `topColor` at the top edge to
// `bottomColor` at the bottom; Rectangle's border takes one colour only.
class PlumoraGradientBorder : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY appearanceChanged)

public:
    explicit PlumoraGradientBorder(QQuickItem* parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    QColor topColor() const { return m_topColor; }
    void setTopColor(const QColor& colour);
    QColor bottomColor() const { return m_bottomColor; }
    void setBottomColor(const QColor& colour);

    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    template <typename T> void assign(T& member, const T& value);

    double m_radius = 0;
    double m_lineWidth = 1;
    QColor m_topColor = Qt::white;
    QColor m_bottomColor = Qt::white;
};

} // namespace plumora
