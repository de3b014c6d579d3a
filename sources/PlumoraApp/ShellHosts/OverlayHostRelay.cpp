#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"

#include <QtGlobal>

namespace plumora {

OverlayHostRelay::Joined::Joined(OverlayHostRelay& relay, OverlayHost& overlay) : m_relay(relay)
{
    Q_ASSERT(!relay.m_overlay);
    relay.m_overlay = &overlay;
}

OverlayHostRelay::Joined::~Joined()
{
    m_relay.m_overlay = nullptr;
}

void OverlayHostRelay::rebuildOverlay()
{
    if (m_overlay)
        m_overlay->rebuildOverlay();
}

void OverlayHostRelay::migrateOverlay(const QString& screenName)
{
    if (m_overlay)
        m_overlay->migrateOverlay(screenName);
}

void OverlayHostRelay::syncOverlayVisibility()
{
    if (m_overlay)
        m_overlay->syncOverlayVisibility();
}

void OverlayHostRelay::syncOverlayInteractionMode()
{
    if (m_overlay)
        m_overlay->syncOverlayInteractionMode();
}

void OverlayHostRelay::focusOverlayForDesktopInteraction()
{
    if (m_overlay)
        m_overlay->focusOverlayForDesktopInteraction();
}

void OverlayHostRelay::setDesktopOverlayElevatedAboveSharedMenu(bool elevated)
{
    if (m_overlay)
        m_overlay->setDesktopOverlayElevatedAboveSharedMenu(elevated);
}

QList<quint32> OverlayHostRelay::desktopCameraExcludedWindowIDs()
{
    return m_overlay ? m_overlay->desktopCameraExcludedWindowIDs() : QList<quint32>{};
}

void OverlayHostRelay::toggleDesktopChatNook()
{
    if (m_overlay)
        m_overlay->toggleDesktopChatNook();
}

bool OverlayHostRelay::hasOverlayWindow() const
{
    return m_overlay && m_overlay->hasOverlayWindow();
}

} // namespace plumora
