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

QVariantMap OverlayRootState::changeSpringParameters() const
{
    if (!m_changeSpring)
        return {};
    const PlumoraMotion::QtSpring spring =
        PlumoraMotion::spring(m_changeSpring->response, m_changeSpring->dampingFraction);
    return {{QStringLiteral("spring"), spring.spring},
            {QStringLiteral("damping"), spring.damping},
            {QStringLiteral("mass"), spring.mass}};
}

} // namespace plumora
