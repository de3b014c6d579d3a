#pragma once

#include "PlumoraPlatformKit/Pointer/PointerSource.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace plumora {

class X11Connection;

// The pointer as the X server has it. Without a display: at the origin, no buttons held. Motion
// comes from XInput 2 on the root window: raw events, which arrive over every window, and the
// pointer's own motion and crossings of the root, which a warp makes too; without XInput 2 it
// is not reported. The program's own windows take the pointer's events before the root does
// (Qt selects them there, which ends their way up), so a warp across one of them shows only on
// Qt's connection: those events count as moves too. Where motion is reported, the location read
// once is kept until the next move: followers that re-read a resting pointer on every frame cost
// no round trip. That move reaches us later than the server made it, so state() always asks the
// server.
class DesktopPointerSource final : public PointerSource, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit DesktopPointerSource(std::shared_ptr<X11Connection> x11, QObject* parent = nullptr);
    ~DesktopPointerSource() override;

    QPointF location() const override;
    PointerState state() const override;
    bool reportsMotion() const override { return m_inputOpcode != 0; }
    // The settings daemon's, as Qt's style hints carry it.
    std::chrono::milliseconds doubleClickInterval() const override;

private:
    bool selectMotion();
    void handleEvent(const xcb_generic_event_t* event);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool isPointerEvent(const xcb_generic_event_t* event) const;
    struct NativeState
    {
        QPoint native;
        Qt::MouseButtons buttons;
    };
    NativeState query() const;

    std::shared_ptr<X11Connection> m_x11;
    std::uint8_t m_inputOpcode = 0;
    // Where the pointer rests since the last reported move, once read.
    mutable std::optional<QPoint> m_restingAt;
};

} // namespace plumora
