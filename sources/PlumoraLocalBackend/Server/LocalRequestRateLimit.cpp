#include "PlumoraLocalBackend/Server/LocalRequestRateLimit.h"

#include <algorithm>

namespace plumora {

LocalRequestRateLimit::LocalRequestRateLimit(Clock& clock, int burst, Duration window)
    : m_clock(clock), m_capacity(std::max(burst, 1)), m_perSecond(m_capacity / toSeconds(window)),
      m_tokens(m_capacity), m_refilledAt(clock.monotonicNow())
{
}

bool LocalRequestRateLimit::admit()
{
    const Duration now = m_clock.monotonicNow();
    m_tokens = std::min(m_capacity, m_tokens + toSeconds(now - m_refilledAt) * m_perSecond);
    m_refilledAt = now;
    if (m_tokens < 1.0)
        return false;
    m_tokens -= 1.0;
    return true;
}

} // namespace plumora
