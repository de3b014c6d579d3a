#include "PlumoraApp/Menu/Pages/Developer/DeveloperProactivityCardModel.h"

#include "PlumoraApp/Menu/Pages/Developer/DeveloperProactivityReadouts.h"
#include "PlumoraApp/Reminders/ProactivityCheckInSession.h"

#include <chrono>

namespace plumora {

namespace {
// No realtime voice session exists in this build, so none can be running.
constexpr bool kRealtimeVoiceIdle = true;
} // namespace

DeveloperProactivityCardModel::DeveloperProactivityCardModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_timer(parts.clock)
{
}

void DeveloperProactivityCardModel::setActive(bool active)
{
    if (active == m_timer.isActive())
        return;
    if (active) {
        refresh();
        m_timer.startRepeating(std::chrono::seconds(1), [this] { refresh(); });
    } else {
        m_timer.stop();
    }
    Q_EMIT activeChanged();
}

void DeveloperProactivityCardModel::refresh()
{
    m_state = m_parts.session.conditions(m_parts.clock.now());
    Q_EMIT conditionsChanged();
}

QString DeveloperProactivityCardModel::pillTitle() const
{
    return DeveloperProactivityReadouts::pillTitle(m_state);
}

QString DeveloperProactivityCardModel::gap() const
{
    return DeveloperProactivityReadouts::gapValue(m_state);
}

QString DeveloperProactivityCardModel::inputPause() const
{
    return DeveloperProactivityReadouts::inputValue(m_state);
}

QString DeveloperProactivityCardModel::arrival() const
{
    return DeveloperProactivityReadouts::arrivalValue(m_state);
}

QString DeveloperProactivityCardModel::cap() const
{
    return DeveloperProactivityReadouts::capValue(m_state);
}

QString DeveloperProactivityCardModel::status() const
{
    return DeveloperProactivityReadouts::statusValue(m_state);
}

QString DeveloperProactivityCardModel::guards() const
{
    return DeveloperProactivityReadouts::guardsValue(m_state, kRealtimeVoiceIdle);
}

void DeveloperProactivityCardModel::forceScreenshotCheckIn()
{
    m_parts.session.devForceCheckIn(ProactivityCheckInSource::screenshot);
}

void DeveloperProactivityCardModel::forceMemoryCheckIn()
{
    m_parts.session.devForceCheckIn(ProactivityCheckInSource::memory);
}

} // namespace plumora
