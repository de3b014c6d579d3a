#include "PlumoraApp/Menu/MenuSurfaceReveal.h"

#include "PlumoraApp/Menu/MenuSurfaceState.h"

namespace plumora {

MenuSurfaceReveal::MenuSurfaceReveal(Parts parts, QObject* parent)
    : QObject(parent), m_state(parts.state), m_pendingPageReveal(parts.clock)
{
}

MenuSurfaceReveal::~MenuSurfaceReveal() = default;

void MenuSurfaceReveal::menuPresentedChanged(bool presented)
{
    if (presented)
        reveal();
    else
        dismiss();
}

void MenuSurfaceReveal::reveal()
{
    const QUuid token = m_state.renewStaggerRevealToken();
    m_pendingPageReveal.stop();
    m_state.setChromeRevealed(true);
    if (m_reduceMotion) {
        m_state.setTabContentRevealed(true);
        return;
    }
    m_pendingPageReveal.start(seconds(pageRevealDelaySeconds), [this, token] {
        if (m_state.staggerRevealToken() == token)
            m_state.setTabContentRevealed(true);
    });
}

void MenuSurfaceReveal::dismiss()
{
    m_state.renewStaggerRevealToken();
    m_pendingPageReveal.stop();
    Q_EMIT pendingDismissalsCancelled();
    m_state.renewMenuDragHintToken();
    m_state.setMenuDragHintVisible(false);
    m_state.setChromeRevealed(false);
    m_state.setTabContentRevealed(false);
}

} // namespace plumora
