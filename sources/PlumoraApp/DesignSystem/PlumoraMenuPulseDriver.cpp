#include "PlumoraApp/DesignSystem/PlumoraMenuPulseDriver.h"

#include "PlumoraAppSupport/Published.h"

namespace plumora {

PlumoraMenuPulseDriver::PlumoraMenuPulseDriver(QObject* parent) : QObject(parent) {}

PlumoraMenuPulseDriver::~PlumoraMenuPulseDriver() = default;

void PlumoraMenuPulseDriver::setClock(PlumoraViewClock* clock)
{
    if (m_clock == clock)
        return;
    m_clock = clock;
    restart();
    Q_EMIT clockChanged();
}

void PlumoraMenuPulseDriver::setActive(bool active)
{
    if (!published::assignValue(m_active, active))
        return;
    restart();
    Q_EMIT activeChanged();
}

void PlumoraMenuPulseDriver::restart()
{
    m_timer.reset();
    if (!m_active || !m_clock)
        return;
    m_timer = std::make_unique<ClockTimer>(m_clock->clock());
    m_timer->startRepeating(plumora::seconds(frameInterval), [this] { tick(); });
    tick();
}

void PlumoraMenuPulseDriver::tick()
{
    if (m_clock && published::assignValue(m_seconds, m_clock->secondsSinceReference()))
        Q_EMIT secondsChanged();
}

} // namespace plumora
