#pragma once

#include <QRectF>

#include <algorithm>
#include <optional>

namespace plumora {

// The union of points and rectangles, starting empty. Unlike QRectF::united, a single point
// (a rectangle of no size) counts: the bounds of one vertex are that vertex.
class NativeSpineBounds
{
public:
    void add(double x, double y)
    {
        if (!m_any) {
            m_minX = m_maxX = x;
            m_minY = m_maxY = y;
            m_any = true;
            return;
        }
        m_minX = std::min(m_minX, x);
        m_maxX = std::max(m_maxX, x);
        m_minY = std::min(m_minY, y);
        m_maxY = std::max(m_maxY, y);
    }
    void add(const QRectF& rect)
    {
        add(rect.x(), rect.y());
        add(rect.x() + rect.width(), rect.y() + rect.height());
    }
    // None while nothing was added.
    std::optional<QRectF> rect() const
    {
        if (!m_any)
            return std::nullopt;
        return QRectF(m_minX, m_minY, m_maxX - m_minX, m_maxY - m_minY);
    }

private:
    bool m_any = false;
    double m_minX = 0;
    double m_minY = 0;
    double m_maxX = 0;
    double m_maxY = 0;
};

} // namespace plumora
