#include "PlumoraApp/Shell/MenuPanelRelease.h"

namespace plumora {

MenuPanelRelease::MenuPanelRelease(Clock& clock, QObject* parent) : QObject(parent), m_timer(clock) {}

void MenuPanelRelease::panelShown()
{
    m_timer.stop();
}

void MenuPanelRelease::panelHidden()
{
    m_timer.start(settleDelay, [this] { Q_EMIT released(); });
}

} // namespace plumora
