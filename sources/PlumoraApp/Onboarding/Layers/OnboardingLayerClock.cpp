#include "PlumoraApp/Onboarding/Layers/OnboardingLayerClock.h"

namespace plumora {

OnboardingLayerClock::OnboardingLayerClock(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_timer(clock)
{
}

void OnboardingLayerClock::setWanted(const QObject* layer, bool wanted)
{
    if (wanted)
        m_wanting.insert(layer);
    else
        m_wanting.erase(layer);
    if (m_wanting.empty())
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.startRepeating(interval, [this] { Q_EMIT ticked(); });
}

} // namespace plumora
