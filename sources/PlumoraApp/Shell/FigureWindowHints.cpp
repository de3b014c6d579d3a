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
        m_windowManager.keepOffTaskbarAndPager(*window);
        m_windowManager.keepOnAllWorkspaces(*window);
        m_windowManager.keepShownBesideOtherPrograms(*window);
        m_windowManager.setInputRegion(*window, QRegion());
    }
    return false;
}

} // namespace plumora
