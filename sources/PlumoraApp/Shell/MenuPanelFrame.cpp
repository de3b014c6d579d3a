#include "PlumoraApp/Shell/MenuPanelFrame.h"

#include "PlumoraApp/Shell/WindowScreen.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"
#include "PlumoraPlatformKit/Tray/TrayIconPlace.h"
#include "PlumoraPlatformKit/WindowManager/WindowManagerHints.h"

#include <QSystemTrayIcon>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {
const QEasingCurve& moveBackCurve()
{
    static const QEasingCurve curve = ClockAnimation::cubicBezier({0.2, 1.3}, {0.4, 1.0});
    return curve;
}

QRect panelGeometryFor(const QRectF& frame)
{
    return {int(std::floor(frame.x())), int(std::ceil(frame.y())), int(std::lround(frame.width())),
            int(std::lround(frame.height()))};
}
} // namespace

MenuPanelFrame::MenuPanelFrame(const MenuPanelFrameParts& parts)
    : m_screens(parts.screens), m_trayIcon(parts.trayIcon), m_panel(parts.panel),
      m_windowManager(parts.windowManager), m_position(parts.defaults), m_moveBack(parts.clock)
{
}

void MenuPanelFrame::noteTrayClick(QPointF click)
{
    if (MenuPanelPlacement::isOnAPanel(m_screens.screens(), click))
        m_trayClickFrame = QRectF(click - QPointF(trayClickSlop, trayClickSlop),
                                  QSizeF(2 * trayClickSlop, 2 * trayClickSlop));
    else
        m_trayClickFrame.reset();
}

std::optional<StatusItemGeometry> MenuPanelFrame::statusItem() const
{
    const std::optional<TrayIconPlace> onTheServer = trayIconPlaceOnTheServer();
    const std::optional<QRect> icon = onTheServer ? onTheServer->frame : std::optional(m_trayIcon.geometry());
    if (icon && icon->isValid())
        return StatusItemGeometry{QRectF(*icon), {}};
    if (m_trayClickFrame)
        return StatusItemGeometry{*m_trayClickFrame, {}};
    // Nothing says where the icon is (no click on a panel yet, or the panel was asked for from
    // elsewhere): the icon is taken to be in the main screen's tray corner.
    if (const auto main = m_screens.mainScreen())
        return MenuPanelPlacement::trayCorner(*main);
    return std::nullopt;
}

MenuPanelPlacement MenuPanelFrame::placement() const
{
    return MenuPanelPlacement(m_screens.screens(), statusItem());
}

QRectF MenuPanelFrame::statusButtonFrameOnScreen() const
{
    const auto item = statusItem();
    return item ? item->frame : QRectF();
}

std::optional<QRectF> MenuPanelFrame::resolvedFrame(QSizeF size, bool guestMenu)
{
    const MenuPanelPlacement where = placement();
    const std::optional<QPointF> anchored = where.anchoredTopLeft(size);
    if (guestMenu) {
        // The guest's menu stays open, at the tray the person will look to and click again
        // (the middle of the screen is far from a tray in a corner); a place the person
        // dragged the panel to is kept for later. Centred only with no screen to anchor to.
        if (anchored)
            return MenuPanelPlacement::frameAt(*anchored, size);
        if (m_panel.isVisible())
            return where.centredPersistentFrameKeepingTop(size, m_panel.geometry().top());
        return where.centredPersistentFrame(size);
    }
    if (!anchored)
        return std::nullopt;
    if (const std::optional<QPointF> custom = m_position.customTopLeft()) {
        if (where.isStaleCustomTopLeft(*custom, *anchored)) {
            m_position.forget();
        } else {
            const QPointF clamped = where.clampedTopLeft(*custom, size);
            if (clamped != *custom)
                m_position.set(clamped, true);
            return MenuPanelPlacement::frameAt(clamped, size);
        }
    }
    return MenuPanelPlacement::frameAt(*anchored, size);
}

void MenuPanelFrame::place(QSizeF size, bool guestMenu)
{
    if (m_movingBack)
        return;
    if (const auto frame = resolvedFrame(size, guestMenu))
        setFrame(*frame);
}

