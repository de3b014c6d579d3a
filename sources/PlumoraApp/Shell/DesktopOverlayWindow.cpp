#include "PlumoraApp/Shell/DesktopOverlayWindow.h"

#include "PlumoraApp/Shell/PointerDeliveryLog.h"
#include "PlumoraApp/Shell/ShellQml.h"
#include "PlumoraApp/Shell/TransparentWindowFormat.h"
#include "PlumoraApp/ShellHosts/OverlayInput.h"

namespace plumora {

DesktopOverlayWindow::DesktopOverlayWindow(QQmlEngine* engine, const QUrl& root,
                                           const QVariantMap& rootProperties)
    : QQuickView(engine, nullptr)
{
    // Stays-on-top puts it in the window manager's "above" layer; Tool keeps it out of window
    // cycling; no focus, so showing it never takes the keyboard from the user's application.
    // Clicks are decided by the input region its owner writes, not by a fixed flag.
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    setTitle(QStringLiteral("Fablewisp Overlay"));
    useTransparentBackground(*this);
    setResizeMode(QQuickView::SizeRootObjectToView);
    // Made before the root so its items find it as they are created.
    m_surfaces = new OverlayInputSurfaces(*this);
    setInitialProperties(rootProperties);
    m_rootLoaded = loadQuickView(*this, root);
}

bool DesktopOverlayWindow::event(QEvent* event)
{
    return deliverLoggingPointer(*this, *event, "overlay", [&] { return QQuickView::event(event); });
}

} // namespace plumora
