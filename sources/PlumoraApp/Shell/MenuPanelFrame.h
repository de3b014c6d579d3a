#pragma once

#include "PlumoraApp/Shell/ClockAnimation.h"
#include "PlumoraApp/Shell/MenuPanelPlacement.h"
#include "PlumoraApp/Shell/MenuPanelPosition.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <utility>

class QSystemTrayIcon;
class QWindow;

namespace plumora {

class Clock;
class ScreenProvider;
class UserDefaults;
class WindowManagerHints;

struct MenuPanelFrameParts
{
    Clock& clock;
    // Where the user's place for the panel is kept across launches.
    UserDefaults& defaults;
    const ScreenProvider& screens;
    // Its frame is the status item's, when the tray reports one.
    const QSystemTrayIcon& trayIcon;
    QWindow& panel;
    // Holds the panel where it is put: i3 maps a frameless window lower and to the right, by the
    // title bar and border it then takes away.
    const WindowManagerHints& windowManager;
};

// Where the tray's menu panel stands: under the tray icon (or the click that stands in for it),
// on the screen that holds it, at the place the user dragged it to while that place still fits,
// or centred as the guest's sign-in menu; and the panel's moves there, by a drag or back to the
// default place. The fades and the panel's size reports are the controller's; it asks this part
// for the frame. Main thread.
class MenuPanelFrame
{
public:
    static constexpr Duration resetMoveDuration = std::chrono::milliseconds(850);
    // Trays that do not say where their icon is: the icon is taken to lie within this distance of
    // the click that activated it.
    static constexpr double trayClickSlop = 20;

    explicit MenuPanelFrame(const MenuPanelFrameParts& parts);

    // The tray's icon was clicked at `click` (global, y down) by a tray that does not report the
    // icon's frame: the click is where the icon is, as long as it is on a desktop panel.
    void noteTrayClick(QPointF click);

    // The tray icon's frame, or what stands in for it; absent with no screen at all.
    std::optional<StatusItemGeometry> statusItem() const;
    MenuPanelPlacement placement() const;
    // The status item's frame; an empty rectangle with no screen at all.
    QRectF statusButtonFrameOnScreen() const;
    std::optional<QPointF> anchoredTopLeft(QSizeF size) const { return placement().anchoredTopLeft(size); }
    // The frame the panel must take for `size` now, `guestMenu` when it is the guest's sign-in
    // menu; absent: leave the panel where it is. A remembered place that no longer fits is
    // clamped (and stored so), one left by accident at the default place is forgotten.
    std::optional<QRectF> resolvedFrame(QSizeF size, bool guestMenu);
    // Moves the panel to the frame resolved for `size`, unless it is moving back to its default
    // place.
    void place(QSizeF size, bool guestMenu);
    // Moves the panel to `frame`, onto the screen that holds it when it is hidden.
    void setFrame(const QRectF& frame);

    // The place the user dragged the panel to.
    const std::optional<QPointF>& customTopLeft() const { return m_position.customTopLeft(); }
    // Forgets that place and any drag under way.
    void forgetCustomPlace();
    // Moves the shown panel from where it stands to its default place, over 0.85 s.
    void moveBackToDefault();
    bool isMovingBack() const { return m_movingBack; }
    void stopMovingBack();

    bool isDragging() const { return m_dragPointerOffset.has_value(); }
    // Holds the panel where `pointer` grabbed it.
    void beginDrag(QPointF pointer);
    // Follows the pointer, kept inside the screen; the place is not stored until the drag ends.
    void dragTo(QPointF pointer);
    // Stores the place the panel was left at and lets go of it.
    void settle();
    // A grab on the shown panel's header and a point to drag it to, clearly apart from where it
    // stands and inside its screen's visible frame (up to 160 across and 120 down or up); absent
    // when there is less than 24 of room either way.
    std::optional<std::pair<QPointF, QPointF>> distinctDrag() const;

private:
    const ScreenProvider& m_screens;
    const QSystemTrayIcon& m_trayIcon;
    QWindow& m_panel;
    const WindowManagerHints& m_windowManager;
    MenuPanelPosition m_position;
    // Pointer minus the panel's top-left, fixed when a drag starts.
    std::optional<QPointF> m_dragPointerOffset;
    // Where the activating click was, for trays that do not report the icon's frame.
    std::optional<QRectF> m_trayClickFrame;
    ClockAnimation m_moveBack;
    bool m_movingBack = false;
};

} // namespace plumora
