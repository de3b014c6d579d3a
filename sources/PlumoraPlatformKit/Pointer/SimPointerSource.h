#pragma once

#include "PlumoraPlatformKit/Pointer/PointerSource.h"

namespace plumora {

// A pointer that is where the test puts it. It reports each move, as the desktop's does, unless
// a test plays a platform that cannot; its double-click interval is Qt's default until a test
// sets another.
class SimPointerSource final : public PointerSource
{
    Q_OBJECT

public:
    using PointerSource::PointerSource;

    QPointF location() const override { return m_location; }
    PointerState state() const override { return {m_location, m_buttons}; }
    bool reportsMotion() const override { return m_reportsMotion; }
    std::chrono::milliseconds doubleClickInterval() const override { return m_doubleClickInterval; }

    void moveTo(QPointF location)
    {
        m_location = location;
        if (m_reportsMotion)
            emit moved();
    }
    void setPressedButtons(Qt::MouseButtons buttons) { m_buttons = buttons; }
    void setReportsMotion(bool reports) { m_reportsMotion = reports; }
    void setDoubleClickInterval(std::chrono::milliseconds interval) { m_doubleClickInterval = interval; }

private:
    QPointF m_location;
    Qt::MouseButtons m_buttons;
    bool m_reportsMotion = true;
    std::chrono::milliseconds m_doubleClickInterval = defaultDoubleClickInterval;
};

} // namespace plumora
