#include "PlumoraApp/Shell/FigureWindowHints.h"

#include "PlumoraApp/Desktop/Stage/GroundShadowWindow.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindow.h"

#include "PlumoraPlatformKit/WindowManager/WindowManagerHints.h"

#include <QCoreApplication>
#include <QRegion>

namespace plumora {

FigureWindowHints::FigureWindowHints(const WindowManagerHints& windowManager, QObject* parent)
    : QObject(parent), m_windowManager(windowManager)
{
    QCoreApplication::instance()->installEventFilter(this);
}

FigureWindowHints::~FigureWindowHints()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool FigureWindowHints::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == GroundShadowWindow::shownEventType()) {
        // Mapped last, it would stand over the figure's window, which is above the overlay too.
        auto* window = qobject_cast<QWindow*>(watched);
        if (window && window->transientParent())
            m_windowManager.restack(*window, *window->transientParent(), WindowStackOrder::above);
        return false;
    }
    if (event->type() != NativeSpineFigureWindow::aboutToShowEventType())
        return false;
    if (auto* window = qobject_cast<QWindow*>(watched)) {
        // A window manager without an "above" layer (the X11 side of sway or weston) places a
        // window as it pleases (sway centres it on every move) and cannot keep it over other
        // windows anyway: past it, the window lands where it is put, over the windows mapped
        // before it. Asked at every show, as the window manager may have changed meanwhile.
        window->setFlag(Qt::BypassWindowManagerHint, !m_windowManager.keepsWindowsAbove());
        m_windowManager.keepOffTaskbarAndPager(*window);
        m_windowManager.keepOnAllWorkspaces(*window);
        m_windowManager.keepShownBesideOtherPrograms(*window);
        m_windowManager.setInputRegion(*window, QRegion());
    }
    return false;
}

} // namespace plumora
