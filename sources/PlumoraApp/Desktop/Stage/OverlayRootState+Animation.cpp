#include "PlumoraApp/DesignSystem/PlumoraMotion.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"

namespace plumora {

std::optional<OverlayRootState::RowSpring>
OverlayRootState::springOfChange(const OverlayLayerSlots::RootFacts& before) const
{
    if (before.activationBannerPresent != m_facts.activationBannerPresent)
        return bannerSpring;
    if (before.selectorPresented != m_facts.selectorPresented)
        return selectorSpring;
    if (m_suppressionIndicatorChanging)
        return suppressionSpring;
    return std::nullopt;
}

PlumoraMotion::QtSpring OverlayRootState::changeSpringParameters() const
{
    if (!m_changeSpring)
        return {};
    return PlumoraMotion::spring(m_changeSpring->response, m_changeSpring->dampingFraction);
}

} // namespace plumora
