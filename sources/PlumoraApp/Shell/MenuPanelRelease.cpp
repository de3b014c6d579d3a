#include "PlumoraApp/Shell/MenuPanelRelease.h"

#include <utility>

namespace plumora {

MenuPanelRelease::MenuPanelRelease(Clock& clock, std::function<void()> release)
    : m_timer(clock), m_release(std::move(release))
{
}

void MenuPanelRelease::panelShown()
{
    m_timer.stop();
}

void MenuPanelRelease::panelHidden()
{
    m_timer.start(settleDelay, [this] { m_release(); });
}

} // namespace plumora
