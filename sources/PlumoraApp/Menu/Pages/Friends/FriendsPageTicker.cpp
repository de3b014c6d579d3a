#include "PlumoraApp/Menu/Pages/Friends/FriendsPageTicker.h"

#include "PlumoraAppSupport/Clock.h"

namespace plumora {

FriendsPageTicker::FriendsPageTicker(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_now(clock.now()), m_timer(clock)
{
}

void FriendsPageTicker::setRunning(bool running)
{
    if (running == m_timer.isActive())
        return;
    if (!running) {
        m_timer.stop();
        return;
    }
    tick();
    m_timer.startRepeating(std::chrono::seconds(1), [this] { tick(); });
}

void FriendsPageTicker::tick()
{
    const QDateTime now = m_clock.now();
    if (now == m_now)
        return;
    m_now = now;
    Q_EMIT nowChanged();
}

} // namespace plumora
