#pragma once

#include <QObject>
#include <QPointF>

namespace plumora {

// Where the pointer is on the desktop and which of its buttons are held.
class PointerSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~PointerSource() override = default;

    // In Qt's global coordinates (y down from the top-left of the virtual desktop).
    virtual QPointF location() const = 0;
    virtual Qt::MouseButtons pressedButtons() const = 0;
    // Whether `moved` comes whenever the pointer moves; without it, whoever follows the pointer
    // has to poll.
    virtual bool reportsMotion() const { return false; }

signals:
    // The pointer moved (only where reportsMotion()). May come far more often than frames.
    void moved();
};

} // namespace plumora
