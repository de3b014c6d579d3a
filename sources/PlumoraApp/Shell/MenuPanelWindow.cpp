#include "PlumoraApp/Shell/MenuPanelWindow.h"

#include "PlumoraApp/Shell/PointerDeliveryLog.h"
#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraApp/Shell/ShellQml.h"
#include "PlumoraApp/Shell/TransparentWindowFormat.h"

#include "PlumoraApp/Menu/MenuPanelAttention.h"
#include "PlumoraPlatformKit/ProcessMemory.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSGRendererInterface>

namespace plumora {

MenuPanelWindow::MenuPanelWindow(const Parts& parts)
    : QQuickView(&parts.engine, nullptr), m_parts(parts.view), m_clock(parts.clock),
      m_attention(parts.attention), m_release(parts.clock)
{
    connect(&m_release, &MenuPanelRelease::released, this, &MenuPanelWindow::releaseWhatTheShowingLeft);
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setTitle(QStringLiteral("Fablewisp"));
    useTransparentBackground(*this);
    setResizeMode(QQuickView::SizeRootObjectToView);
    resize(fallbackSize);
    connect(this, &QWindow::visibleChanged, this, [this](bool shown) {
        if (shown)
            m_release.panelShown();
        else
            m_release.panelHidden();
        // A window hidden under the pointer may hear of no leave: the next showing hears of an
        // enter if the pointer is over it then.
        if (shown)
            m_attention.panelShown();
        else
            m_attention.setPointerOver(false);
    });
    connect(this, &QQuickWindow::frameSwapped, this, [this] {
        if (!m_askedToShowAt)
            return;
        const auto waited =
            std::chrono::duration<double, std::milli>(m_clock.monotonicNow() - *m_askedToShowAt);
        m_askedToShowAt.reset();
        qCDebug(lcShell) << "the panel drew its first frame" << waited.count()
                         << "ms after it was asked to show";
    });
    connect(this, &QWindow::activeChanged, this, [this] { m_attention.setFocused(isActive()); });
}

bool MenuPanelWindow::loadRoot()
{
    if (!m_rootLoadTried) {
        m_rootLoadTried = true;
        m_rootLoaded = loadQuickView(*this, shellQmlUrl(u"MenuPanelRoot"));
        QQuickItem* root = rootObject();
        if (root && !root->setProperty("parts", QVariant::fromValue(m_parts)))
            qCWarning(lcShell) << "the menu panel's root takes no parts";
    }
    return m_rootLoaded;
}

void MenuPanelWindow::prepareToShow()
{
    if (!isVisible())
        m_askedToShowAt = m_clock.monotonicNow();
    if (loadRoot())
        setSurfaceKept(true);
}

void MenuPanelWindow::setSurfaceKept(bool kept)
{
    if (QQuickItem* root = rootObject())
        root->setProperty("surfaceKept", kept);
}

bool MenuPanelWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
        m_attention.setPointerOver(event->type() == QEvent::Enter);
    return deliverLoggingPointer(*this, *event, "panel", [&] { return QQuickView::event(event); });
}

void MenuPanelWindow::exposeEvent(QExposeEvent* event)
{
    QQuickView::exposeEvent(event);
    // Qt Quick draws only an exposed window: a panel that shows an old picture, or none, is told
    // apart by this line.
    if (isExposed() != m_exposed) {
        m_exposed = isExposed();
        qCInfo(lcShell) << (m_exposed ? "the panel window is exposed"
                                      : "the panel window is no longer exposed");
    }
}

void MenuPanelWindow::releaseWhatTheShowingLeft()
{
    if (isVisible())
        return;
    setSurfaceKept(false);
    // The loader hands its items to the event loop to delete; they go now, before the collection.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dropTheNodesOfItemsThatWent();
    QQmlEngine* qml = engine();
    qml->collectGarbage();
    qml->trimComponentCache();
    returnFreedMemoryToSystem();
    qCDebug(lcShell) << "the hidden panel handed back what its showing left";
}

void MenuPanelWindow::dropTheNodesOfItemsThatWent()
{
    if (rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        // The software renderer draws a hidden window on request: a picture of the emptied panel
        // (its background alone), dropped at once, synchronises the scene first. It draws into
        // the window's backing store, sized to the window first: drawn at the smallest size, the
        // store lets its panel-sized picture go. The next showing places the panel at its size
        // before it maps.
        resize(1, 1);
        grabWindow();
        return;
    }
    releaseResources();
}

} // namespace plumora
