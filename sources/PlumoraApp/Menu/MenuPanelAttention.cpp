#include "PlumoraApp/Menu/MenuPanelAttention.h"

namespace plumora {

MenuPanelAttention::MenuPanelAttention(Clock& clock, QObject* parent) : QObject(parent), m_lookAway(clock) {}

void MenuPanelAttention::panelShown()
{
    lookedAt();
}

void MenuPanelAttention::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    lookedAt();
}

void MenuPanelAttention::setPointerOver(bool over)
{
    if (over == m_pointerOver)
        return;
    m_pointerOver = over;
    lookedAt();
}

void MenuPanelAttention::lookedAt()
{
    setUnattended(false);
    if (m_focused || m_pointerOver) {
        m_lookAway.stop();
        return;
    }
    m_lookAway.start(lookAwayDelay, [this] { setUnattended(true); });
}

void MenuPanelAttention::setUnattended(bool unattended)
{
    if (unattended == m_unattended)
        return;
    m_unattended = unattended;
    Q_EMIT unattendedChanged();
}

} // namespace plumora