void MenuPanelFrame::setFrame(const QRectF& frame)
{
    const QRect geometry = panelGeometryFor(frame);
    if (!m_panel.isVisible()) {
        // Put on the screen that holds the frame before it shows, so the window manager maps it
        // there with that screen's scale.
        const QPointF centre = frame.center();
        for (const ScreenInfo& screen : m_screens.screens()) {
            if (screen.frame.contains(centre)) {
                if (QScreen* qtScreen = qtScreenNamed(screen.name))
                    m_panel.setScreen(qtScreen);
                break;
            }
        }
    }
    if (m_panel.geometry() != geometry)
        m_panel.setGeometry(geometry);
    m_windowManager.holdPlacement(m_panel, geometry);
}

void MenuPanelFrame::forgetCustomPlace()
{
    m_dragPointerOffset.reset();
    m_position.forget();
}

void MenuPanelFrame::moveBackToDefault()
{
    const QSizeF size = m_panel.size();
    const std::optional<QPointF> anchored = anchoredTopLeft(size);
    if (!anchored)
        return;
    m_movingBack = true;
    const QPointF from = m_panel.position();
    const QPointF to = *anchored;
    m_moveBack.start(
        resetMoveDuration, moveBackCurve(),
        [this, from, to, size](double progress) { setFrame(QRectF(from + (to - from) * progress, size)); },
        [this] { m_movingBack = false; });
}

void MenuPanelFrame::stopMovingBack()
{
    m_moveBack.stop();
    m_movingBack = false;
}

void MenuPanelFrame::beginDrag(QPointF pointer)
{
    m_dragPointerOffset = pointer - QPointF(m_panel.position());
}

void MenuPanelFrame::dragTo(QPointF pointer)
{
    if (!m_dragPointerOffset) {
        beginDrag(pointer);
        return;
    }
    const MenuPanelPlacement where = placement();
    const QPointF proposed = pointer - *m_dragPointerOffset;
    const QPointF clamped = where.clampedTopLeft(proposed, m_panel.size());
    m_position.set(clamped, false);
    // The panel may have been resized meanwhile; clamping again keeps it inside.
    const QPointF settled = where.clampedTopLeft(clamped, m_panel.size());
    if (settled != clamped)
        m_position.set(settled, true);
    setFrame(MenuPanelPlacement::frameAt(settled, m_panel.size()));
}

void MenuPanelFrame::settle()
{
    m_position.persist();
    m_dragPointerOffset.reset();
}

std::optional<std::pair<QPointF, QPointF>> MenuPanelFrame::distinctDrag() const
{
    constexpr double kMargin = MenuPanelPlacement::edgeMargin;
    constexpr double kMaximumAcross = 160;
    constexpr double kMaximumUpOrDown = 120;
    constexpr double kVerticalRoomNeeded = 48;
    constexpr double kSmallestShift = 24;
    const QRectF frame(m_panel.geometry());
    const QRectF visible = placement().visibleFrameForTopLeft(frame.topLeft());
    const double left = frame.left() - (visible.left() + kMargin);
    const double right = (visible.right() - kMargin) - frame.right();
    const double below = (visible.bottom() - kMargin) - frame.bottom();
    const double above = frame.top() - (visible.top() + kMargin);
    const double across =
        left >= right ? -std::clamp(left, 0.0, kMaximumAcross) : std::clamp(right, 0.0, kMaximumAcross);
    double upOrDown = 0;
    if (below >= kVerticalRoomNeeded)
        upOrDown = std::min(below, kMaximumUpOrDown);
    else if (above >= kVerticalRoomNeeded)
        upOrDown = -std::min(above, kMaximumUpOrDown);
    if (std::abs(across) < kSmallestShift && std::abs(upOrDown) < kSmallestShift)
        return std::nullopt;
    // Grabbed on the header, a little under the panel's top edge.
    const QPointF grab(frame.center().x(), frame.top() + 12);
    return std::pair{grab, grab + QPointF(across, upOrDown)};
}

} // namespace plumora
