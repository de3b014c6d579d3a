#include "PlumoraApp/Shell/MenuPanelWindow.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraApp/Shell/WindowScreen.h"
#include "PlumoraApp/ShellHosts/MenuPanelModel.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {
const QEasingCurve& resetMoveCurve()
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

QSizeF StatusBarController::fallbackMenuSize() const
{
    if (m_model) {
        const QSize size = m_model->fallbackMenuSize();
        if (size.isValid() && !size.isEmpty())
            return size;
    }
    return MenuPanelWindow::fallbackSize;
}

std::optional<StatusItemGeometry> StatusBarController::statusItem() const
{
    const QRect icon = m_trayIcon->geometry();
    if (icon.isValid())
        return StatusItemGeometry{QRectF(icon), {}};
    if (m_trayClickFrame)
        return StatusItemGeometry{*m_trayClickFrame, {}};
    // Nothing says where the icon is (no click on a panel yet, or the panel was asked for from
    // elsewhere): the icon is taken to be in the main screen's tray corner.
    if (const auto main = m_screens.mainScreen())
        return MenuPanelPlacement::trayCorner(*main);
    return std::nullopt;
}

MenuPanelPlacement StatusBarController::placement() const
{
    return MenuPanelPlacement(m_screens.screens(), statusItem());
}

QRectF StatusBarController::statusButtonFrameOnScreen() const
{
    const auto item = statusItem();
    return item ? item->frame : QRectF();
}

std::optional<QPointF> StatusBarController::anchoredMenuTopLeft(QSizeF size) const
{
    return placement().anchoredTopLeft(size);
}

