#include "PlumoraApp/Shell/OverlayWindowController.h"

#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/OverlayCompanionAccessible.h"
#include "PlumoraApp/Shell/OwnWindows.h"
#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraApp/ShellHosts/OverlayInput.h"
#include "PlumoraPlatformKit/WindowManager/WindowManagerHints.h"

#include <QWindow>

#include <utility>

namespace plumora {

namespace {

// Of one size only: kwin maximises a resizable window that maps as large as the work area, and
// a window that cannot be resized cannot be maximised.
void takeFixedSize(QWindow& window, const QSize& size)
{
    // Loosened first, so that neither bound squeezes the window on the way to the new size.
    window.setMinimumSize(QSize(0, 0));
    window.setMaximumSize(size);
    window.setMinimumSize(size);
}

} // namespace

OverlayWindowController::OverlayWindowController(const Parts& parts, QObject* parent)
    : QObject(parent), m_windowManager(parts.windowManager),
      m_window(std::make_unique<DesktopOverlayWindow>(&parts.engine, parts.root, parts.rootProperties)),
      m_focusCheck(parts.clock)
{
    installOverlayCompanionAccessible();
    const QRect& frame = parts.frame;
    takeFixedSize(*m_window, frame.size());
    m_window->setGeometry(frame);
    m_windowManager.holdPlacement(*m_window, frame);
    connect(&m_window->surfaces(), &OverlayInputSurfaces::changed, this,
            &OverlayWindowController::syncInputRegion);
    // Ancestors of a surface move without telling it; every frame is a chance to notice.
    connect(m_window.get(), &QQuickWindow::afterAnimating, this, &OverlayWindowController::syncInputRegion);
    // A window moved to another screen may be made anew by the platform, without its region.
    connect(m_window.get(), &QWindow::screenChanged, this, [this] {
        forgetWrittenInputRegion();
        syncInputRegion();
    });
    connect(m_window.get(), &QWindow::activeChanged, this, [this] {
        if (!m_window->isActive()) {
            m_focusTakenFrom.reset();
            m_window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
            m_overPanelsWritten = false;
            syncOverPanels();
        }
    });
    syncInputRegion();
}

OverlayWindowController::~OverlayWindowController()
{
    // The window's items leave its surfaces as it is destroyed; nothing is written for them.
    disconnect(&m_window->surfaces(), nullptr, this, nullptr);
    disconnect(m_window.get(), nullptr, this, nullptr);
    m_window.reset();
}

void OverlayWindowController::reposition(const QRect& frame, bool overPanels)
{
    // The hint goes first: the window manager decides the move by the window's type.
    if (overPanels != m_overPanels) {
        m_overPanels = overPanels;
        m_overPanelsWritten = false;
    }
    syncOverPanels();
    if (m_window->geometry() != frame) {
        takeFixedSize(*m_window, frame.size());
        m_window->setGeometry(frame);
    }
    m_windowManager.holdPlacement(*m_window, frame);
}

void OverlayWindowController::setHitPassthroughEnabled(bool enabled)
{
    if (m_hitPassthroughEnabled == enabled)
        return;
    m_hitPassthroughEnabled = enabled;
    syncInputRegion();
}

void OverlayWindowController::orderFront()
{
    if (!m_window->isVisible()) {
        prepareToShow();
        m_window->show();
    }
    m_window->raise();
}

void OverlayWindowController::orderOut()
{
    m_window->hide();
}

void OverlayWindowController::makeKeyAndOrderFront()
{
    // Asked again before the focus arrived, the window manager may already name the overlay.
    if (!m_window->isActive()) {
        if (const std::optional<std::uint32_t> other = otherProgramsActiveWindow())
            m_focusTakenFrom = other;
    }
    m_window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    m_overPanelsWritten = false;
    syncOverPanels();
    orderFront();
    m_window->requestActivate();
    m_focusCheck.start(focusArrivalWait, [this] { checkFocusArrived(false); });
}

void OverlayWindowController::checkFocusArrived(bool tookItItself)
{
    if (m_window->isActive() || !m_window->isVisible())
        return;
    const bool namedActive = m_windowManager.activeWindow() == std::uint32_t(m_window->winId());
    if (namedActive && !tookItItself) {
        // A tiling manager may grant the request in its own books and leave the focus where it was.
        qCInfo(lcShell) << "the window manager names the overlay active but keeps the keyboard elsewhere; "
                           "the overlay takes the focus itself";
        m_windowManager.takeInputFocus(*m_window);
        m_focusCheck.start(focusArrivalWait, [this] { checkFocusArrived(true); });
        return;
    }
    if (namedActive)
        qCWarning(lcShell)
            << "the overlay could not take the keyboard focus itself; typing goes to another window";
    else
        qCWarning(lcShell)
            << "the window manager refused the overlay the keyboard focus; typing goes to another "
               "window";
}

void OverlayWindowController::giveFocusBack()
{
    const std::optional<std::uint32_t> previous = std::exchange(m_focusTakenFrom, std::nullopt);
    if (previous && m_window->isActive())
        m_windowManager.activateWindow(*previous, *m_window);
}

std::optional<std::uint32_t> OverlayWindowController::otherProgramsActiveWindow() const
{
    const std::optional<std::uint32_t> active = m_windowManager.activeWindow();
    if (!active)
        return std::nullopt;
    if (isOwnWindow(*active))
        return std::nullopt;
    return active;
}

std::optional<QRegion> OverlayWindowController::wantedInputRegion() const
{
    if (!m_hitPassthroughEnabled)
        return std::nullopt;
    return m_window->surfaces().region();
}

void OverlayWindowController::syncInputRegion()
{
    const std::optional<QRegion> wanted = wantedInputRegion();
    if (m_writtenInputRegion && *m_writtenInputRegion == wanted)
        return;
    m_windowManager.setInputRegion(*m_window, wanted);
    m_writtenInputRegion = wanted;
}

void OverlayWindowController::forgetWrittenInputRegion()
{
    m_writtenInputRegion.reset();
}

void OverlayWindowController::prepareToShow()
{
    // Window managers forget these when a window is hidden.
    m_windowManager.keepOffTaskbarAndPager(*m_window);
    m_windowManager.keepOnAllWorkspaces(*m_window);
    m_windowManager.keepShownBesideOtherPrograms(*m_window);
    forgetWrittenInputRegion();
    syncInputRegion();
    m_overPanelsWritten = false;
    syncOverPanels();
}

void OverlayWindowController::syncOverPanels()
{
    // An ordinary window never needs the write.
    if (m_overPanelsWritten || (!m_overPanels && !m_window->handle()))
        return;
    m_windowManager.placeOverPanels(*m_window, m_overPanels);
    m_overPanelsWritten = true;
}

} // namespace plumora
