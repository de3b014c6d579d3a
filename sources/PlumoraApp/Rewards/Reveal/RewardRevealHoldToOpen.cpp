#include "PlumoraApp/Rewards/Reveal/RewardRevealHoldToOpen.h"

namespace plumora {

RewardRevealHoldToOpen::RewardRevealHoldToOpen(Clock& clock, QObject* parent)
    : QObject(parent), m_timer(clock)
{
}

int RewardRevealHoldToOpen::holdMilliseconds() const
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(holdDuration).count());
}

void RewardRevealHoldToOpen::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
    if (!enabled)
        release();
}

void RewardRevealHoldToOpen::press()
{
    if (!m_enabled || m_holding)
        return;
    setHolding(true);
    m_timer.start(holdDuration, [this] { complete(); });
    Q_EMIT started();
}

void RewardRevealHoldToOpen::release()
{
    if (!m_holding)
        return;
    m_timer.stop();
    setHolding(false);
    Q_EMIT cancelled();
}

void RewardRevealHoldToOpen::complete()
{
    setHolding(false);
    Q_EMIT opened();
}

void RewardRevealHoldToOpen::setHolding(bool holding)
{
    if (holding == m_holding)
        return;
    m_holding = holding;
    Q_EMIT holdingChanged();
}

} // namespace plumora