std::optional<QRectF> StatusBarController::resolvedMenuFrame(QSizeF size)
{
    const MenuPanelPlacement where = placement();
    if (shouldPersistGuestLoginMenu()) {
        // Centred as it opens; while it shows, it grows and shrinks below its top, or the
        // button the person is aiming at would move as the sign-in form opens.
        if (isMenuPanelVisible())
            return where.centredPersistentFrameKeepingTop(size, m_menuPanel->geometry().top());
        return where.centredPersistentFrame(size);
    }
    const std::optional<QPointF> anchored = where.anchoredTopLeft(size);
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

void StatusBarController::setPanelFrame(const QRectF& frame)
{
    const QRect geometry = panelGeometryFor(frame);
    if (!isMenuPanelVisible()) {
        // Put on the screen that holds the frame before it shows, so the window manager maps it
        // there with that screen's scale.
        const QPointF centre = frame.center();
        for (const ScreenInfo& screen : m_screens.screens()) {
            if (screen.frame.contains(centre)) {
                if (QScreen* qtScreen = qtScreenNamed(screen.name))
                    m_menuPanel->setScreen(qtScreen);
                break;
            }
        }
    }
    if (m_menuPanel->geometry() != geometry)
        m_menuPanel->setGeometry(geometry);
}

void StatusBarController::reposition()
{
    if (m_isResettingPosition)
        return;
    if (const auto frame = resolvedMenuFrame(m_pendingMenuSize.value_or(fallbackMenuSize())))
        setPanelFrame(*frame);
}

void StatusBarController::syncMenuSize(std::optional<QSizeF> size)
{
    if (size)
        m_pendingMenuSize = size;
    if (m_transitionState != MenuTransitionState::idle) {
        m_deferredMenuSize = m_pendingMenuSize.value_or(fallbackMenuSize());
        return;
    }
    if (m_panelResizeScheduled)
        return;
    m_panelResizeScheduled = true;
    m_sizeUpdate.request();
}

void StatusBarController::applyScheduledSize()
{
    m_panelResizeScheduled = false;
    const QSizeF target = m_pendingMenuSize.value_or(fallbackMenuSize());
    if (m_transitionState != MenuTransitionState::idle) {
        m_deferredMenuSize = target;
        return;
    }
    m_pendingMenuSize.reset();
    const QSize current = m_menuPanel->size();
    const double change =
        std::max(std::abs(current.width() - target.width()), std::abs(current.height() - target.height()));
    if (change <= sizeChangeThreshold || m_isResettingPosition)
        return;
    if (const auto frame = resolvedMenuFrame(target))
        setPanelFrame(*frame);
}

void StatusBarController::applyDeferredSize()
{
    if (!m_deferredMenuSize)
        return;
    const QSizeF size = *m_deferredMenuSize;
    m_deferredMenuSize.reset();
    if (m_isResettingPosition)
        return;
    if (const auto frame = resolvedMenuFrame(size))
        setPanelFrame(*frame);
}

void StatusBarController::resetMenuPanelToDefault()
{
    if (m_transitionState == MenuTransitionState::animatingOut)
        cancelCloseAnimation();
    m_menuDragPointerOffset.reset();
    m_position.forget();
    m_pendingMenuSize.reset();
    if (m_model)
        m_model->suspendNotchPresenceIfNeeded();

    const QSizeF size = m_menuPanel->size();
    const std::optional<QPointF> anchored = anchoredMenuTopLeft(size);
    if (!anchored)
        return;
    if (!isMenuPanelVisible()) {
        showMenuPanel();
        return;
    }
    m_isResettingPosition = true;
    const QPointF from = m_menuPanel->position();
    const QPointF to = *anchored;
    m_resetMove.start(
        resetMoveDuration, resetMoveCurve(),
        [this, from, to, size](double progress) {
            setPanelFrame(QRectF(from + (to - from) * progress, size));
        },
        [this] { m_isResettingPosition = false; });
}

void StatusBarController::beginMenuPanelDrag(QPointF pointer)
{
    if (m_transitionState != MenuTransitionState::idle) {
        // A drag ends a running fade: the panel is grabbed at full opacity.
        m_fade.stop();
        m_menuPanel->setOpacity(1);
        m_transitionState = MenuTransitionState::idle;
        setMenuPresented(true);
    }
    m_menuDragPointerOffset = pointer - QPointF(m_menuPanel->position());
}

void StatusBarController::updateMenuPanelDrag(QPointF pointer)
{
    if (!m_menuDragPointerOffset) {
        beginMenuPanelDrag(pointer);
        return;
    }
    const MenuPanelPlacement where = placement();
    const QPointF proposed = pointer - *m_menuDragPointerOffset;
    const QPointF clamped = where.clampedTopLeft(proposed, m_menuPanel->size());
    m_position.set(clamped, false);
    // The panel may have been resized meanwhile; clamping again keeps it inside.
    const QPointF settled = where.clampedTopLeft(clamped, m_menuPanel->size());
    if (settled != clamped)
        m_position.set(settled, true);
    setPanelFrame(MenuPanelPlacement::frameAt(settled, m_menuPanel->size()));
}

std::optional<QRectF> StatusBarController::automationDragMenuPanelToDistinctPosition()
{
    constexpr double kMargin = MenuPanelPlacement::edgeMargin;
    constexpr double kMaximumAcross = 160;
    constexpr double kMaximumUpOrDown = 120;
    constexpr double kVerticalRoomNeeded = 48;
    constexpr double kSmallestShift = 24;
    if (!isMenuPanelVisible())
        return std::nullopt;
    const QRectF frame(m_menuPanel->geometry());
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
    const QPointF target = grab + QPointF(across, upOrDown);
    beginMenuPanelDrag(grab);
    updateMenuPanelDrag(target);
    updateMenuPanelDrag(target);
    m_position.persist();
    m_menuDragPointerOffset.reset();
    return QRectF(m_menuPanel->geometry());
}

void StatusBarController::endMenuPanelDrag(QPointF pointer)
{
    updateMenuPanelDrag(pointer);
    m_position.persist();
    m_menuDragPointerOffset.reset();
}

} // namespace plumora
