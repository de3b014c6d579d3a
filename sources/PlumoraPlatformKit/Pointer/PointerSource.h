#pragma once

#include <QObject>
#include <QPointF>

#include <chrono>

namespace plumora {

// The pointer at one moment: its place and the buttons held then.
struct PointerState
{
    // In Qt's global coordinates (y down from the top-left of the virtual desktop).
    QPointF location;
    Qt::MouseButtons buttons;
};

// Where the pointer is on the desktop and which of its buttons are held.
class PointerSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~PointerSource() override = default;

    // In Qt's global coordinates. Where moves are reported, it may be the place last read until
    // the move away has been delivered: good for following the pointer, not for acting on it.
    virtual QPointF location() const = 0;
    // The place and the buttons read together from the desktop now, never a place kept from
    // before: what a press is judged on. Ahead of the input events still on their way to the
    // program's windows, never behind them.
    virtual PointerState state() const = 0;
    // Whether `moved` comes whenever the pointer moves; without it, whoever follows the pointer
    // has to poll.
    virtual bool reportsMotion() const { return false; }
    // The desktop's double-click interval: two presses closer together make a double click.
    // Asked at each use, so a change in the desktop's settings counts from the next press.
    virtual std::chrono::milliseconds doubleClickInterval() const = 0;

    // Qt's own default, for a desktop that names none.
    static constexpr std::chrono::milliseconds defaultDoubleClickInterval{400};

signals:
    // The pointer moved (only where reportsMotion()). May come far more often than frames.
    void moved();
};

} // namespace plumora
