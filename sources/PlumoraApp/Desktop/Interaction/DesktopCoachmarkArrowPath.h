#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The points of the onboarding coachmark's arrow in a rectangle (y grows downwards): an S-shaped
// curve from the card down to the companion and the two strokes of its arrowhead.
struct DesktopCoachmarkArrowPoints
{
    QPointF start;
    QPointF control1;
    QPointF control2;
    QPointF tip;
    QPointF headLeft;
    QPointF headRight;

    bool operator==(const DesktopCoachmarkArrowPoints&) const = default;
};

DesktopCoachmarkArrowPoints desktopCoachmarkArrowPoints(const QRectF& rect);

// The arrow's points for a view of `size`, for the shape that strokes them. Main thread.
class DesktopCoachmarkArrowPath : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY pathChanged)
    Q_PROPERTY(QPointF start READ start NOTIFY pathChanged)
    Q_PROPERTY(QPointF control1 READ control1 NOTIFY pathChanged)
    Q_PROPERTY(QPointF control2 READ control2 NOTIFY pathChanged)
    Q_PROPERTY(QPointF tip READ tip NOTIFY pathChanged)
    Q_PROPERTY(QPointF headLeft READ headLeft NOTIFY pathChanged)
    Q_PROPERTY(QPointF headRight READ headRight NOTIFY pathChanged)

public:
    using QObject::QObject;

    QSizeF size() const { return m_size; }
    void setSize(const QSizeF& size);
    QPointF start() const { return m_points.start; }
    QPointF control1() const { return m_points.control1; }
    QPointF control2() const { return m_points.control2; }
    QPointF tip() const { return m_points.tip; }
    QPointF headLeft() const { return m_points.headLeft; }
    QPointF headRight() const { return m_points.headRight; }

Q_SIGNALS:
    void pathChanged();

private:
    QSizeF m_size;
    DesktopCoachmarkArrowPoints m_points = desktopCoachmarkArrowPoints({});
};

} // namespace plumora
