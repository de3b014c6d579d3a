#include "PlumoraApp/DesignSystem/PlumoraGradientBorder.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace plumora {

PlumoraGradientBorder::PlumoraGradientBorder(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &PlumoraGradientBorder::appearanceChanged, this, [this] { update(); });
}

template <typename T> void PlumoraGradientBorder::assign(T& member, const T& value)
{
    if (member == value)
        return;
    member = value;
    emit appearanceChanged();
}

void PlumoraGradientBorder::setRadius(double radius)
{
    assign(m_radius, radius);
}
void PlumoraGradientBorder::setLineWidth(double width)
{
    assign(m_lineWidth, width);
}
void PlumoraGradientBorder::setTopColor(const QColor& colour)
{
    assign(m_topColor, colour);
}
void PlumoraGradientBorder::setBottomColor(const QColor& colour)
{
    assign(m_bottomColor, colour);
}

void PlumoraGradientBorder::paint(QPainter* painter)
{
    if (m_lineWidth <= 0 || width() <= m_lineWidth || height() <= m_lineWidth)
        return;
    // The stroke's centre line sits half a line inside the edge, so the whole line is inside.
    const double inset = m_lineWidth / 2;
    const QRectF outline = boundingRect().adjusted(inset, inset, -inset, -inset);
    const double radius = std::clamp(m_radius - inset, 0.0, std::min(outline.width(), outline.height()) / 2);
    QLinearGradient gradient(boundingRect().topLeft(), boundingRect().bottomLeft());
    gradient.setColorAt(0, m_topColor);
    gradient.setColorAt(1, m_bottomColor);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QBrush(gradient), m_lineWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(outline, radius, radius);
}

} // namespace plumora
