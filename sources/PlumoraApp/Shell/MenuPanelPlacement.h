#pragma once

#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace plumora {

// Where the status item sits on the desktop: the tray icon's frame, or what stands in for it.
struct StatusItemGeometry
{
    QRectF frame;
    // The screen the item is on (`ScreenInfo::name`); empty: the screen holding the frame's centre.
    QString screenName;
};

// Where the tray's menu panel may stand: its default place under the status item, the clamping
// that keeps a user-chosen place on a screen, and the centred place of the guest sign-in menu.
// Pure: everything is computed from the screens and the status item given.
//
// Coordinates are Qt's global ones (y down from the top-left of the virtual desktop). The rules
// were first stated for a y-up space whose origin is the primary screen's bottom-left; they are
// mapped here once, by meaning:
// - "the panel's bottom stays 8 above the visible bottom" bounds the top-left's y from below,
//   "the top stays 8 under the visible top" from above; where the two cross, the bottom wins;
// - whole pixels are taken towards the left and towards the bottom of the screen (x rounds
//   down, y rounds up), as the y-up floor did;
// - a rectangle holds its left and bottom edges and not its right and top ones (the y-up rule
//   held the minimum edges);
// - "the screen whose origin is (0, 0)" is the primary screen (`ScreenInfo::isMain`).
class MenuPanelPlacement
{
public:
    // Distance kept from every edge of a visible frame.
    static constexpr double edgeMargin = 8;
    // Between the bottom of the status item and the top of the panel in the default place.
    static constexpr double statusGap = 18;
    // Kept free on each side of the centred guest menu.
    static constexpr double centringInset = 12;
    // A top-left up to this far outside a screen's visible frame still belongs to that screen.
    static constexpr double screenSlack = 64;
    // A user-chosen place this close to the default x, higher than the default place and this
    // close under the visible top was left there by accident: it is forgotten.
    static constexpr double staleHorizontalTolerance = 2;
    static constexpr double staleMinimumRise = 2;
    static constexpr double staleTopTolerance = 12;

    // `screens` in the platform's order; `statusItem` absent when there is nothing to anchor to.
    MenuPanelPlacement(QList<ScreenInfo> screens, std::optional<StatusItemGeometry> statusItem);

    // Where the tray is taken to be on `screen` when nothing says where its icon is: the right
    // end of the top panel; the right end of the bottom panel on a desktop with only a bottom
    // one; the top-right corner of the visible frame without either. A zero-size frame there.
    static StatusItemGeometry trayCorner(const ScreenInfo& screen);
    // Whether `point` lies on a desktop panel: inside a screen's frame, outside its visible
    // frame. A tray's click is there; a pointer reported anywhere else (a stale position under
    // a Wayland compositor) says nothing about where the icon is.
    static bool isOnAPanel(const QList<ScreenInfo>& screens, QPointF point);

    // Half-open as described above.
    static bool holds(const QRectF& rect, QPointF point);
    // The frame of a panel of `size` whose top-left is `topLeft`, in whole pixels.
    static QRectF frameAt(QPointF topLeft, QSizeF size);

    // The visible frame of the status item's screen; absent without an item or when no screen
    // holds it.
    std::optional<QRectF> statusItemVisibleFrame() const;
    // The visible frame of the screen a panel top-left belongs to: the first screen whose visible
    // frame grown by the slack, or whose frame, holds it; else the status item's screen; else the
    // primary screen; else an empty rectangle.
    QRectF visibleFrameForTopLeft(QPointF topLeft) const;
    // The default top-left: centred under the status item and 18 below it, kept 8 inside the
    // visible frame (the right and the bottom bound win). Absent without a status item.
    std::optional<QPointF> anchoredTopLeft(QSizeF panel) const;
    // `topLeft` moved so that a panel of `size` keeps the margin inside the visible frame the
    // point belongs to. Too wide: pinned to the left margin; too tall: to the bottom margin.
    QPointF clampedTopLeft(QPointF topLeft, QSizeF panel) const;
    // The panel centred on the primary screen, at most the visible frame less the insets.
    QRectF centredPersistentFrame(QSizeF panel) const;
    // The centred panel after a change of size while it shows: centred across, its top kept at
    // `top` so that what the person was about to click stays under the pointer; moved up only
    // as far as its bottom needs to stay inside the insets.
    QRectF centredPersistentFrameKeepingTop(QSizeF panel, double top) const;
    // Whether a user-chosen top-left is the stale kind described above, given the default one.
    bool isStaleCustomTopLeft(QPointF custom, QPointF anchored) const;

private:
    std::optional<QRectF> primaryVisibleFrame() const;
    std::optional<QRectF> persistentVisibleFrame() const;

    QList<ScreenInfo> m_screens;
    std::optional<StatusItemGeometry> m_statusItem;
};

} // namespace plumora
